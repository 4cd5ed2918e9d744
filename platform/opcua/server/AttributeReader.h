#pragma once
// Reads one attribute of one node, as Read and the monitored items need it.
#include "server/AddressSpace.h"
#include "services/AttributeServices.h"

namespace opcua {

DataValue ReadAttribute(const AddressSpace& space, const ReadValueId& id, TimestampsToReturn timestamps);

}  // namespace opcua
