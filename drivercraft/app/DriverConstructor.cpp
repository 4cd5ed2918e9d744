#include "app/DriverConstructor.h"

#include "app/NodeEditRules.h"
#include "drivers/TextFold.h"
#include "model/KeyLines.h"
#include "model/NewProtocolTree.h"
#include "model/NodeKinds.h"
#include "model/ServerLevels.h"
#include "package/TreeSnapshot.h"
#include "properties/PropertyJson.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft {
namespace {

uint32_t DecimalOr(const std::string& text, uint32_t fallback) {
    if (text.empty()) return fallback;
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used != text.size()) return fallback;
        return uint32_t(value);
    } catch (...) {
        return fallback;
    }
}

// The kind of node each add item makes.
std::string_view CategoryAdded(int item) {
    switch (item) {
        case AddDevice: return CategoryDevice;
        case AddSubdevice:
        case AddSecondSubdevice: return CategorySubDevice;
        case AddGroup: return CategoryGroup;
        case AddDynTag: return CategoryDynamicTag;
        case AddTag: return CategoryTag;
        default: return {};
    }
}

}  // namespace

DriverConstructor::DriverConstructor(ConstructorPorts ports, DrivercraftFolders folders)
    : folders_(std::move(folders)),
      dialogs_(ports.Dialogs),
      viewer_(ports.Viewer),
      document_(ports.Services),
      nodeview_(pageState_, document_.Services) {}

DriverConstructor::~DriverConstructor() = default;

TreeNode* DriverConstructor::ProtocolNode() const {
    const TreeNode* main = document_.Tree.Tree.GetFirst();
    return main ? main->FirstChild() : nullptr;
}

bool DriverConstructor::IsNodeDisabled(const TreeNode* node) const {
    if (!node) return true;
    if (drivercraft::IsNodeDisabled(document_.Tree, node)) return true;
    return topNodesDisabled_ && node == ProtocolNode();
}

void DriverConstructor::FormShow() {
    nodeview_.CreateNodeView([this] { NodeViewChanged(); });
    BuildNewProtocolTree(document_.Tree, services());
    ResetDescriptionPages(document_.Pages);
    document_.Undo.InitProtocolUndo(kUndoPlaces);
    RecordUndo();
    ShowNodeProperties(document_.Tree.CurrentNode);
    view_.ApplyEnabled = view_.CancelEnabled = false;
    reopen_.Read(ReopenFilePath());
    MarkSaved();
}

void DriverConstructor::FormClose() {
    document_.Undo.FreeProtocolUndo();
    ClearProtocolTree(document_.Tree);
    ClearNodeClipboard();
    nodeview_.FreeNodeView();
    // Without SERVERCFG the list could not be kept; the close goes on either way.
    MakeOwnFolder(folders_.DataDir + "/SERVERCFG");
    reopen_.Write(ReopenFilePath());
}

void DriverConstructor::ShowRefusal(const std::string& refusal) const {
    services().ShowProgramMessage(drivers::WithCapitalFirst(refusal));
}

void DriverConstructor::SelectAsCurrent(TreeNode* node) {
    document_.Tree.Tree.SetFocusedNode(node);
    document_.Tree.CurrentNode = node;
    currentCategory_ = NodeCategory(node);
}

void DriverConstructor::SelectionChanged(TreeNode* node) {
    if (!upFlag_ && !downFlag_) {
        document_.Tree.Tree.SetFocusedNode(node);
        return;
    }
    upFlag_ = downFlag_ = false;
    if (!node) return;
    if (view_.CancelEnabled) Cancel();
    view_.ApplyEnabled = view_.CancelEnabled = false;
    SelectAsCurrent(node);
    ShowNodeProperties(node);
    document_.Undo.UpdateProtocolUndoFocus(document_.Tree);
}

