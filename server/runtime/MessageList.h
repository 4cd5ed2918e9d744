#pragma once
// One message list of the run: the incoming lines (newest first, each with
// the tree node of the element it concerns), the lines its view shows, the
// index of the oldest line not yet shown and the tree node selected when
// the shown lines were last filled. Not locked: the router's message lock
// guards it.
#include <deque>
#include <string>

#include "runtime/MessageView.h"

namespace qrv {

struct TMessageLine {
    std::string Text;
    // Null for the server's own messages.
    const void* TreeNode = nullptr;
};

// Where a refresh filters: the selected tree node and its level (0 the
// server root: every line passes).
struct TMessageSelection {
    const void* Node = nullptr;
    int Level = 0;
    const ITreeSelection* Tree = nullptr;
};

class TMessageList {
public:
    static constexpr size_t kCap = 1024;

    // Before inserting at the top, a list of kCap or more lines loses the
    // line at kCap - 1.
    void Insert(std::string text, const void* treeNode);
    // Empties the incoming and the shown lines.
    void Clear();
    // Moves the new lines (all kept lines when the selection changed) into
    // the shown lines, filtered by the selection. `requireLines`: nothing
    // happens while no line came in at all.
    bool Refresh(const TMessageSelection& selection, bool requireLines);

    const std::deque<TMessageLine>& Incoming() const { return incoming_; }
    const std::deque<std::string>& Shown() const { return shown_; }
    int NewLineIndex() const { return newLineIndex_; }
    bool Paused = false;

private:
    void MoveNewLines(const TMessageSelection& selection, int start);
    static bool Passes(const TMessageSelection& selection, const void* treeNode);

    std::deque<TMessageLine> incoming_;
    std::deque<std::string> shown_;
    int newLineIndex_ = -1;
    const void* remembered_ = nullptr;
};

}  // namespace qrv
