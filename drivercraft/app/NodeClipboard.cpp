#include "app/NodeClipboard.h"

#include "model/KeyLines.h"
#include "model/NodeIdentifiers.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"
#include "package/NodeJson.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft {

void NodeClipboard::ClearNodes() {
    several_.clear();
    single_.reset();
}

void NodeClipboard::Reset() {
    ClearNodes();
    category_.clear();
}

void NodeClipboard::CopyNode(const TreeNode* node) {
    ClearNodes();
    single_ = BuildProtocolNodeJson(node);
    category_ = NodeCategory(node);
}

void NodeClipboard::CopyNodes(const std::vector<TreeNode*>& nodes, const std::string& category) {
    ClearNodes();
    for (const TreeNode* node : nodes) several_.push_back(BuildProtocolNodeJson(node));
    category_ = category;
}

bool NodeClipboard::OffersPasteOn(const TreeNode* target) const {
    const std::string kind = NodeCategory(target);
    bool offered = false;
    if (category_ == CategoryTag)
        offered = kind == CategoryGroup || kind == CategorySubDevice || kind == CategoryStaticGroup;
    else if (category_ == CategoryGroup)
        offered = kind == CategorySubDevice || kind == CategoryStaticGroup || kind == CategoryGroup;
    else if (category_ == CategoryDevice)
        offered = kind == CategoryProtocol;
    else if (category_ == CategoryDynamicTag)
        offered = kind == CategoryDynamicGroup;
    else if (category_ == CategorySubDevice)
        offered = kind == CategoryStaticGroup ||
                  (kind == CategorySubDevice && !IsCategory(target->Parent(), CategorySubDevice));
    return offered && (single_ || !several_.empty());
}

bool NodeClipboard::PasteInto(ProtocolTree& tree, TreeNode* target) {
    if (!target || (!single_ && several_.empty())) return false;
    if (several_.empty()) PasteOne(tree, target, single_.get());
    for (config::JsonPtr& object : several_) PasteOne(tree, target, object.get());
    return true;
}

// The pasted subdevice and those below it, in tree order, take identifiers
// free in their device.
void NodeClipboard::FreeSubDeviceIds(TreeNode* pasted) {
    std::vector<TreeNode*> due{pasted};
    while (!due.empty()) {
        TreeNode* node = due.back();
        due.pop_back();
        TPropertyList& list = node->Properties();
        if (const std::string id = list.Value("SubDeviceID"); IsCategory(node, CategorySubDevice) && !id.empty())
            WriteKey(list, "SubDeviceID",
                     NumberedUntilFree(id, [&](const std::string& c) { return SubDeviceIdExists(node, c); }));
        for (size_t i = node->ChildCount(); i-- > 0;) due.push_back(node->Child(i));
    }
}

void NodeClipboard::PasteOne(ProtocolTree& tree, TreeNode* target, cJSON* object) {
    const std::string kind = config::JsonStringValue(cJSON_GetObjectItemCaseSensitive(object, "Category"));
    // Groups go before the target's trailing tags, subdevices before its trailing groups and tags.
    tree.PasteInsertBeforeNode = kind == CategoryGroup       ? FindChildInsertPosition(target)
                                 : kind == CategorySubDevice ? FindSubDeviceInsertPosition(target)
                                                             : nullptr;
    TreeNode* made = PasteProtocolNodes(tree, target, object);
    tree.PasteInsertBeforeNode = nullptr;
    if (!made) return;
    TPropertyList& list = made->Properties();
    const std::string madeKind = NodeCategory(made);
    if (madeKind == CategorySubDevice) {
        FreeSubDeviceIds(made);
    } else if (madeKind == CategoryDevice) {
        if (const std::string id = list.Value("DeviceID"); !id.empty())
            WriteKey(list, "DeviceID",
                     NumberedUntilFree(id, [&](const std::string& c) { return DeviceIdExists(made, c); }));
    } else {
        if (const std::string id = list.Value("TagID"); !id.empty())
            SetNodeTagId(made, NumberedUntilFree(id, [&](const std::string& c) { return TagIdExists(target, made, c); }));
        if (const std::string id = list.Value("GroupID"); !id.empty())
            SetNodeGroupId(made, NumberedUntilFree(id, [&](const std::string& c) { return GroupIdExists(made, c); }));
    }
}

}  // namespace qrv::drivercraft
