#include "dialogs/core/TagCopies.h"

#include <algorithm>

#include "config/SubtreeJson.h"
#include "config/TreeAccess.h"
#include "config/TreeEditing.h"
#include "config/TreeLevels.h"
#include "dialogs/core/NameChecks.h"

namespace qrv::dialogs {

TNumberedName SplitTrailingNumber(std::string_view name) {
    const config::TTrailingDigits split = config::SplitTrailingDigits(name);
    uint32_t value = 0;
    for (const char digit : split.Digits) value = value * 10u + uint32_t(digit - '0');
    TNumberedName result;
    result.Prefix = config::StripTrailingNumber(name);
    const int32_t number = static_cast<int32_t>(value);
    result.Number = split.Digits.empty() || number < 1 ? 1 : number;
    return result;
}

bool DuplicateTagNode(TDialogsContext& context, config::TreeNode* node) {
    if (!node) return false;
    const std::string name = config::GetNodeName(node);
    if (name.empty()) return false;
    return MakeTagCopies(context, name, node->Properties(), node->Parent());
}

bool MakeTagCopies(TDialogsContext& context, const std::string& name, config::TPropertyList& list,
                   config::TreeNode* parent) {
    if (!parent || !context.Forms) return false;
    const std::optional<int> count = context.Forms->ShowDuplicateForm();
    if (!count) return false;
    IDialogHost& host = context.Host;
    if (parent->ChildCount() > config::kMaxChildrenPerElement) {
        host.ShowServerMessage(context.T(kLevelFullMessage));
        return false;
    }
    config::ObjectTree& tree = host.GetMainTree();
    tree.BeginUpdate();
    host.SelectTreeNode(parent);
    host.SetModifiedBeforeChange();
    const int wanted = std::clamp(*count, 1, 999);
    const TNumberedName split = SplitTrailingNumber(name);
    int64_t number = split.Number;
    config::TreeNode* last = nullptr;
    for (int made = 0; made < wanted;) {
        const std::string candidate = split.Prefix + std::to_string(number);
        if (!IsChildNameFree(parent, candidate)) {
            ++number;
            continue;
        }
        if (parent->ChildCount() >= config::kMaxChildrenPerElement) {
            host.ShowServerMessage(context.T(kLevelFullMessage));
            break;
        }
        if (!list.Value("NodeId").empty()) list.SetValue("NodeId", "");
        config::TreeNode* copy = tree.AddChild(parent);
        copy->Properties() = list;
        copy->Properties().SetValue("NameInTree", candidate);
        config::StampLevels(copy);
        copy->Data().IconIndex = 4;
        copy->Data().Node = copy;
        last = copy;
        ++made;
    }
    if (last) host.SelectTreeNode(last);
    host.SetModifiedAfterChange();
    config::UpdateItemImages(tree);
    tree.EndUpdate();
    return true;
}

std::optional<std::vector<TCopyManyCandidate>> ShowCopyMany(TDialogsContext& context,
                                                            const std::vector<TCopyManyCandidate>& candidates,
                                                            const std::vector<std::string>& comments, int mode) {
    if (!context.Forms) return std::nullopt;
    std::vector<TCopyManyRow> rows;
    rows.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i)
        rows.push_back({candidates[i].Name, i < comments.size() ? comments[i] : std::string()});
    std::optional<std::vector<size_t>> chosen = context.Forms->ShowCopyManyForm(rows, mode);
    if (!chosen) return std::nullopt;
    return TakeCopyManyChoice(context, candidates, std::move(*chosen), mode);
}

std::optional<std::vector<TCopyManyCandidate>> TakeCopyManyChoice(TDialogsContext& context,
                                                                  const std::vector<TCopyManyCandidate>& candidates,
                                                                  std::vector<size_t> rows, int mode) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<TCopyManyCandidate> answer;
    for (size_t row : rows)
        if (row < candidates.size()) answer.push_back(candidates[row]);
    if (answer.empty()) return std::nullopt;
    context.Host.PasteCategory().clear();
    config::CopyBuffer& buffer = context.Host.PasteBuffer();
    buffer.Clear();
    if (mode != 2) {
        std::vector<config::JsonPtr> list;
        for (const TCopyManyCandidate& entry : answer)
            if (config::JsonPtr json = config::NodeToJson(entry.Node)) list.push_back(std::move(json));
        buffer.SetList(std::move(list));
    }
    return answer;
}

const char* CopyManyCaption(int mode) {
    switch (mode) {
        case 1: return "Копировать несколько";
        case 2: return "Удалить несколько";
        case 3: return "Вырезать несколько";
    }
    return "Копировать несколько...";
}

const char* CopyManyHelpTopic(int mode) {
    switch (mode) {
        case 2: return "HELP/tandil.chm::/Komanda__Udalit__neskol_ko_.htm";
        case 3: return "HELP/tandil.chm::/Komanda__Vwrezat__neskol_ko_.htm";
    }
    return "HELP/tandil.chm::/Komanda__Kopirovat__neskol_ko_.htm";
}

}  // namespace qrv::dialogs
