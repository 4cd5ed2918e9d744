#include "config/TreeEditing.h"

#include <charconv>

#include "config/JsonDocument.h"
#include "config/TextCase.h"
#include "config/TreeAccess.h"

namespace qrv::config {

TreeNode* DeleteTreeNode(ObjectTree& tree, TreeNode* node, MainWindowCalls& window) {
    if (!node || TextEquals(GetNodeCategory(node), "Main")) return nullptr;
    TreeNode* next = node->PrevSibling();
    if (!next) next = node->NextSibling();
    if (!next) next = node->Parent();
    window.ForgetShownElement();
    tree.DeleteNode(node);
    return next;
}

bool SiblingNameExists(const ObjectTree& tree, const TreeNode* parent, std::string_view name) {
    const size_t count = parent ? parent->ChildCount() : tree.TopLevelCount();
    for (size_t i = 0; i < count; ++i) {
        const TreeNode* child = parent ? parent->Child(i) : tree.TopLevel(i);
        if (TextEquals(GetNodeName(child), name)) return true;
    }
    return false;
}

namespace {

// Where the trailing digits of the ANSI form of the name begin.
size_t TrailingDigitsStart(std::string_view ansi) {
    size_t start = ansi.size();
    while (start > 0 && ansi[start - 1] >= '0' && ansi[start - 1] <= '9') --start;
    return start;
}

}  // namespace

std::string StripTrailingNumber(std::string_view name) {
    const std::string ansi = Utf8ToAnsi(name);
    return AnsiToUtf8(std::string_view(ansi).substr(0, TrailingDigitsStart(ansi)));
}

int TrailingNumber(std::string_view name) {
    const std::string ansi = Utf8ToAnsi(name);
    const size_t start = TrailingDigitsStart(ansi);
    if (start == ansi.size()) return 1;
    int value = 0;
    const auto [end, error] = std::from_chars(ansi.data() + start, ansi.data() + ansi.size(), value);
    if (error != std::errc() || end != ansi.data() + ansi.size()) return 1;
    return value;
}

}  // namespace qrv::config
