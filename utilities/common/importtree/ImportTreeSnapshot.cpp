/*
 * Flattens a subtree into a vector and grows it back. The order and the child counts alone carry
 * the shape, so a snapshot holds no links to the nodes it was taken from.
 */
#include "ImportTreeSnapshot.h"

#include <cstdlib>

namespace qrv::util {
namespace {

int32_t ImageIndexOf(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        const auto [key, value] = SplitRecordLine(line);
        if (key == "ImageIndex") return int32_t(std::strtol(std::string(value).c_str(), nullptr, 10));
    }
    return -1;
}

}  // namespace

TImportTreeSnapshot TakeImportSnapshot(const TImportNode* top) {
    TImportTreeSnapshot snapshot;
    if (!top) return snapshot;
    std::vector<const TImportNode*> due{top};
    while (!due.empty()) {
        const TImportNode* node = due.back();
        due.pop_back();
        TImportSnapshotNode copy;
        if (const ImportNodeRecord* record = node->Record()) {
            copy.lines = record->lines;
            copy.imageIndex = record->imageIndex;
        }
        copy.childCount = node->ChildCount();
        snapshot.push_back(std::move(copy));
        // Pushed last child first: children A and B go on as B, A, so A and all below it are
        // copied before B.
        for (int i = node->ChildCount(); i-- > 0;) due.push_back(node->Child(i));
    }
    return snapshot;
}

void RestoreImportSnapshot(TImportTree& tree, const TImportTreeSnapshot& snapshot, TImportNode* root,
                           TImportRecordList& records) {
    if (snapshot.empty()) return;
    // The parents still waiting for children, with how many are due.
    std::vector<std::pair<TImportNode*, int32_t>> open{{root, snapshot.front().childCount}};
    // Counts 2, 1, 0, 0 give root two children: the second entry opens a parent, the third fills
    // it, and the fourth falls back to root. The first entry only supplies its count, because root
    // already exists.
    for (size_t i = 1; i < snapshot.size(); ++i) {
        while (!open.empty() && open.back().second == 0) open.pop_back();
        if (open.empty()) return;
        const TImportSnapshotNode& copy = snapshot[i];
        --open.back().second;
        ImportNodeRecord* record = records.Add(copy.lines, ImageIndexOf(copy.lines));
        TImportNode* node = tree.AddChild(open.back().first, record);
        if (copy.childCount > 0) open.emplace_back(node, copy.childCount);
    }
}

}  // namespace qrv::util
