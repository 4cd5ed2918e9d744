#pragma once
// Tdriverconstructor without widgets: the current node and its edit
// buffers, the browsing and editing states, Apply (its rules in
// NodeEditRules), Cancel, the add, undo and key commands (this file's own
// source), the context menu (ContextMenuCommands), the node clipboard
// (ClipboardCommands over NodeClipboard), the package commands and the
// reopen list (PackageCommands), the description texts, the import
// template of a dynamic tag and the code generation (PageCommands). The
// window shows what this holds and forwards its events; both timers are
// ticked by the caller.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ConstructorPorts.h"
#include "app/DrivercraftStart.h"
#include "app/NodeClipboard.h"
#include "app/NodeEditRules.h"
#include "app/ReopenList.h"
#include "nodeview/DMProp.h"
#include "nodeview/PropertyPageState.h"
#include "package/ProtocolDocument.h"
#include "properties/PluginCodeGenerator.h"
#include "properties/PropertyRows.h"

namespace qrv::drivercraft {

// Items of pupmAddSubAndGroup by their Tag values.
enum AddItem { AddDevice = 1, AddSubdevice = 2, AddGroup = 3, AddDynTag = 4, AddTag = 5, AddSecondSubdevice = 6 };
enum ClipboardItem {
    ClipCopy = 1,
    ClipPaste = 2,
    ClipDelete = 3,
    ClipDuplicate = 4,
    ClipCut = 5,
    ClipCopyMany = 6,
    ClipCutMany = 7,
    ClipDeleteMany = 8,
    ClipSetIdent = 10,
};

enum class TreeKey { Delete, Up, Down, E, R, Z, C, V, Digit3, Other };

struct ContextMenuState {
    bool AddDevice = false, AddSubdevice = false, AddSecondSubdevice = false, AddGroup = false;
    bool AddDynTag = false, AddTag = false, SetIdent = false, SetIdentAllLevel = false;
    bool Delete = false, DeleteMany = false, Copy = false, CopyMany = false, Cut = false, CutMany = false;
    bool Duplicate = false, GroupOperation = false, Paste = false;
    // Captions of the two identifier submenus ("-" is the separator) and the node they act on.
    std::vector<std::string> IdentItems;
    std::vector<std::string> LevelItems;
    TreeNode* IdentNode = nullptr;
};

// What the window shows enabled, visible or written.
struct ConstructorView {
    bool ApplyEnabled = false, CancelEnabled = false;
    bool TreeEnabled = true, ToolbarEnabled = true;
    bool BasePanelVisible = false, ExtraPropertiesVisible = false;
    bool AddDeviceEnabled = false, AddSubDeviceEnabled = false, AddGroupEnabled = false, AddTagEnabled = false;
    bool AddSubDeviceVisible = true;
    bool UndoEnabled = false, RedoEnabled = false;
    bool SaveEnabled = true, SaveAsEnabled = true;
    bool PropertyRowButtonsEnabled = false;
    bool CodeGenerationEnabled = false;
    bool TemplateImportVisible = false;
    std::string DeviceCaption;
};

inline constexpr int kUndoPlaces = 256;

struct ConstructorPorts {
    ProgramServices Services;
    ConstructorDialogs* Dialogs = nullptr;
    CodeViewer* Viewer = nullptr;
};

class DriverConstructor {
public:
    DriverConstructor(ConstructorPorts ports, DrivercraftFolders folders);
    ~DriverConstructor();
    DriverConstructor(const DriverConstructor&) = delete;
    DriverConstructor& operator=(const DriverConstructor&) = delete;

    void FormShow();
    // The window is asked to close: false keeps it (MayDropWork).
    bool CloseQuery();
    // Unsaved work is offered to be saved as the templates folder's package
    // before it would be dropped: Yes saves it, No drops it, Cancel keeps it.
    // False when the work is to stay (Cancel, or a save that was not made).
    bool MayDropWork();
    void FormClose();
    // The protocol differs from what was last made new, opened or saved.
    bool HasUnsavedChanges() const { return DocumentImage() != savedImage_; }

    ProtocolDocument& Document() { return document_; }
    ProtocolTree& Tree() { return document_.Tree; }
    TreeNode* CurrentNode() const { return document_.Tree.CurrentNode; }
    const std::string& CurrentCategory() const { return currentCategory_; }
    TreeNode* ProtocolNode() const;
    const ConstructorView& View() const { return view_; }
    NodeEditBuffers& Edits() { return edits_; }
    TDMProp& NodeView() { return nodeview_; }
    PropertyPageState& PageState() { return pageState_; }
    PropertyRowList& PropertyRows() { return rows_; }
    ReopenList& Reopen() { return reopen_; }
    const DrivercraftFolders& Folders() const { return folders_; }
    const std::string& NodeSetValue() const { return nodeSetText_; }
    // Disabled nodes take no add or identifier item.
    bool IsNodeDisabled(const TreeNode* node) const;

