#pragma once
// Browse and browse-path resolution over the address space, without any
// session state.
#include <vector>

#include "server/AddressSpace.h"
#include "services/ViewServices.h"

namespace opcua {

// Every reference of the node that the description selects, in order.
StatusCode BrowseNode(const AddressSpace& space, const BrowseDescription& d, std::vector<ReferenceDescription>& out);

BrowsePathResult TranslateBrowsePath(const AddressSpace& space, const BrowsePath& path);

}  // namespace opcua
