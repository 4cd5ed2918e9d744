#pragma once
// The COM registration of the OPC HDA server in the classes root: its
// ProgID (marked HDA), AppID and class keys with the program as local
// server, and its membership of the OPC HDA server category. Class
// identifiers are written in lower case; key names compare without regard
// to case. Texts are stored whole. The service of a server registered
// with one is WriteLocalService's.
#include <string>

#include "com/Types.h"

namespace qrv::serving {

// 1 when every key was written; 0 after the first step that failed (the
// earlier ones stay).
int WriteHDARegistryEntries(const com::CLSID& clsid, const std::string& progId, const std::string& description,
                            const std::string& programPath);
// Keys that are not there are no error; 0 when the class or AppID root is
// missing.
int DeleteHDARegistryEntries(const com::CLSID& clsid, const std::string& progId);

}  // namespace qrv::serving
