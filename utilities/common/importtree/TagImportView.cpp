/*
 * Applies mouse presses and the tick-all buttons to a tag tree, using the node category to tell
 * tags from other nodes.
 */
#include "TagImportView.h"

namespace qrv::util {

void TagTreeMouseDown(TImportTree& tree, TImportNode* node, bool rightButton) {
    if (!node) return;
    tree.SetFocused(node);
    // On a node that is not a tag, the right button only moves the focus.
    if (rightButton && NodeCategory(node) == "Tag") tree.CheckFollowingSiblings(node);
}

void CheckAllTags(TImportTree& tree, ITagImportView& view, TImportControl button, bool checked) {
    view.SetEnabled(button, false);
    view.SetBusyCursor(true);
    const auto state = checked ? TCheckState::Checked : TCheckState::Unchecked;
    tree.ForEach([&tree, state](TImportNode* node) {
        if (NodeCategory(node) == "Tag") tree.SetCheckState(node, state);
    });
    view.SetBusyCursor(false);
    view.SetEnabled(button, true);
}

}  // namespace qrv::util
