#include "app/NodeIdentifierMenu.h"

#include "model/NodeIdentifiers.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"

namespace qrv::drivercraft {
namespace {

// The key's line removed and appended again with the value.
void MoveKeyToEnd(TPropertyList& list, std::string_view key, std::string_view value) {
    std::vector<std::string> lines;
    bool removed = false;
    for (const std::string& line : list.Lines()) {
        if (!removed && TPropertyList::NameOf(line) == key) {
            removed = true;
            continue;
        }
        lines.push_back(line);
    }
    lines.push_back(std::string(key) + "=" + std::string(value));
    list = TPropertyList(std::move(lines));
}

const char* DuplicateIdMessage(const std::string& category) {
    if (category == CategoryDevice) return "Такой идентификатор устройства уже есть";
    if (category == CategorySubDevice) return "Такой идентификатор подустройства уже есть";
    if (category == CategoryGroup) return "Такой идентификатор группы уже есть";
    return "Такой идентификатор тега уже есть";
}

bool IdentifierTaken(TreeNode* node, const std::string& category, const std::string& id) {
    if (category == CategoryDevice) return DeviceIdExists(node, id);
    if (category == CategorySubDevice) return SubDeviceIdExists(node, id);
    if (category == CategoryGroup) return GroupIdExists(node, id);
    return TagIdExists(node->Parent(), node, id);
}

// `first`, then for each group, subdevice or device above the node up to
// its device the name of that node and "." before the item before.
std::vector<std::string> PrefixedUpToDevice(const TreeNode* node, std::string first) {
    std::vector<std::string> items{std::move(first)};
    for (const TreeNode* n = node; n && NodeCategory(n) != CategoryDevice;) {
        n = n->Parent();
        if (n && IsAnyCategory(n, {CategoryGroup, CategorySubDevice, CategoryDevice}))
            items.push_back(NodeNameInTree(n) + "." + items.back());
    }
    return items;
}

}  // namespace

std::string IdentifierKey(const std::string& category) {
    if (category == CategoryDevice) return "DeviceID";
    if (category == CategorySubDevice) return "SubDeviceID";
    if (category == CategoryGroup) return "GroupID";
    if (category == CategoryTag) return "TagID";
    return {};
}

std::vector<std::string> IdentifierItems(const TreeNode* node, const std::string& manualCaption) {
    std::vector<std::string> items = PrefixedUpToDevice(node, NodeNameInTree(node));
    items.push_back("-");
    items.push_back(manualCaption);
    return items;
}

std::vector<std::string> LevelItems(const TreeNode* node) { return PrefixedUpToDevice(node, " "); }

bool StoreIdentifierChecked(TreeNode* node, const std::string& value, bool showMessage,
                            const ProgramServices& services) {
    const std::string category = NodeCategory(node);
    if (IdentifierTaken(node, category, value)) {
        if (showMessage) services.ShowProgramMessage(services.TranslateText(DuplicateIdMessage(category)));
        return false;
    }
    MoveKeyToEnd(node->Properties(), IdentifierKey(category), value);
    return true;
}

}  // namespace qrv::drivercraft
