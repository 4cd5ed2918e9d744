#pragma once
// Where the next inserted JSON element goes, and what the last paste made.
// Callers set an anchor just before an insertion; the insertion clears it.

namespace qrv::config {

class TreeNode;

struct PastePosition {
    TreeNode* PasteBeforeNode = nullptr;  // insert as this node's previous sibling
    TreeNode* PasteAfterNode = nullptr;   // else insert as its next sibling
    TreeNode* FirstPastedNode = nullptr;  // the first node created while it was empty
    int PasteNameCounter = -1;            // next number of a list paste; -1: none yet
};

}  // namespace qrv::config
