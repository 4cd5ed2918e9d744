/*
 * Keeps the incoming lines and the lines on display as two capped deques, newest at the front.
 * Insert only queues a line and advances newLineIndex_; Refresh later copies the queued lines
 * through the selection filter and sets the index back to -1, which means nothing new.
 */
#include "runtime/MessageList.h"

#include <algorithm>
#include <utility>

namespace qrv {

namespace {

template <class T>
void InsertCapped(std::deque<T>& list, T item) {
    // At 1024 lines the one at index 1023 goes first, so the push brings the size back to 1024.
    if (list.size() >= TMessageList::kCap) list.erase(list.begin() + (TMessageList::kCap - 1));
    list.push_front(std::move(item));
}

}  // namespace

void TMessageList::Insert(std::string text, const void* treeNode) {
    // Each insert shifts older lines back by one, so the index follows the oldest unshown line:
    // three inserts from -1 give 2. It stops at 1023, the last position a full list has.
    newLineIndex_ = std::min(newLineIndex_ + 1, static_cast<int>(kCap) - 1);
    InsertCapped(incoming_, TMessageLine{std::move(text), treeNode});
}

// The shown lines go too, or the next refresh would show them again.
void TMessageList::Clear() {
    incoming_.clear();
    shown_.clear();
    newLineIndex_ = -1;
}

bool TMessageList::Passes(const TMessageSelection& selection, const void* treeNode) {
    if (selection.Level == 0) return true;
    if (!treeNode || !selection.Node || !selection.Tree) return false;
    return selection.Tree->IsSameOrBelow(treeNode, selection.Node);
}

void TMessageList::MoveNewLines(const TMessageSelection& selection, int start) {
    start = std::min(start, static_cast<int>(incoming_.size()) - 1);
    // Runs from old to new, because each push goes to the front and the newest line must end on
    // top.
    for (int i = start; i >= 0; --i) {
        const TMessageLine& line = incoming_[i];
        if (!Passes(selection, line.TreeNode)) continue;
        InsertCapped(shown_, line.Text);
    }
}

bool TMessageList::Refresh(const TMessageSelection& selection, bool requireLines) {
    if (requireLines && incoming_.empty()) return false;
    if (remembered_ && remembered_ != selection.Node) {
        remembered_ = selection.Node;
        shown_.clear();
        MoveNewLines(selection, static_cast<int>(incoming_.size()) - 1);
        // The refill has already copied every kept line that passes; without this reset the call
        // below would add the new ones twice.
        newLineIndex_ = -1;
    } else if (!remembered_) {
        remembered_ = selection.Node;
    }
    MoveNewLines(selection, newLineIndex_);
    newLineIndex_ = -1;
    return true;
}

}  // namespace qrv