    // Selection by the mouse: the node is shown and its focus kept in the
    // undo step; with the right button the menu's items are returned.
    ContextMenuState MouseDown(TreeNode* node, bool rightButton);
    // The tree's selection moved; it loads the node only after Up or Down.
    void SelectionChanged(TreeNode* node);
    void ShowNodeProperties(TreeNode* node);

    // The nodeview's change routine; ActionTimer turns it into the editing state.
    void NodeViewChanged() { nodeviewChanged_ = true; }
    void ActionTimerTick();
    void Timer1Tick();
    void ProtocolChange();
    void Apply();
    void Cancel();

    // The node added, or null.
    TreeNode* AddObject(int item);
    void AddSubDeviceButton() { AddObject(AddSubdevice); }
    void AddGroupButton() { AddObject(AddGroup); }
    void AddTagButton();
    void Undo() { StepUndo(false); }
    void Redo() { StepUndo(true); }
    void KeyDown(TreeKey key, bool control);

    // The pop-up of the context menu for the focused node (its add and
    // identifier items and the paste item).
    void PopupMenu(ContextMenuState& menu);
    void SetIdentItem(TreeNode* node, const std::string& caption);
    void SetIdentManual(TreeNode* node);
    void SetIdentAllLevel(TreeNode* node, const std::string& caption);

    void ClipboardCommand(int item);
    bool PasteOffered() const { return pasteVisible_; }
    void ClearNodeClipboard();
    void GroupOperationTags();

    // New without asking (also what a failed open falls back to).
    void NewProtocol();
    // The commands New, Open and a reopen item: each asks MayDropWork first.
    void NewProtocolCommand();
    void OpenProtocol();
    void ReopenItemChosen(size_t index);
    void OpenProtocolFile(const std::string& path);
    // True when the package was written.
    bool SaveProtocol();
    void SaveProtocolToWorkFolder();
    void SaveToServerWorkFolder();

    void EditTemplateImport();
    void EditLicence() { EditPage(LicenceText); }
    void EditProtocolDescription() { EditPage(ProtocolDescriptionText); }
    void EditDriverDescription() { EditPage(DriverDescriptionText); }
    void GenerateCode();

    std::string ReopenFilePath() const { return folders_.DataDir + "/SERVERCFG/drivercraft.cfg"; }

private:
    std::string Tr(const char* literal) const { return services().TranslateText(literal); }
    const ProgramServices& services() const { return document_.Services; }
    void Message(const char* literal) const { services().ShowProgramMessage(Tr(literal)); }
    // A refusal of the server's rules (made to follow other words) shown on its own.
    void ShowRefusal(const std::string& refusal) const;
    void LoadBuffers(TreeNode* node, const std::string& category);
    void Reject();
    void SelectAsCurrent(TreeNode* node);
    void StepUndo(bool redo);
    void UpdatePasteMenu();
    void DeleteNodeAndSelect(TreeNode* node);
    void RecordUndo() { document_.Undo.SaveProtocolUndo(document_.Tree); }
    void ResetForNewTree();
    // The package's Name when it may become a file name; else the refusal is shown.
    bool PackageName(std::string& name) const;
    // A folder of the tool's own data folder is made when it is first needed
    // (the tool may be used before the server ever ran); false when it is
    // not there and cannot be made, or lies elsewhere and is missing.
    bool IsOwnFolder(const std::string& folder) const;
    bool MakeOwnFolder(const std::string& folder) const;
    // The same, naming the folder in a message when it cannot be had.
    bool ReadyFolder(const std::string& folder);
    void PreparePagesForSave();
    // What a save writes of the protocol: tree, texts, node set, defaults.
    std::string DocumentImage() const;
    void MarkSaved() { savedImage_ = DocumentImage(); }
    void EditPage(PackageTextIndex page);
    // An older templates file goes first when `deleteTemplates`.
    void SaveIntoWorkFolder(const std::string& folder, const char* question, bool deleteTemplates);

    DrivercraftFolders folders_;
    ConstructorDialogs* dialogs_;
    CodeViewer* viewer_;
    ProtocolDocument document_;
    PropertyPageState pageState_;
    TDMProp nodeview_;
    NodeEditBuffers edits_;
    PropertyRowList rows_;
    ReopenList reopen_;
    ConstructorView view_;

    std::string currentCategory_;
    std::string nodeSetText_ = "1";
    std::string savedImage_;
    bool upFlag_ = false, downFlag_ = false, armed_ = false, nodeviewChanged_ = false;
    // Set by undo and redo: the Main and the protocol node are disabled until New or Open.
    bool topNodesDisabled_ = false;
    bool pasteVisible_ = false;
    TreeNode* templateDevice_ = nullptr;
    NodeClipboard clipboard_;
};

}  // namespace qrv::drivercraft
