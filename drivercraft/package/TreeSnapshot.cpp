#include "package/TreeSnapshot.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/TreeAccess.h"

namespace qrv::drivercraft {
namespace {

void PutNumber(std::string& out, size_t number) {
    const uint32_t value = uint32_t(number);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Node by node in pre-order on a stack of our own: a tree nests as deep as
// its packages and pastes make it.
void PutNode(std::string& out, const TreeNode* top) {
    std::vector<const TreeNode*> due{top};
    while (!due.empty()) {
        const TreeNode* node = due.back();
        due.pop_back();
        const std::vector<std::string>& lines = node->Properties().Lines();
        PutNumber(out, lines.size());
        for (const std::string& line : lines) {
            PutNumber(out, line.size());
            out += line;
        }
        PutNumber(out, node->ChildCount());
        for (size_t i = node->ChildCount(); i > 0; --i) due.push_back(node->Child(i - 1));
    }
}

class SnapshotReader {
public:
    explicit SnapshotReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<size_t> Number() {
        uint32_t value = 0;
        if (bytes_.size() - at_ < sizeof value) return std::nullopt;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    std::optional<std::vector<std::string>> Lines() {
        const std::optional<size_t> count = Number();
        if (!count) return std::nullopt;
        std::vector<std::string> lines;
        lines.reserve(*count);
        for (size_t i = 0; i < *count; ++i) {
            const std::optional<size_t> size = Number();
            if (!size || bytes_.size() - at_ < *size) return std::nullopt;
            lines.emplace_back(bytes_.substr(at_, *size));
            at_ += *size;
        }
        return lines;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// The children of `node` as the reader gives them, level by level on a stack
// of our own; false when it ran out.
bool ReadChildren(SnapshotReader& reader, ProtocolTree& tree, TreeNode* node) {
    struct TOpen {
        TreeNode* node;
        size_t left;  // children still to read
    };
    const std::optional<size_t> children = reader.Number();
    if (!children) return false;
    std::vector<TOpen> open{{node, *children}};
    while (!open.empty()) {
        TOpen& last = open.back();
        if (last.left == 0) {
            open.pop_back();
            continue;
        }
        --last.left;
        std::optional<std::vector<std::string>> lines = reader.Lines();
        if (!lines) return false;
        TreeNode* child = AppendNodeWithRecord(tree, last.node);
        child->Properties() = TPropertyList(std::move(*lines));
        const std::optional<size_t> grandchildren = reader.Number();
        if (!grandchildren) return false;
        open.push_back({child, *grandchildren});
    }
    return true;
}

}  // namespace

PackedText PackTreeSnapshot(const ProtocolTree& tree) {
    const TreeNode* top = tree.Tree.GetFirst();
    if (!top) return {};
    std::string bytes;
    PutNode(bytes, top);
    return PackText(bytes);
}

void BuildTreeFromSnapshot(ProtocolTree& tree, int focusedIndex, const PackedText& snapshot) {
    if (snapshot.TextSize == 0) return;
    const std::optional<std::string> bytes = UnpackText(snapshot);
    if (!bytes) return;
    SnapshotReader reader(*bytes);
    std::optional<std::vector<std::string>> lines = reader.Lines();
    if (!lines) return;
    TreeNode* main = tree.Tree.GetFirst();
    if (!main) main = AppendNodeWithRecord(tree, nullptr);
    main->Properties() = TPropertyList(std::move(*lines));
    tree.Tree.BeginUpdate();
    ReadChildren(reader, tree, main);
    tree.Tree.EndUpdate();
    TreeNode* focused = config::GetNodeByAbsoluteIndex(tree.Tree, focusedIndex);
    if (!focused) return;
    tree.Tree.SetFocusedNode(focused);
    tree.CurrentNode = focused;
}

}  // namespace qrv::drivercraft
