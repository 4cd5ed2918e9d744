/*
 * Carries a device into a separate tree and back as JSON, so that rows can be placed in the copy
 * while the main tree stays as it is. The expected order is BuildStagingTree, then
 * ImportAllTagRows, then TransferStagingDevice with the staging device that the first call
 * returned.
 */
#include "import/core/StagingTree.h"

#include "config/StructuredTreeJson.h"
#include "config/SubtreeJson.h"
#include "config/SubtreePaste.h"

namespace qrv::import {

config::TreeNode* BuildStagingTree(config::ObjectTree& staging, const config::TreeNode* device) {
    staging.Clear();
    config::TreeNode* root = staging.AddChild(nullptr);
    root->Properties().AddLine("Category=Main");
    root->Properties().AddLine("NameInTree=Server");
    config::TreeNode* node = staging.AddChild(root);
    node->Properties().AddLine("Category=Bus");
    node->Properties().AddLine("NameInTree=Node");
    // The frame elements remain in the tree even without a device.
    if (!device) return nullptr;
    // The name dialogs refuse subdevices below a node connected as a slave.
    const config::TreeNode* bus = device->Parent();
    if (bus && bus->Properties().IndexOfName("ConnectOfSlave") >= 0)
        node->Properties().AddLine("ConnectOfSlave=" + bus->Properties().Value("ConnectOfSlave"));
    config::JsonPtr object = config::MakeJsonObject();
    config::DeviceToStructuredJson(device, object.get());
    for (const cJSON* member = object->child; member; member = member->next)
        if (cJSON_IsObject(member)) config::BuildTreeFromJson(staging, member, node);
    for (config::TreeNode* n = staging.GetFirst(); n; n = staging.GetNext(n)) staging.SetExpanded(n, true);
    return node->FirstChild();
}

// The list ends up empty even when PlaceTagRows refused some rows, so refused rows are known from
// the messages alone.
void ImportAllTagRows(TPlacementContext& context, config::TreeNode* stagingDevice, TImportRows& tagRows) {
    const TImportRows rows = tagRows;
    PlaceTagRows(context, rows, stagingDevice, true);
    tagRows.clear();
}

config::TreeNode* TransferStagingDevice(config::ObjectTree& mainTree, config::TreeNode* device,
                                        config::TreeNode* stagingDevice, const TTransferCalls& calls) {
    if (!device || !stagingDevice) return nullptr;
    // Serialised before anything changes: if it fails, neither the main tree nor the undo record
    // is touched.
    config::JsonPtr json = config::NodeToJson(stagingDevice);
    if (!json) return nullptr;
    // Read now because the device is removed below and must not be used after that.
    config::TreeNode* parent = device->Parent();
    if (calls.SaveImportUndo) calls.SaveImportUndo();
    if (calls.RemoveTreeNode) calls.RemoveTreeNode(device);
    else mainTree.DeleteNode(device);
    config::PastePosition paste;
    config::PasteNode(mainTree, parent, json.get(), paste);
    // Refreshing needs a pasted node, but the closing undo call follows either way, so the pair
    // stays complete.
    if (calls.RefreshTreeAfterImport && paste.FirstPastedNode) calls.RefreshTreeAfterImport(paste.FirstPastedNode);
    if (calls.SaveImportUndoAfter) calls.SaveImportUndoAfter();
    return paste.FirstPastedNode;
}

}  // namespace qrv::import
