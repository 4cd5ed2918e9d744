#pragma once
// Adds the nodes of a UANodeSet file to the address space: objects,
// variables and types with their display names, descriptions and
// references. Namespace indexes of the file are mapped through its
// NamespaceUris to the server's namespace table. Values are not read.
#include <string>
#include <vector>

#include "server/AddressSpace.h"

namespace opcua {

struct NodeSetResult {
    size_t nodes = 0;
    std::vector<std::string> warnings;
};

// namespaces: the server's table (index 0 is the standard one); new URIs
// of the file are appended.
NodeSetResult ReadNodeSet(const std::string& text, AddressSpace& space, std::vector<std::string>& namespaces);

}  // namespace opcua