void DriverConstructor::LoadBuffers(TreeNode* node, const std::string& category) {
    TPropertyList& list = node->Properties();
    edits_.Name = list.Value("NameInTree");
    edits_.Comment = list.Value("Help");
    if (category == CategoryProtocol) {
        edits_.Author = list.Value("Author");
        edits_.NodeKinds = DecimalOr(nodeSetText_, 1);
        nodeview_.ShowProtocolPage(edits_.Name, edits_.Comment, edits_.NodeKinds, document_.ConnectionDefaults);
    } else if (category == CategoryDevice) {
        edits_.DeviceId = list.Value("DeviceID");
        if (list.Value("NoEnableInRuntime").empty()) WriteKey(list, "NoEnableInRuntime", "false");
        pageState_.EditorOnly = list.Value("NoEnableInRuntime") != "false";
        nodeview_.ShowDevicePage(edits_.Name, edits_.Comment, edits_.DeviceId);
    } else if (category == CategorySubDevice || category == CategoryGroup) {
        edits_.EditType = DecimalOr(list.Value("EditType"), 0);
        edits_.Many = DecimalOr(list.Value("enMany"), 0) != 0 ? 1 : 0;
        if (category == CategorySubDevice) {
            edits_.SubDeviceId = list.Value("SubDeviceID");
            nodeview_.ShowSubDevicePage(edits_.Name, edits_.Comment, edits_.EditType, edits_.SubDeviceId,
                                         edits_.Many);
        } else {
            edits_.GroupId = list.Value("GroupID");
            nodeview_.ShowGroupPage(edits_.Name, edits_.Comment, edits_.EditType, edits_.GroupId, edits_.Many);
        }
    } else if (category == CategoryTag || category == CategoryDynamicTag) {
        TagPageValues& tag = edits_.Tag;
        tag.Name = edits_.Name;
        tag.Comment = edits_.Comment;
        tag.DataType = DecimalOr(list.Value("DataType"), 0);
        tag.Access = DecimalOr(list.Value("Access"), 0);
        tag.EditType = DecimalOr(list.Value("EditType"), 0);
        tag.HdaEnabled = list.Value("HDAEnable") == "true";
        tag.HdaMode = list.Value("HDAMode") == "true";
        tag.HdaType = list.Value("HDATypeRecord") == "true";
        tag.HdaCount = DecimalOr(list.Value("HDACountRecord"), 4080);
        tag.TagId = list.Value("TagID");
        if (category == CategoryTag) nodeview_.ShowTagPage(tag);
        else nodeview_.ShowDynamicTagPage(tag);
    } else {
        nodeview_.ShowEmptyPage();
    }
    if (category == CategoryDevice || category == CategorySubDevice || category == CategoryTag ||
        category == CategoryDynamicTag)
        FillPropertyList(rows_, services(), list.Value("Properties"));
}

void DriverConstructor::ShowNodeProperties(TreeNode* node) {
    rows_.Clear();
    view_.AddDeviceEnabled = view_.AddSubDeviceEnabled = view_.AddGroupEnabled = view_.AddTagEnabled = false;
    view_.TemplateImportVisible = false;
    templateDevice_ = nullptr;
    if (!node) return;
    document_.Tree.CurrentNode = node;
    const std::string category = NodeCategory(node);
    currentCategory_ = category;
    pageState_.CurrentNodeCategory = category;
    const bool base = category != CategoryMain && category != CategoryDynamicGroup && category != CategoryStaticGroup &&
                      !category.empty();
    view_.BasePanelVisible = base;
    view_.ExtraPropertiesVisible = category == CategoryDevice || category == CategorySubDevice ||
                                   category == CategoryTag || category == CategoryDynamicTag;
    struct Caption {
        std::string_view Category;
        const char* Text;
    };
    static constexpr Caption captions[] = {
        {CategoryMain, "Сервер"},           {CategoryProtocol, "Протокол"},
        {CategoryDevice, "Устройство"},     {CategorySubDevice, "Подустройство"},
        {CategoryGroup, "Группа"},          {CategoryDynamicGroup, "Группа динамических тегов"},
        {CategoryStaticGroup, "Группа статических тегов"}, {CategoryTag, "Тег"},
        {CategoryDynamicTag, "Динамический тег"},
    };
    view_.DeviceCaption.clear();
    for (const Caption& caption : captions)
        if (caption.Category == category) view_.DeviceCaption = Tr(caption.Text);
    if (category == CategoryProtocol) view_.AddDeviceEnabled = true;
    if (category == CategorySubDevice || category == CategoryGroup) view_.AddGroupEnabled = view_.AddTagEnabled = true;
    if (category == CategoryDynamicGroup) view_.AddTagEnabled = node->ChildCount() == 0;
    if (category == CategoryStaticGroup) {
        view_.AddGroupEnabled = view_.AddTagEnabled = true;
        view_.AddSubDeviceEnabled = !IsCategory(node->Parent(), CategorySubDevice);
    }
    LoadBuffers(node, category);
    if (category == CategoryDynamicTag) {
        TreeNode* group = node->Parent();
        templateDevice_ = group ? group->Parent() : nullptr;
        view_.TemplateImportVisible = true;
        TPropertyList& list = node->Properties();
        if (list.Value("UseTemplate").empty()) {
            if (list.IndexOfName("UseTemplate") >= 0) WriteKey(list, "UseTemplate", "false");
            else list.AddLine("UseTemplate=false");
            if (list.IndexOfName("Template") < 0) list.AddLine("Template=");
        }
    }
    view_.ApplyEnabled = view_.CancelEnabled = false;
    view_.TreeEnabled = view_.ToolbarEnabled = true;
}

void DriverConstructor::ActionTimerTick() {
    if (!nodeviewChanged_) return;
    ProtocolChange();
    nodeviewChanged_ = false;
}

void DriverConstructor::ProtocolChange() {
    view_.ApplyEnabled = view_.CancelEnabled = true;
    view_.TreeEnabled = view_.ToolbarEnabled = false;
}

void DriverConstructor::Timer1Tick() {
    view_.UndoEnabled = document_.Undo.CanUndoProtocol();
    view_.RedoEnabled = document_.Undo.CanRedoProtocol();
    view_.PropertyRowButtonsEnabled = rows_.HasSelection();
    view_.CodeGenerationEnabled = !rows_.Rows.empty() && currentCategory_ != CategorySubDevice;
}

