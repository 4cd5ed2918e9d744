#pragma once
// The name dialogs of the configuration editor without a window: the
// rules each kind of name obeys, the loops that show the form again after
// a refusal, and the adds and renames of communication nodes, devices,
// subdevices, groups and tags that store what passed. The import wizard's
// variants work on its own tree and leave the main tree and the modified
// state alone.
#include <optional>
#include <string>
#include <string_view>

#include "config/ObjectTree.h"
#include "dialogs/core/DialogsContext.h"
#include "dialogs/core/NewElementLists.h"

namespace qrv::dialogs {

// The refusal texts of one kind of name and when it is trimmed.
struct TNameRule {
    const char* Empty;
    const char* Dot;
    const char* Quote;
    const char* Ampersand;  // null: "&" is allowed
    bool TrimBeforeEmptyTest;
    bool TrimAfterEmptyTest;
    bool WriteTrimmedBack;  // the form shows the trimmed text again
    bool OpcServerBox;      // untranslated, in a box captioned "OPC Server"
};

const TNameRule& NameRuleOf(TNameFormKind kind);
inline constexpr const char* kOpcServerCaption = "OPC Server";

// The text through the project file's code page (Windows-1251): what it
// cannot hold becomes "?".
std::string ThroughAnsiCodePage(std::string_view text);

// Checks the form's text by the rule. Empty result: accepted, with the
// name in `accepted`; else the refusal's message literal.
std::string NameRefusal(const TNameRule& rule, std::string& formText, std::string& accepted);

// Shows the kind's form until a name passes its rule (true, the name in
// `accepted`) or the operator cancels (false). `text` is the form's text.
bool RunNameDialog(TDialogsContext& context, TNameFormKind kind, std::string text, bool selectAll,
                   std::string& accepted);

bool AskCommNodeName(TDialogsContext& context, const std::string& current, std::string& accepted);
bool AskDeviceName(TDialogsContext& context, const std::string& current, std::string& accepted);
bool AskSubDeviceName(TDialogsContext& context, const std::string& current, std::string& accepted);
bool AskTagName(TDialogsContext& context, const std::string& current, std::string& accepted);

// Renames of elements of the main tree: true when a new name was stored
// (modified, without an undo step).
bool RenameCommNode(TDialogsContext& context, config::TreeNode* node);
bool RenameDeviceNode(TDialogsContext& context, config::TreeNode* node);
bool RenameSubDeviceNode(TDialogsContext& context, config::TreeNode* node);
bool RenameTagNode(TDialogsContext& context, config::TreeNode* node);
// The accepted name of a tag of any tree, or empty; stores nothing.
std::string QueryTagRename(TDialogsContext& context, config::TreeNode* node);
// CheckSiblingName without the trimming and the empty test.
bool CheckTagSiblingName(IDialogHost& host, const config::TreeNode* parent, const config::TreeNode* excluded,
                         std::string_view name);

// Groups.
bool AskNewGroupName(TDialogsContext& context, const config::TreeNode* parent, const std::string& preset);
bool AskGroupRename(TDialogsContext& context, const std::string& current);
void FillNewGroupProperties(TDialogsContext& context, config::TPropertyList& list, const std::string& name);
config::TreeNode* FindGroupInsertPoint(const config::TreeNode* node);
bool AddGroupNode(TDialogsContext& context, config::TreeNode* parent, config::TreeNode* device);
int RenameGroupNode(TDialogsContext& context, config::TreeNode* node);
int AddImportGroupNode(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent);
std::string QueryGroupRename(TDialogsContext& context, config::TreeNode* node);

// Subdevices not declared by a plug-in, on any tree.
inline constexpr const char* kSlaveSubDeviceMessage = "В Slave подключении подустройства не поддерживаются";
bool AskNewSubDeviceName(TDialogsContext& context, const config::TreeNode* parent, const std::string& preset);
bool AskSubDeviceRename(TDialogsContext& context, const std::string& preset);
config::TreeNode* FindSubDeviceInsertPoint(const config::TreeNode* node);
config::TreeNode* AddSubDeviceNode(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent);
std::string QuerySubDeviceRename(TDialogsContext& context, config::TreeNode* node);

}  // namespace qrv::dialogs
