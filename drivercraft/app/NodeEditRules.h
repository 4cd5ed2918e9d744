#pragma once
// Apply's rules for the node in the panels: the values the nodeview edits
// are written into the node's list when the checks of its kind hold; the
// first check that fails shows its message and nothing is written.
#include <cstdint>
#include <string>

#include "model/ProgramServices.h"
#include "model/ProtocolTree.h"
#include "nodeview/DMProp.h"

namespace qrv::drivercraft {

// The values the nodeview edits for the current node.
struct NodeEditBuffers {
    std::string Name, Comment, Author;
    std::string DeviceId, SubDeviceId, GroupId;
    uint32_t NodeKinds = 1;
    uint32_t EditType = 0;
    uint8_t Many = 0;
    TagPageValues Tag;
};

// False when a check refused. A protocol's node set goes to `nodeSetText`;
// `editorOnly` is the device's editor-only flag.
bool ApplyNodeEdits(TreeNode* node, const std::string& category, const NodeEditBuffers& edits, bool editorOnly,
                    std::string& nodeSetText, const ProgramServices& services);

}  // namespace qrv::drivercraft
