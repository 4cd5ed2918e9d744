// What other parts of the program ask of the main window: services, the
// tree's place, the run-time banner, the archive option of plug-in devices
// and the refresh after undo.
#include "app/core/MainWindowController.h"
#include "config/JsonDocument.h"
#include "config/PluginPropertyDefs.h"
#include "config/TreeAccess.h"
#include "win/TextCodec.h"

namespace qrv::app {

// The window ends at the width it had. The detour over one extra pixel gives the view two real
// size changes, 800 to 801 to 800, where setting 800 on a window of 800 would change nothing.
void TMainWindowController::NudgeMainFormWidth() {
    const int width = Ports.View->Width();
    Ports.View->SetWidth(width + 1);
    Ports.View->SetWidth(width);
}

void TMainWindowController::SetPropertyTreeFont(const config::FontSetting& font) {
    Settings.Fonts.Propertys = font;
    Ports.View->ApplyPropertyGridFont(font);
}

// Gives the node itself at level 2 and its ancestor at that level when it lies deeper: a node at
// level 4 climbs two parents. Null input and nodes at level 0 or 1 give null, so callers must test
// the result.
config::TreeNode* TMainWindowController::FindLevel2Ancestor(config::TreeNode* node) {
    if (!node) return nullptr;
    int level = node->Level();
    if (level < 2) return nullptr;
    for (; level > 2; --level) node = node->Parent();
    return node;
}

// Looks at direct children of the selected device only; a sub-device nested deeper is not counted.
// With no device selected the answer is 0, the same as for a device without sub-devices.
int TMainWindowController::CountDeviceSubDevices() const {
    const config::TreeNode* device = FindSelectedDevice();
    if (!device) return 0;
    int count = 0;
    for (const config::TreeNode* child = device->FirstChild(); child; child = child->NextSibling())
        if (child->Properties().Value("Category") == "SubDevice") ++count;
    return count;
}

bool TMainWindowController::DeviceHasSubDevice(const std::string& name) const {
    const config::TreeNode* device = FindSelectedDevice();
    if (!device) return false;
    for (const config::TreeNode* child = device->FirstChild(); child; child = child->NextSibling())
        if (child->Properties().Value("Category") == "SubDevice" && child->Properties().Value("NameSubDevice") == name)
            return true;
    return false;
}

void TMainWindowController::MoveTreeToRunTimeView() {
    Ports.View->PlaceMainTree(true);
    TreeInRunTimeView = true;
    TreeHandlers = RunTimeTreeHandlers;
    // Must come after the copy above, which would bring back any Expanded handler the run-time set
    // holds. With it empty, MainTreeExpanded does nothing while the tree is in the run-time view.
    TreeHandlers.Expanded = nullptr;
}

void TMainWindowController::MoveTreeToDesignView() {
    Ports.View->PlaceMainTree(false);
    TreeInRunTimeView = false;
    BindDesignTreeHandlers();
    // Enabled whatever state the run-time view left it in, so the tree can be used for editing
    // again.
    Ports.View->SetMainTreeEnabled(true);
}

// The three lambdas capture this, so they must not be called once the controller is gone. Setting
// all three also replaces the Expanded handler that MoveTreeToRunTimeView cleared.
void TMainWindowController::BindDesignTreeHandlers() {
    TreeHandlers.MouseDown = [this](bool right, config::TreeNode* node) { DesignTreeMouseDown(right, node); };
    TreeHandlers.Change = [this](config::TreeNode* node) { DesignTreeChange(node); };
    TreeHandlers.Expanded = [this](config::TreeNode* node, bool expanded) { DesignTreeExpanded(node, expanded); };
}

void TMainWindowController::MainTreeMouseDown(bool rightButton, config::TreeNode* node) {
    if (TreeHandlers.MouseDown) TreeHandlers.MouseDown(rightButton, node);
}

void TMainWindowController::MainTreeSelectionMoved(config::TreeNode* node) {
    if (!node || Config.MainTree.FocusedNode() == node) return;
    // The focus moves before the handler runs, so the handler already finds the new node focused,
    // and a repeated report of the same node during its work stops at the test above.
    Config.MainTree.SetFocusedNode(node);
    if (TreeHandlers.Change) TreeHandlers.Change(node);
}

void TMainWindowController::MainTreeExpanded(config::TreeNode* node, bool expanded) {
    if (TreeHandlers.Expanded) TreeHandlers.Expanded(node, expanded);
}

void TMainWindowController::ShowRunTimeBanner() {
    if (RunTimeBannerShown) return;
    constexpr int fontSize = 20;
    // Characters, not bytes.
    const int length = int(win::Utf8ToUtf16(BannerText).size());
    const int width = length * fontSize;
    // Centres the panel on an assumed width of fontSize per character. Ten characters make it 200
    // wide, and in a list 800 wide it starts at 400 - 100 = 300. A text wider than the list gives
    // a negative left edge.
    const int left = Ports.View->RunTimeListWidth() / 2 - length * fontSize / 2;
    const int top = Ports.View->RunTimeListHeight() / 2 - 10;
    Ports.View->ShowBannerPanel(BannerText, fontSize, left, top, width, 2 * fontSize);
    // Set before messages are processed: a timer tick handled in there then finds the banner shown
    // and does not put up a second one.
    RunTimeBannerShown = true;
    ProcessAppMessages();
}

void TMainWindowController::HideRunTimeBanner() {
    if (!RunTimeBannerShown) return;
    Ports.View->HideBannerPanel();
    RunTimeBannerShown = false;
}

namespace {

constexpr std::string_view NeedReadArchive = "_needreadarchive_";

}  // namespace

// Only remembers the option; no tag is changed, unlike in ApplyNeedReadArchive. Any value except
// "false", an empty one included, counts as true.
void TMainWindowController::NoteNeedReadArchive(std::string_view name, std::string_view value) {
    if (name != NeedReadArchive) return;
    const config::TreeNode* device = FindSelectedDevice();
    if (!device || device->Properties().Value("Category") != "Device") return;
    ArchiveReadOption = value != "false";
}

// Remembers the option and then writes it to the tags below the selected device. Nothing happens
// for another property name or when the selected node's Category is not "Device".
void TMainWindowController::ApplyNeedReadArchive(std::string_view name, std::string_view value) {
    if (name != NeedReadArchive) return;
    config::TreeNode* device = FindSelectedDevice();
    if (!device || device->Properties().Value("Category") != "Device") return;
    Ports.View->SetBusyCursor(true);
    ArchiveReadOption = value != "false";
    ApplyArchiveReadToTags(Config.MainTree, device, ArchiveReadOption);
    Ports.View->SetBusyCursor(false);
}

// An empty text means that the name is not this property, which callers can tell apart from the
// answer "false".
std::string TMainWindowController::GetNeedReadArchiveText(std::string_view name) const {
    if (name != NeedReadArchive) return {};
    return ArchiveReadOption ? "true" : "false";
}

// Searches the "properties" object of the first member of the root, whatever that member is
// called. From {"A":{"properties":{"Historizing":{...}}}} it reads the definition of "Historizing"
// and returns its Inival. A missing name, a broken definition and unreadable JSON all give an
// empty text, which ApplyArchiveReadToTags takes as a reason to leave the tag alone.
std::string TMainWindowController::ReadPluginPropertyInival(const std::string& json, std::string_view name) {
    try {
        const config::JsonPtr root = config::ParseJson(json);
        const cJSON* first = root ? root->child : nullptr;
        const cJSON* properties = first ? cJSON_GetObjectItemCaseSensitive(first, "properties") : nullptr;
        if (!properties) return {};
        for (const cJSON* member = properties->child; member; member = member->next) {
            // cJSON leaves the name null for items of an array, so it is tested before the
            // comparison. Names must match exactly, case included.
            if (!member->string || name != member->string) continue;
            config::TPluginPropertyDef def;
            def.Name = member->string;
            config::TPluginPropertyBounds bounds;
            // A definition that does not read gives no value.
            if (!config::ReadPluginPropertyDef(member, def, bounds, [](std::string_view) {})) return {};
            return def.Inival;
        }
    } catch (...) {
        // Nothing readable: no value.
    }
    return {};
}

// Visits the node and its whole subtree, parents before children. Nodes of another Category are
// passed through unchanged, so tags inside groups and sub-devices are reached too.
void TMainWindowController::ApplyArchiveReadToTags(config::ObjectTree& tree, config::TreeNode* node, bool option) {
    if (!node) return;
    config::TPropertyList& list = node->Properties();
    if (list.Value("Category") == "Teg") {
        const std::string history = ReadPluginPropertyInival(list.Value("PluginProperties"), "Historizing");
        const std::string isHda = list.Value("IsHDA");
        const std::string automatic = list.Value("HDASaveAutomatic");
        // A tag missing one of the three values is skipped, and so is one with both IsHDA and
        // HDASaveAutomatic "true". The pairs written below, true/false and false/true, both pass
        // this test, so the option can be switched back and forth on the same tag.
        const bool set = !history.empty() && !isHda.empty() && !automatic.empty() && history == "true" &&
                         !(isHda == "true" && automatic == "true");
        if (set) {
            list.SetValue("IsHDA", option ? "true" : "false");
            // Written alike for both options: switching the option off does not bring back the
            // tag's earlier count or its earlier HDASaveIfChange.
            list.SetValue("HDACountRecords", "4080");
            list.SetValue("HDASaveAutomatic", option ? "false" : "true");
            list.SetValue("HDASaveIfChange", "false");
        }
    }
    for (config::TreeNode* child = node->FirstChild(); child; child = child->NextSibling())
        ApplyArchiveReadToTags(tree, child, option);
}

// While the edit lock is in force the element is not shown; FullCollapseTimer is started instead
// and its handler folds the tree once. Without the lock the node is shown straight away. A null
// node does not even repaint the ribbon.
void TMainWindowController::RefreshTreeAfterUndo(config::TreeNode* node) {
    if (!node) return;
    Ports.View->RepaintRibbon();
    if (EditLockInForce()) {
        FullCollapseTimer.SetEnabled(true);
        ProcessAppMessages();
        return;
    }
    ShowTreeNode(node);
}

}  // namespace qrv::app
