#pragma once
// The part of namespace 0 that standard clients read and browse at connect:
// the root folders, the Server object with its status, and the reference,
// data, object and variable types they name.
#include <string>

#include "server/AddressSpace.h"

namespace opcua {

struct ServerIdentity {
    std::string applicationUri;
    std::string productUri;
    std::string productName;
    std::string manufacturerName = "qrv";
    std::string softwareVersion = "1.0";
    std::string buildNumber = "1";
    std::string localNamespaceUri;  // namespace 1
    DateTime startTime = 0;
    uint32_t maxNodesPerRequest = 0;
    uint16_t maxBrowseContinuationPoints = 0;
};

void BuildNamespace0(AddressSpace& space, const ServerIdentity& identity);

// Helpers shared with the node-set and node-list loaders.
UaNode& AddObject(AddressSpace& space, const NodeId& id, const std::string& name, const NodeId& parent,
                  uint32_t referenceType, uint32_t typeDefinition);
UaNode& AddVariable(AddressSpace& space, const NodeId& id, const std::string& name, const NodeId& parent,
                    uint32_t referenceType, uint32_t dataType, Variant value,
                    uint32_t typeDefinition = ids::BaseDataVariableType);

}  // namespace opcua
