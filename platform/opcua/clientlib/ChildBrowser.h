#pragma once
// Browses the children of one node and reads the attributes the import
// utility shows, in groups of the session's size.
#include <string>

#include "clientlib/ClientLibrary.h"

namespace opcua {

constexpr int kBrowseFailed = 800;
constexpr int kReadFailed = 900;
constexpr int kOtherFailure = 1;

// Fills the session's three lists; 0, kBrowseFailed, kReadFailed or
// kOtherFailure, with the status in sc.
int BrowseChildren(ClientSession& s, const std::string& nodeId, StatusCode& sc);

}  // namespace opcua
