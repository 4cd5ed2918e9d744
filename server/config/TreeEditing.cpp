/*
 * Removes elements from the tree and supplies the name helpers behind unique sibling names:
 * SplitTrailingDigits finds where a name's number begins, and the stem and number routines both
 * build on it.
 */
#include "config/TreeEditing.h"

#include <charconv>

#include "config/JsonDocument.h"
#include "config/TextCase.h"
#include "config/TreeAccess.h"

namespace qrv::config {

TreeNode* DeleteTreeNode(ObjectTree& tree, TreeNode* node, MainWindowCalls& window) {
    if (!node || TextEquals(GetNodeCategory(node), "Main")) return nullptr;
    // The successor is picked while the node is still linked, since its neighbours cannot be asked
    // once it is deleted; a lone top-level element leaves null.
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

// Both views point into the caller's buffer. "Tag007" gives "Tag" and "007", which TrailingNumber
// reads as 7; "12" leaves an empty stem.
TTrailingDigits SplitTrailingDigits(std::string_view name) {
    // A digit byte never stands inside a multi-byte UTF-8 character.
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    return {name.substr(0, start), name.substr(start)};
}

std::string StripTrailingNumber(std::string_view name) {
    return AnsiToUtf8(Utf8ToAnsi(SplitTrailingDigits(name).Stem));
}

int TrailingNumber(std::string_view name) {
    const std::string_view digits = SplitTrailingDigits(name).Digits;
    if (digits.empty()) return 1;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return 1;
    return value;
}

}  // namespace qrv::config
