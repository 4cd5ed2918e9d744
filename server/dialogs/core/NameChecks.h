#pragma once
// The name checks every add and rename of the configuration editor makes
// against the siblings of the element, on any tree of node records.
#include <string>
#include <string_view>

#include "config/ObjectTree.h"
#include "core/TextTrim.h"
#include "dialogs/core/DialogHost.h"

namespace qrv::dialogs {

inline constexpr const char* kNoNameMessage = "Нет имени тега";
inline constexpr const char* kNameTakenMessage = "Такое имя уже есть";

// The name without its leading characters below code 33 must be non-empty
// and borne by no child of `parent` other than `skip` (letter case
// counts). A refusal shows its message; no parent refuses silently.
bool CheckSiblingName(IDialogHost& host, const config::TreeNode* parent, const config::TreeNode* skip,
                      std::string_view name);
// No child of `parent` bears exactly that name; false for no parent.
bool IsChildNameFree(const config::TreeNode* parent, std::string_view name);

// True, with its message, when a new element of the category may not
// stand under `parent` (config/TreePlacement.h).
bool RefusedByPlacement(IDialogHost& host, const config::TreeNode* parent, std::string_view category);

// The first free of base, base1, base2, ... below the parent.
std::string FreeNameCountingFromOne(const config::TreeNode* parent, const std::string& base);
// The first free of name, then the name's stem followed by its trailing
// number (1 without one), counting on: Sub gives Sub1, Sub2; Sub5 gives Sub6.
std::string FreeNameCountingOn(const config::TreeNode* parent, const std::string& name);

}  // namespace qrv::dialogs