void DriverConstructor::Apply() {
    view_.ApplyEnabled = view_.CancelEnabled = false;
    TreeNode* node = document_.Tree.CurrentNode;
    if (!node) return;
    if (!ApplyNodeEdits(node, NodeCategory(node), edits_, pageState_.EditorOnly, nodeSetText_, services())) {
        Reject();
        return;
    }
    RefreshNodeImages(document_.Tree);
    view_.TreeEnabled = true;
    ShowNodeProperties(node);
}

void DriverConstructor::Reject() {
    Cancel();
    nodeviewChanged_ = false;
    Cancel();
}

void DriverConstructor::Cancel() {
    ShowNodeProperties(document_.Tree.CurrentNode);
    view_.CancelEnabled = view_.ApplyEnabled = false;
    view_.TreeEnabled = true;
}

TreeNode* DriverConstructor::AddObject(int item) {
    TreeNode* parent = document_.Tree.CurrentNode;
    TreeNode* added = nullptr;
    const std::string refusal =
        parent ? ServerLevelRefusal(services(), CategoryAdded(item), parent->Level() + 1) : std::string();
    if (!refusal.empty()) {
        ShowRefusal(refusal);
    } else if (parent) {
        switch (item) {
            case AddDevice: added = AddProtocolDeviceNode(document_.Tree, parent, services()); break;
            case AddSubdevice:
            case AddSecondSubdevice: added = AddProtocolSubDeviceNode(document_.Tree, parent); break;
            case AddGroup: added = AddProtocolGroupNode(document_.Tree, parent); break;
            case AddDynTag: added = AddProtocolDynamicTagNode(document_.Tree, parent); break;
            case AddTag: added = AddProtocolTagNode(document_.Tree, parent); break;
            default: break;
        }
    }
    if (added) {
        RecordUndo();
        // Shown open, so the groups a device comes with can be reached at once.
        document_.Tree.Tree.SetExpanded(added, true);
        RefreshNodeImages(document_.Tree);
        SelectAsCurrent(added);
        ShowNodeProperties(added);
    } else {
        RefreshNodeImages(document_.Tree);
    }
    return added;
}

void DriverConstructor::AddTagButton() { AddObject(currentCategory_ == CategoryDynamicGroup ? AddDynTag : AddTag); }

void DriverConstructor::StepUndo(bool redo) {
    const SAVE_STATE_DC* snapshot = redo ? document_.Undo.StepRedoProtocol() : document_.Undo.StepUndoProtocol();
    if (!snapshot) return;
    ResetTreeToMain(document_.Tree);
    BuildTreeFromSnapshot(document_.Tree, snapshot->FocusIndex, snapshot->PackedTree);
    topNodesDisabled_ = true;
    TreeNode* current = document_.Tree.CurrentNode ? document_.Tree.CurrentNode : document_.Tree.Tree.GetFirst();
    SelectAsCurrent(current);
    RefreshNodeImages(document_.Tree);
    for (TreeNode* n = document_.Tree.Tree.GetFirst(); n; n = document_.Tree.Tree.GetNext(n))
        document_.Tree.Tree.SetExpanded(n, true);
    ShowNodeProperties(current);
}

void DriverConstructor::KeyDown(TreeKey key, bool control) {
    config::ObjectTree& tree = document_.Tree.Tree;
    TreeNode* current = document_.Tree.CurrentNode;
    const bool digit3 = key == TreeKey::Digit3;
    if (!(digit3 && control) && !(digit3 && !control)) armed_ = false;
    switch (key) {
        case TreeKey::Delete:
            if (!control && currentCategory_ != CategoryDynamicGroup && currentCategory_ != CategoryStaticGroup &&
                currentCategory_ != CategoryMain && currentCategory_ != CategoryProtocol)
                ClipboardCommand(ClipDelete);
            return;
        case TreeKey::Up:
        case TreeKey::Down: {
            if (!control) {
                (key == TreeKey::Up ? upFlag_ : downFlag_) = true;
                return;
            }
            TreeNode* focused = tree.FocusedNode();
            if (!current || !focused) return;
            const std::string category = NodeCategory(current);
            bool sameKind = false;
            for (TreeNode* s = key == TreeKey::Up ? current->PrevSibling() : current->NextSibling(); s;
                 s = key == TreeKey::Up ? s->PrevSibling() : s->NextSibling())
                if (NodeCategory(s) == category) sameKind = true;
            if (!sameKind) return;
            if (key == TreeKey::Up) {
                if (TreeNode* previous = focused->PrevSibling()) tree.MoveBefore(focused, previous);
            } else if (TreeNode* next = focused->NextSibling()) {
                tree.MoveAfter(focused, next);
            }
            return;
        }
        case TreeKey::E:
        case TreeKey::R:
            if (control) tree.SetFocusedNode(tree.GetFirst());
            return;
        case TreeKey::Digit3:
            if (control) {
                armed_ = true;
            } else if (armed_) {
                armed_ = false;
                SaveToServerWorkFolder();
            }
            return;
        default: return;
    }
}

}  // namespace qrv::drivercraft
