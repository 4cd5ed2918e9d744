#pragma once
// Step 2's staging tree: a copy of the import's device under the frame
// elements Server and Node, into which every tag row is placed, and the
// transfer of the staging device back into the object tree in place of
// the device.
#include <functional>

#include "config/ObjectTree.h"
#include "import/core/TagPlacement.h"

namespace qrv::import {

// Clears the staging tree and builds Server, Node and the copy of the
// device; returns the staging device (null without a device).
config::TreeNode* BuildStagingTree(config::ObjectTree& staging, const config::TreeNode* device);

// Places every tag row under the staging device and empties the rows.
void ImportAllTagRows(TPlacementContext& context, config::TreeNode* stagingDevice, TImportRows& tagRows);

// What the transfer asks of the main window.
struct TTransferCalls {
    // Removes the node with its subtree from the main tree.
    std::function<void(config::TreeNode* node)> RemoveTreeNode;
    // Shows the rebuilt device.
    std::function<void(config::TreeNode* node)> RefreshTreeAfterImport;
    // The replacement is one edit of the configuration: the first call
    // comes before the tree changes, the second after it.
    std::function<void()> SaveImportUndo;
    std::function<void()> SaveImportUndoAfter;
};

// Replaces the device of the main tree by the staging device (the last
// child of the device's communication node); the new device, or null.
config::TreeNode* TransferStagingDevice(config::ObjectTree& mainTree, config::TreeNode* device,
                                        config::TreeNode* stagingDevice, const TTransferCalls& calls);

}  // namespace qrv::import
