#include "app/DriverConstructor.h"

#include <filesystem>
#include <system_error>

#include "drivers/TextFold.h"
#include "package/TreeSnapshot.h"
#include "model/NewProtocolTree.h"
#include "model/NodeIdentifiers.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"
#include "model/TemplateValues.h"
#include "package/NodeJson.h"
#include "package/ProtocolPackage.h"
#include "package/TemplatePackage.h"
#include "package/TranslationFile.h"
#include "properties/PropertyJson.h"
#include "tree/NodeDuplication.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft {
namespace {

constexpr int kUndoPlaces = 256;

// Replaces the value of the key in place, or appends the line; an empty value stays a line.
void WriteKey(TPropertyList& list, std::string_view key, std::string_view value) {
    const std::string line = std::string(key) + "=" + std::string(value);
    const int index = list.IndexOfName(key);
    if (index >= 0) list.SetLine(size_t(index), line);
    else list.AddLine(line);
}

// The key's line removed and appended again with the value.
void MoveKeyToEnd(TPropertyList& list, std::string_view key, std::string_view value) {
    std::vector<std::string> lines;
    bool removed = false;
    for (const std::string& line : list.Lines()) {
        if (!removed && TPropertyList::NameOf(line) == key) {
            removed = true;
            continue;
        }
        lines.push_back(line);
    }
    lines.push_back(std::string(key) + "=" + std::string(value));
    list = TPropertyList(std::move(lines));
}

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

std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && uint8_t(text[begin]) <= ' ') ++begin;
    while (end > begin && uint8_t(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

const char* DuplicateIdMessage(const std::string& category) {
    if (category == CategoryDevice) return "Такой идентификатор устройства уже есть";
    if (category == CategorySubDevice) return "Такой идентификатор подустройства уже есть";
    if (category == CategoryGroup) return "Такой идентификатор группы уже есть";
    return "Такой идентификатор тега уже есть";
}

bool IdentifierTaken(TreeNode* node, const std::string& category, const std::string& id) {
    if (category == CategoryDevice) return DeviceIdExists(node, id);
    if (category == CategorySubDevice) return SubDeviceIdExists(node, id);
    if (category == CategoryGroup) return GroupIdExists(node, id);
    return TagIdExists(node->Parent(), node, id);
}

std::string BoolText(uint8_t value) { return value ? "true" : "false"; }

// Renumbers the identifier under `key` from its trailing number until `taken` no longer holds.
template <typename Taken>
std::string NumberedFree(const std::string& id, Taken taken) {
    if (!taken(id)) return id;
    const std::string stem = StripTrailingNumber(id);
    int number = GetTrailingNumber(id);
    std::string candidate;
    do candidate = stem + std::to_string(number++);
    while (taken(candidate));
    return candidate;
}

}  // namespace

std::string IdentifierKey(const std::string& category) {
    if (category == CategoryDevice) return "DeviceID";
    if (category == CategorySubDevice) return "SubDeviceID";
    if (category == CategoryGroup) return "GroupID";
    if (category == CategoryTag) return "TagID";
    return {};
}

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
}

void DriverConstructor::FormClose() {
    document_.Undo.FreeProtocolUndo();
    ClearProtocolTree(document_.Tree);
    ClearNodeClipboard();
    nodeview_.FreeNodeView();
    reopen_.Write(ReopenFilePath());
}

void DriverConstructor::SelectAsCurrent(TreeNode* node) {
    document_.Tree.Tree.SetFocusedNode(node);
    document_.Tree.CurrentNode = node;
    currentCategory_ = NodeCategory(node);
}

