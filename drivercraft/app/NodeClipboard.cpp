#include "app/NodeClipboard.h"

#include <functional>

#include "model/KeyLines.h"
#include "model/NodeIdentifiers.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"
#include "model/ServerLevels.h"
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

std::string NodeClipboard::LevelRefusalOn(const TreeNode* target, const ProgramServices& services) const {
    if (!target) return {};
    const int level = target->Level() + 1;
    if (several_.empty()) return SubtreeServerLevelRefusal(services, single_.get(), level);
    for (const config::JsonPtr& object : several_)
        if (std::string refusal = SubtreeServerLevelRefusal(services, object.get(), level); !refusal.empty())
            return refusal;
    return {};
}

bool NodeClipboard::PasteInto(ProtocolTree& tree, TreeNode* target) {
    if (!target || (!single_ && several_.empty())) return false;
    if (several_.empty()) PasteOne(tree, target, single_.get());
    for (config::JsonPtr& object : several_) PasteOne(tree, target, object.get());
    return true;
}

// Every node of the pasted subtree, in tree order, takes identifiers free
// in its scope by the rules Apply checks, so the paste never holds one
// twice where typing it would be refused.
void NodeClipboard::FreeIdentifiers(TreeNode* pasted) {
    std::vector<TreeNode*> due{pasted};
    while (!due.empty()) {
        TreeNode* node = due.back();
        due.pop_back();
        FreeIdentifier(node);
        for (size_t i = node->ChildCount(); i-- > 0;) due.push_back(node->Child(i));
    }
}

void NodeClipboard::FreeIdentifier(TreeNode* node) {
    TPropertyList& list = node->Properties();
    const auto renumber = [&](const char* key, const std::function<bool(const std::string&)>& taken) {
        if (const std::string id = list.Value(key); !id.empty()) WriteKey(list, key, NumberedUntilFree(id, taken));
    };
    if (IsCategory(node, CategoryDevice))
        renumber("DeviceID", [&](const std::string& c) { return DeviceIdExists(node, c); });
    else if (IsCategory(node, CategorySubDevice))
        renumber("SubDeviceID", [&](const std::string& c) { return SubDeviceIdExists(node, c); });
    else if (IsCategory(node, CategoryGroup))
        renumber("GroupID", [&](const std::string& c) { return GroupIdExists(node, c); });
    else if (IsAnyCategory(node, {CategoryTag, CategoryDynamicTag}))
        renumber("TagID", [&](const std::string& c) { return TagIdTaken(node, c); });
}

void NodeClipboard::PasteOne(ProtocolTree& tree, TreeNode* target, cJSON* object) {
    const std::string kind = config::JsonStringValue(cJSON_GetObjectItemCaseSensitive(object, "Category"));
    // Groups go before the target's trailing tags, subdevices before its trailing groups and tags.
    tree.PasteInsertBeforeNode = kind == CategoryGroup       ? FindChildInsertPosition(target)
                                 : kind == CategorySubDevice ? FindSubDeviceInsertPosition(target)
                                                             : nullptr;
    TreeNode* made = PasteProtocolNodes(tree, target, object);
    tree.PasteInsertBeforeNode = nullptr;
    if (made) FreeIdentifiers(made);
}

}  // namespace qrv::drivercraft
