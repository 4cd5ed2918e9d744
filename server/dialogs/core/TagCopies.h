#pragma once
// Copies of one tag under its parent with the next free numbered names,
// as one undo step of the main tree, and the copy-many choice that fills
// the paste buffer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ObjectTree.h"
#include "dialogs/core/DialogsContext.h"

namespace qrv::dialogs {

inline constexpr const char* kLevelFullMessage = "Допустимо не более 10000 объектов на этом уровне ";

// The name without its trailing decimal digits, and those digits read as
// a signed 32-bit number (a longer run wraps); no digits or a value below
// 1 give 1.
struct TNumberedName {
    std::string Prefix;
    int64_t Number = 1;
};
TNumberedName SplitTrailingNumber(std::string_view name);

bool DuplicateTagNode(TDialogsContext& context, config::TreeNode* node);
// False when cancelled or the level was full; true when the copy loop ran.
bool MakeTagCopies(TDialogsContext& context, const std::string& name, config::TPropertyList& list,
                   config::TreeNode* parent);

// A candidate of the copy-many list with its element.
struct TCopyManyCandidate {
    std::string Name;
    config::TreeNode* Node = nullptr;
};

// The chosen candidates in the candidates' order, or nothing when the
// dialog was cancelled or nothing was chosen. A choice empties the paste
// buffer and its kind text; copy (1) and cut (3) then fill its list with
// the chosen elements' subtrees.
std::optional<std::vector<TCopyManyCandidate>> ShowCopyMany(TDialogsContext& context,
                                                            const std::vector<TCopyManyCandidate>& candidates,
                                                            const std::vector<std::string>& comments, int mode);
// The part after the dialog: the chosen rows, in any order.
std::optional<std::vector<TCopyManyCandidate>> TakeCopyManyChoice(TDialogsContext& context,
                                                                  const std::vector<TCopyManyCandidate>& candidates,
                                                                  std::vector<size_t> rows, int mode);

// The caption and help topic of a copy-many mode.
const char* CopyManyCaption(int mode);
const char* CopyManyHelpTopic(int mode);

}  // namespace qrv::dialogs