ContextMenuState DriverConstructor::MouseDown(TreeNode* node, bool rightButton) {
    ContextMenuState menu;
    if (!node) return menu;
    if (view_.CancelEnabled) Cancel();
    view_.ApplyEnabled = view_.CancelEnabled = false;
    SelectAsCurrent(node);
    ShowNodeProperties(node);
    document_.Undo.UpdateProtocolUndoFocus(document_.Tree);
    if (!rightButton) {
        UpdatePasteMenu();
        return menu;
    }
    const std::string& category = currentCategory_;
    if (category == CategoryTag) {
        menu.Copy = menu.CopyMany = menu.Cut = menu.CutMany = menu.Duplicate = menu.Delete = menu.DeleteMany = true;
    } else if (category == CategoryDevice) {
        menu.Copy = menu.Cut = menu.Delete = menu.GroupOperation = true;
    } else if (category == CategorySubDevice) {
        menu.AddSecondSubdevice = !IsCategory(node->Parent(), CategorySubDevice);
        menu.Delete = menu.Copy = menu.Cut = menu.GroupOperation = true;
    } else if (category == CategoryGroup) {
        menu.AddGroup = menu.Copy = menu.Cut = menu.Delete = menu.GroupOperation = true;
    }
    PopupMenu(menu);
    return menu;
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

bool DriverConstructor::ApplyChecks(TreeNode* node, TPropertyList& list, const std::string& category) {
    TreeNode* parent = node->Parent();
    const auto nameFree = [&](const std::string& name) { return NameInTreeIsFree(parent, node, name); };
    const auto writeCommon = [&](const std::string& name, const std::string& comment) {
        WriteKey(list, "NameInTree", name);
        WriteKey(list, "Name", name);
        WriteKey(list, "Help", comment);
    };
    if (category == CategoryProtocol) {
        writeCommon(edits_.Name, edits_.Comment);
        WriteKey(list, "Author", edits_.Author);
        nodeSetText_ = std::to_string(edits_.NodeKinds);
        return true;
    }
    if (category == CategoryDevice) {
        if (!nameFree(edits_.Name)) return Message("Такое имя устройства уже есть"), false;
        if (edits_.DeviceId.empty()) return Message("Идентификатор устройства должен быть определен"), false;
        if (DeviceIdExists(node, edits_.DeviceId)) return Message("Такой идентификатор устройства уже есть"), false;
        writeCommon(edits_.Name, edits_.Comment);
        WriteKey(list, "DeviceID", edits_.DeviceId);
        WriteKey(list, "NoEnableInRuntime", pageState_.EditorOnly ? "true" : "false");
        return true;
    }
    if (category == CategorySubDevice) {
        if (!nameFree(edits_.Name)) return Message("Такое имя подустройства уже есть"), false;
        const std::string id = Trimmed(edits_.SubDeviceId);
        if (id.empty()) return Message("Идентификатор подустройства должен быть определен"), false;
        if (SubDeviceIdExists(node, id)) return Message("Такой идентификатор подустройства уже есть"), false;
        writeCommon(edits_.Name, edits_.Comment);
        WriteKey(list, "SubDeviceID", id);
        WriteKey(list, "EditType", std::to_string(edits_.EditType));
        WriteKey(list, "enMany", std::to_string(edits_.Many));
        return true;
    }
    if (category == CategoryGroup) {
        if (!nameFree(edits_.Name)) return Message("Такое имя группы уже есть"), false;
        const std::string id = Trimmed(edits_.GroupId);
        if (!id.empty() && GroupIdExists(node, id)) return Message("Такой идентификатор группы уже есть"), false;
        writeCommon(edits_.Name, edits_.Comment);
        WriteKey(list, "GroupID", id);
        WriteKey(list, "EditType", std::to_string(edits_.EditType));
        WriteKey(list, "enMany", std::to_string(edits_.Many));
        return true;
    }
    if (category == CategoryTag || category == CategoryDynamicTag) {
        const TagPageValues& tag = edits_.Tag;
        if (!nameFree(tag.Name)) return Message("Такое имя тега уже есть"), false;
        if (!tag.TagId.empty()) {
            bool taken = TagIdExists(parent, node, tag.TagId);
            if (!taken && category == CategoryDynamicTag) {
                TreeNode* statics = parent ? parent->NextSibling() : nullptr;
                if (statics && statics->ChildCount() > 0) taken = TagIdExists(statics, node, tag.TagId);
            }
            if (!taken && category == CategoryTag) {
                TreeNode* dynamics = FindDeviceDynamicGroup(node);
                if (dynamics && dynamics->ChildCount() > 0) taken = TagIdExists(dynamics, node, tag.TagId);
            }
            if (taken) return Message("Такой идентификатор тега уже есть"), false;
        }
        writeCommon(tag.Name, tag.Comment);
        WriteKey(list, "TagID", tag.TagId);
        WriteKey(list, "DataType", std::to_string(tag.DataType));
        WriteKey(list, "Access", std::to_string(tag.Access));
        WriteKey(list, "EditType", std::to_string(tag.EditType));
        WriteKey(list, "HDAEnable", BoolText(tag.HdaEnabled));
        WriteKey(list, "HDAMode", BoolText(tag.HdaMode));
        WriteKey(list, "HDATypeRecord", BoolText(tag.HdaType));
        WriteKey(list, "HDACountRecord", std::to_string(tag.HdaCount));
        if (category == CategoryDynamicTag) {
            const std::string templateText = list.Value("Template");
            if (!templateText.empty()) {
                const std::string renamed = RenameTemplate(templateText, tag.Name);
                if (!renamed.empty()) WriteKey(list, "Template", renamed);
            }
        }
        return true;
    }
    return true;
}

void DriverConstructor::Apply() {
    view_.ApplyEnabled = view_.CancelEnabled = false;
    TreeNode* node = document_.Tree.CurrentNode;
    if (!node) return;
    if (!ApplyChecks(node, node->Properties(), NodeCategory(node))) {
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
    if (parent) {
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

void DriverConstructor::PopupMenu(ContextMenuState& menu) {
    menu.AddDevice = menu.AddSubdevice = menu.AddGroup = menu.AddDynTag = menu.AddTag = false;
    menu.SetIdent = menu.SetIdentAllLevel = false;
    menu.IdentItems.clear();
    menu.LevelItems.clear();
    TreeNode* node = document_.Tree.Tree.FocusedNode();
    menu.IdentNode = node;
    if (!node || IsNodeDisabled(node)) {
        menu.Paste = pasteVisible_;
        return;
    }
    const std::string category = NodeCategory(node);
    const auto buildIdent = [&] {
        menu.IdentItems.push_back(NodeNameInTree(node));
        for (const TreeNode* n = node; n && NodeCategory(n) != CategoryDevice;) {
            n = n->Parent();
            if (n && IsAnyCategory(n, {CategoryGroup, CategorySubDevice, CategoryDevice}) &&
                NodeCategory(n) != "")
                menu.IdentItems.push_back(NodeNameInTree(n) + "." + menu.IdentItems.back());
        }
        menu.IdentItems.push_back("-");
        menu.IdentItems.push_back(Tr("Ручной ввод"));
    };
    const auto buildLevel = [&] {
        menu.LevelItems.push_back(" ");
        for (const TreeNode* n = node; n && NodeCategory(n) != CategoryDevice;) {
            n = n->Parent();
            if (n && IsAnyCategory(n, {CategoryGroup, CategorySubDevice, CategoryDevice}))
                menu.LevelItems.push_back(NodeNameInTree(n) + "." + menu.LevelItems.back());
        }
    };
    if (category == CategoryProtocol) {
        menu.AddDevice = true;
    } else if (category == CategoryDevice) {
        menu.SetIdent = true;
        buildIdent();
    } else if (category == CategorySubDevice || category == CategoryGroup) {
        menu.AddTag = menu.AddGroup = menu.SetIdent = true;
        buildIdent();
    } else if (category == CategoryDynamicGroup) {
        menu.AddDynTag = true;
    } else if (category == CategoryStaticGroup) {
        menu.AddTag = menu.AddGroup = true;
        if (!IsCategory(node->Parent(), CategorySubDevice)) {
            menu.AddSubdevice = true;
            view_.AddSubDeviceVisible = view_.AddSubDeviceEnabled = true;
        }
    } else if (category == CategoryDynamicTag) {
        menu.Delete = menu.Copy = menu.Duplicate = true;
    } else if (category == CategoryTag) {
        menu.SetIdent = menu.SetIdentAllLevel = true;
        buildIdent();
        buildLevel();
    }
    UpdatePasteMenu();
    menu.Paste = pasteVisible_;
}

bool DriverConstructor::StoreIdentifierChecked(TreeNode* node, const std::string& value, bool showMessage) {
    const std::string category = NodeCategory(node);
    const std::string key = IdentifierKey(category);
    if (IdentifierTaken(node, category, value)) {
        if (showMessage) Message(DuplicateIdMessage(category));
        return false;
    }
    MoveKeyToEnd(node->Properties(), key, value);
    return true;
}

void DriverConstructor::SetIdentItem(TreeNode* node, const std::string& caption) {
    if (!node) return;
    const std::string key = IdentifierKey(NodeCategory(node));
    if (key.empty() || node->Properties().Value(key) == caption) return;
    if (!StoreIdentifierChecked(node, caption, true)) return;
    ShowNodeProperties(node);
    document_.Undo.UpdateProtocolUndoFocus(document_.Tree);
}

void DriverConstructor::SetIdentManual(TreeNode* node) {
    if (!node || !dialogs_) return;
    const std::string category = NodeCategory(node);
    const std::string key = IdentifierKey(category);
    const std::string current = node->Properties().Value(key);
    std::string text = current;
    for (;;) {
        if (!dialogs_->InputQuery(Tr("Ввод ID"), ">", text)) text = current;
        const std::string answer = Trimmed(text);
        if (answer == current || key.empty()) return;
        if (StoreIdentifierChecked(node, answer, true)) break;
        text = answer;
    }
    ShowNodeProperties(node);
    document_.Undo.UpdateProtocolUndoFocus(document_.Tree);
}

void DriverConstructor::SetIdentAllLevel(TreeNode* node, const std::string& caption) {
    if (!node) return;
    const std::string prefix = Trimmed(caption);
    TreeNode* parent = node->Parent();
    bool stored = false;
    for (size_t i = 0; parent && i < parent->ChildCount(); ++i) {
        TreeNode* child = parent->Child(i);
        const std::string key = IdentifierKey(NodeCategory(child));
        if (key.empty()) continue;
        const std::string id = prefix + NodeNameInTree(child);
        if (child->Properties().Value(key) == id) continue;
        if (StoreIdentifierChecked(child, id, false)) stored = true;
    }
    if (stored) document_.Undo.UpdateProtocolUndoFocus(document_.Tree);
    ShowNodeProperties(node);
}

void DriverConstructor::ClearNodeClipboard() {
    copiedNodeList_.clear();
    copiedNodeJson_.reset();
}

void DriverConstructor::UpdatePasteMenu() {
    const std::string target = NodeCategory(document_.Tree.Tree.FocusedNode());
    const std::string& copied = copiedCategory_;
    bool offered = false;
    if (copied == CategoryTag)
        offered = target == CategoryGroup || target == CategorySubDevice || target == CategoryStaticGroup;
    else if (copied == CategoryGroup)
        offered = target == CategorySubDevice || target == CategoryStaticGroup || target == CategoryGroup;
    else if (copied == CategoryDevice)
        offered = target == CategoryProtocol;
    else if (copied == CategoryDynamicTag)
        offered = target == CategoryDynamicGroup;
    else if (copied == CategorySubDevice)
        offered = target == CategoryStaticGroup ||
                  (target == CategorySubDevice &&
                   !IsCategory(document_.Tree.Tree.FocusedNode()->Parent(), CategorySubDevice));
    pasteVisible_ = offered && (copiedNodeJson_ || !copiedNodeList_.empty());
}

void DriverConstructor::PasteCopiedNode() {
    TreeNode* target = document_.Tree.CurrentNode;
    if (!target || !copiedNodeJson_) return;
    const cJSON* category = cJSON_GetObjectItemCaseSensitive(copiedNodeJson_.get(), "Category");
    const std::string kind = cJSON_IsString(category) ? category->valuestring : "";
    const auto trailingRunStart = [&](std::initializer_list<std::string_view> kinds) -> TreeNode* {
        TreeNode* first = nullptr;
        for (TreeNode* child = target->LastChild(); child && IsAnyCategory(child, kinds); child = child->PrevSibling())
            first = child;
        return first;
    };
    document_.Tree.PasteInsertBeforeNode = nullptr;
    if (kind == CategoryGroup) document_.Tree.PasteInsertBeforeNode = trailingRunStart({CategoryTag});
    else if (kind == CategorySubDevice)
        document_.Tree.PasteInsertBeforeNode = trailingRunStart({CategoryTag, CategoryGroup});
    TreeNode* made = PasteProtocolNodes(document_.Tree, target, copiedNodeJson_.get());
    document_.Tree.PasteInsertBeforeNode = nullptr;
    if (made) {
        const std::string madeKind = NodeCategory(made);
        TPropertyList& list = made->Properties();
        if (madeKind == CategorySubDevice) {
            if (const std::string id = list.Value("SubDeviceID"); !id.empty())
                WriteKey(list, "SubDeviceID",
                         NumberedFree(id, [&](const std::string& c) { return SubDeviceIdExists(made, c); }));
        } else if (madeKind == CategoryDevice) {
            if (const std::string id = list.Value("DeviceID"); !id.empty())
                WriteKey(list, "DeviceID",
                         NumberedFree(id, [&](const std::string& c) { return DeviceIdExists(made, c); }));
        } else {
            if (const std::string id = list.Value("TagID"); !id.empty())
                SetNodeTagId(made, NumberedFree(id, [&](const std::string& c) { return TagIdExists(target, made, c); }));
            if (const std::string id = list.Value("GroupID"); !id.empty())
                SetNodeGroupId(made, NumberedFree(id, [&](const std::string& c) { return GroupIdExists(made, c); }));
        }
    }
    ShowNodeProperties(target);
    SelectAsCurrent(target);
    RefreshNodeImages(document_.Tree);
}

void DriverConstructor::DeleteNodeAndSelect(TreeNode* node) {
    if (!node) return;
    TreeNode* next = DeleteProtocolNode(document_.Tree, node);
    if (!next) return;
    document_.Tree.Tree.BeginUpdate();
    SelectAsCurrent(next);
    ShowNodeProperties(next);
    document_.Tree.Tree.EndUpdate();
}

void DriverConstructor::ClipboardCommand(int item) {
    TreeNode* current = document_.Tree.CurrentNode;
    const auto copyCurrent = [&] {
        ClearNodeClipboard();
        copiedNodeJson_ = BuildProtocolNodeJson(current);
        copiedCategory_ = NodeCategory(current);
    };
    const auto several = [&](NodesOperation operation) -> std::vector<TreeNode*> {
        TreeNode* focused = document_.Tree.Tree.FocusedNode();
        if (!dialogs_ || !focused || !focused->Parent()) return {};
        return dialogs_->ShowNodesOperationDialog(document_.Tree, focused->Parent(), operation);
    };
    switch (item) {
        case ClipCopy:
            if (!current) return;
            copyCurrent();
            UpdatePasteMenu();
            return;
        case ClipPaste:
            if (!copiedNodeList_.empty()) {
                for (config::JsonPtr& object : copiedNodeList_) {
                    copiedNodeJson_.reset(object.release());
                    PasteCopiedNode();
                    object.reset(copiedNodeJson_.release());
                }
            } else {
                PasteCopiedNode();
            }
            RecordUndo();
            return;
        case ClipDelete:
            if (!current) return;
            DeleteNodeAndSelect(current);
            RecordUndo();
            return;
        case ClipDuplicate: {
            TreeNode* made = DuplicateProtocolNode(document_.Tree, current, [this] {
                return dialogs_ ? dialogs_->AskDuplicateCount() : 0;
            });
            if (!made) return;
            document_.Tree.Tree.BeginUpdate();
            ShowNodeProperties(made);
            SelectAsCurrent(made);
            document_.Tree.Tree.EndUpdate();
            RefreshNodeImages(document_.Tree);
            RecordUndo();
            return;
        }
        case ClipCut:
            if (!current) return;
            copyCurrent();
            DeleteNodeAndSelect(current);
            RecordUndo();
            UpdatePasteMenu();
            return;
        case ClipCopyMany:
        case ClipCutMany:
        case ClipDeleteMany: {
            if (item != ClipDeleteMany) ClearNodeClipboard();
            const NodesOperation operation =
                item == ClipCopyMany ? NodesCopy : item == ClipCutMany ? NodesCut : NodesDelete;
            const std::vector<TreeNode*> ticked = several(operation);
            if (ticked.empty()) return;
            if (item != ClipDeleteMany) {
                for (TreeNode* node : ticked) copiedNodeList_.push_back(BuildProtocolNodeJson(node));
                copiedNodeJson_.reset();
                copiedCategory_ = NodeCategory(document_.Tree.CurrentNode);
                if (item == ClipCopyMany) return;
            }
            for (TreeNode* node : ticked) DeleteNodeAndSelect(node);
            RecordUndo();
            return;
        }
        default: return;
    }
}

void DriverConstructor::GroupOperationTags() {
    TreeNode* node = document_.Tree.CurrentNode;
    if (!node || !dialogs_) return;
    if (dialogs_->ShowCopyGroupDialog(document_.Tree, node, 0)) {
        // The single copied node may hold what the dialog changed; it goes.
        copiedNodeJson_.reset();
        UpdatePasteMenu();
        // The dialog wrote its results past the ring; one step keeps them undoable.
        RecordUndo();
        RefreshNodeImages(document_.Tree);
        ShowNodeProperties(document_.Tree.CurrentNode);
    }
}

void DriverConstructor::ResetForNewTree() {
    document_.ConnectionDefaults.ResetConnectionDefaults();
    copiedCategory_.clear();
    ClearNodeClipboard();
    pasteVisible_ = false;
    topNodesDisabled_ = false;
}

void DriverConstructor::NewProtocol() {
    nodeSetText_ = "1";
    ResetForNewTree();
    ClearProtocolTree(document_.Tree);
    BuildNewProtocolTree(document_.Tree, services());
    ResetDescriptionPages(document_.Pages);
    document_.Undo.InitProtocolUndo(kUndoPlaces);
    RefreshNodeImages(document_.Tree);
    RecordUndo();
    TreeNode* focused = document_.Tree.Tree.FocusedNode();
    SelectAsCurrent(focused);
    ShowNodeProperties(focused);
}

void DriverConstructor::OpenProtocol() {
    if (!dialogs_) return;
    const std::string path = dialogs_->ChooseProtocolFile(folders_.DataDir + "/SERVERPLUGINS/TEMPLATES_PCF");
    if (!path.empty()) OpenProtocolFile(path);
}

void DriverConstructor::OpenProtocolFile(const std::string& path) {
    if (!FileExists(path)) return;
    ResetForNewTree();
    bool loaded = false;
    try {
        document_.Undo.InitProtocolUndo(kUndoPlaces);
        reopen_.AddToReopenList(path);
        ResetDescriptionPages(document_.Pages);
        document_.Pages[NodeSetText] = {nodeSetText_};
        loaded = LoadProtocolFile(document_, path);
        if (loaded) {
            const PageLines& nodeSet = document_.Pages[NodeSetText];
            nodeSetText_ = nodeSet.empty() ? std::string() : nodeSet.front();
            RefreshNodeImages(document_.Tree);
            RecordUndo();
            TreeNode* protocol = ProtocolNode();
            SelectAsCurrent(protocol);
            ShowNodeProperties(protocol);
            for (TreeNode* n = document_.Tree.Tree.GetFirst(); n; n = document_.Tree.Tree.GetNext(n))
                document_.Tree.Tree.SetExpanded(n, true);
        }
    } catch (...) {
        loaded = false;
    }
    if (!loaded) NewProtocol();
    Timer1Tick();
}

void DriverConstructor::ReopenItemChosen(size_t index) {
    if (index >= ReopenList::kItems) return;
    const std::string path = reopen_.PathOf(index);
    if (FileExists(path)) OpenProtocolFile(path);
}

bool DriverConstructor::PackageName(std::string& name) const {
    const TPropertyList* protocol = nullptr;
    for (const ProtocolNodeRecord* record : document_.Tree.Records)
        if (record->PropertyList.Value("Category") == CategoryProtocol) {
            protocol = &record->PropertyList;
            break;
        }
    if (!protocol) return false;
    name = protocol->Value("Name");
    bool usable = !name.empty();
    for (const char c : name)
        if (c == '/' || c == '\\' || c == '.' || uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) usable = false;
    if (!usable) services().ShowProgramMessage(Tr("Недопустимое имя протокола: ") + "<<" + name + ">>");
    return usable;
}

void DriverConstructor::PreparePagesForSave() {
    document_.Pages[NodeSetText] = {nodeSetText_};
    TreeNode* protocol = ProtocolNode();
    document_.Pages[ShortDescriptionText] = {protocol ? protocol->Properties().Value("Help") : std::string()};
}

void DriverConstructor::SaveProtocol() {
    view_.SaveEnabled = false;
    std::string name;
    if (PackageName(name)) {
        const std::string folder = folders_.DataDir + "/SERVERPLUGINS/TEMPLATES_PCF/";
        const std::string lower = drivers::ToLowerText(name);
        PreparePagesForSave();
        if (SaveProtocolFile(document_, folder + "qrvplugin-" + lower + ".pcf")) {
            document_.Undo.InitProtocolUndo(kUndoPlaces);
            RecordUndo();
            const std::string templates = folder + "qrvplugin-" + name + ".tim";
            std::error_code ignored;
            std::filesystem::remove(templates, ignored);
            SaveDynamicTagTemplates(document_, templates);
            // Where the server looks for the package's language file.
            SaveTranslationFile(document_.Tree, folders_.DataDir + "/SERVERPLUGINS/INPOUT/qrvplugin-" + lower + "-" +
                                                    services().Language() + ".loc");
        }
    }
    Timer1Tick();
    view_.SaveEnabled = true;
}

void DriverConstructor::SaveIntoWorkFolder(const std::string& folder, const char* question, bool deleteTemplates) {
    view_.SaveAsEnabled = false;
    std::string name;
    if (services().ConfirmMessage(Tr(question)) && PackageName(name)) {
        PreparePagesForSave();
        if (SaveProtocolFile(document_, folder + "qrvplugin-" + name + ".pcf")) {
            document_.Undo.InitProtocolUndo(kUndoPlaces);
            RecordUndo();
            const std::string templates = folder + "qrvplugin-" + name + ".tim";
            if (deleteTemplates) {
                std::error_code ignored;
                std::filesystem::remove(templates, ignored);
            }
            SaveDynamicTagTemplates(document_, templates);
        }
    }
    Timer1Tick();
    view_.SaveAsEnabled = true;
}

void DriverConstructor::SaveProtocolToWorkFolder() {
    SaveIntoWorkFolder(folders_.DataDir + "/SERVERPLUGINS/INPOUT/", "Сохранение в рабочую папку. Вы уверены?", false);
}

void DriverConstructor::SaveToServerWorkFolder() {
    SaveIntoWorkFolder(folders_.ServerDataDir + "/SERVERPLUGINS/INPOUT/",
                       "Сохранение в рабочую папку OPC сервера. Вы уверены?", true);
}

void DriverConstructor::EditTemplateImport() {
    TreeNode* tag = document_.Tree.CurrentNode;
    if (!tag || !dialogs_ || NodeCategory(tag) != CategoryDynamicTag) return;
    TPropertyList& list = tag->Properties();
    DK::XML_N properties("properties");
    DK::XML_N deviceProperties("devproperties");
    if (templateDevice_) {
        const std::string text = templateDevice_->Properties().Value("Properties");
        if (!text.empty()) AddDevicePropertyNodes(services(), text, deviceProperties);
    }
    for (const PropertyRow& row : rows_.Rows) {
        DK::XML_N* prop = properties.AddChild("prop");
        prop->SetAttribute("name", row.Caption);
        prop->SetAttribute("value", row.At(ColumnValue));
        prop->SetAttribute("comment", row.At(ColumnComment));
    }
    std::string templateText = list.Value("Template");
    std::string useTemplate = list.Value("UseTemplate");
    const bool create = templateText.empty();
    if (dialogs_->RunTemplateDialog(create, list.Value("NameInTree"), templateText, useTemplate, properties,
                                    deviceProperties)) {
        WriteKey(list, "UseTemplate", useTemplate);
        WriteKey(list, "Template", templateText);
    }
}

void DriverConstructor::EditPage(PackageTextIndex page) {
    if (dialogs_) dialogs_->EditHtmlText(document_.Pages[page]);
}

void DriverConstructor::GenerateCode() {
    if (rows_.Rows.empty() || !viewer_) return;
    GeneratePropertyCode(rows_, document_.Tree.CurrentNode, services(), *viewer_);
}

}  // namespace qrv::drivercraft
