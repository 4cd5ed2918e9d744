/*
 * Compares a proposed name or category with the place it is meant for, and finds names still free
 * there. Refusals that carry a message go through the host, so callers only need the boolean.
 * Nothing here changes the tree.
 */
#include "dialogs/core/NameChecks.h"

#include "config/TreeAccess.h"
#include "config/TreeEditing.h"
#include "config/TreePlacement.h"

namespace qrv::dialogs {

bool RefusedByPlacement(IDialogHost& host, const config::TreeNode* parent, std::string_view category) {
    // A missing parent counts as not refused, so callers have to test the parent themselves.
    if (!parent) return false;
    const std::string refusal = config::PlacementRefusal(
        [&](std::string_view text) { return host.TranslateText(text); }, parent, category);
    if (refusal.empty()) return false;
    host.ShowServerMessage(refusal);
    return true;
}

bool IsChildNameFree(const config::TreeNode* parent, std::string_view name) {
    if (!parent) return false;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (config::GetNodeName(parent->Child(i)) == name) return false;
    return true;
}

bool CheckSiblingName(IDialogHost& host, const config::TreeNode* parent, const config::TreeNode* skip,
                      std::string_view name) {
    if (!parent) return false;
    // Trims only this local view; the caller's string keeps its leading characters.
    name = TrimLeftControls(name);
    if (name.empty()) {
        host.ShowServerMessage(host.TranslateText(kNoNameMessage));
        return false;
    }
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const config::TreeNode* child = parent->Child(i);
        if (child != skip && config::GetNodeName(child) == name) {
            host.ShowServerMessage(host.TranslateText(kNameTakenMessage));
            return false;
        }
    }
    return true;
}

// With Sub and Sub1 taken, base Sub gives Sub2. Without a parent the base comes back unchecked.
std::string FreeNameCountingFromOne(const config::TreeNode* parent, const std::string& base) {
    std::string candidate = base;
    for (int n = 1; parent && !IsChildNameFree(parent, candidate); ++n) candidate = base + std::to_string(n);
    return candidate;
}

std::string FreeNameCountingOn(const config::TreeNode* parent, const std::string& name) {
    std::string candidate = name;
    // The number itself is tried before it advances: if Sub5 is taken, the first retry is Sub5
    // again and the next Sub6.
    long long n = config::TrailingNumber(name);
    const std::string base = config::StripTrailingNumber(name);
    while (parent && !IsChildNameFree(parent, candidate)) candidate = base + std::to_string(n++);
    return candidate;
}

}  // namespace qrv::dialogs
