#pragma once
// What the main window's controller asks of its surroundings: the window
// itself, its property grid, the dialogs, the notice panel, the tray icon,
// the help viewer, the plug-in descriptions and the serving side. The
// toolkit window implements the first two; tests fake them all. Calls come
// from the window's thread unless a port says otherwise.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/FieldSet.h"
#include "config/ObjectTree.h"
#include "config/WindowSettings.h"
#include "app/core/InitProgress.h"
#include "config/widgets/PropertyGridCallbacks.h"
#include "core/CoreTypes.h"
#include "runtime/RunModeService.h"

struct cJSON;

namespace qrv::app {

enum class TPopupMenuKind { AllOperation, Server, CfgPsw, Hacking, TagList };

// The main window's left and top edge, its width and the top of its page
// area.
struct TWindowPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int PageTop = 0;
};

class IMainView {
public:
    virtual ~IMainView() = default;

    virtual void SetCaption(const std::string& text) = 0;
    // A control, tab, ribbon group, status panel or menu caption item found by
    // its name.
    virtual void SetControlCaption(const std::string& name, const std::string& text) = 0;
    virtual void SetControlVisible(const std::string& name, bool visible) = 0;
    virtual void SetColumnCaptions(const std::string& list, const std::vector<std::string>& captions) = 0;
    virtual void SetStatusText(int panel, const std::string& text) = 0;
    // The header line, sized to its text.
    virtual void SetHeaderText(const std::string& text) = 0;
    // The title of the property page.
    virtual void SetPropertyPageTitle(const std::string& text) = 0;
    // Width of a text in the window's font.
    virtual int TextWidth(const std::string& text) const = 0;

    // The fonts of server.cfg: the list views, tabs, status bar, header and
    // ribbon; the tree's and the grid's fonts separately.
    virtual void ApplyInterfaceFonts(const config::InterfaceFonts& fonts) = 0;
    virtual void ApplyTreeFont(const config::FontSetting& font) = 0;
    virtual void ApplyPropertyGridFont(const config::FontSetting& font) = 0;

    // The tree shows the node as its focused and selected one, its
    // ancestors expanded, without raising the tree's change.
    virtual void ShowTreeFocus(config::TreeNode* node) = 0;
    // Gives the focus to the property grid when it can take it, then to the
    // tree, which ends an open in-place edit of the grid.
    virtual void FocusBounce() = 0;
    virtual void CollapseTrees(bool alsoConfigTree) = 0;
    virtual void RepaintRibbon() = 0;
    virtual void PopupMenu(TPopupMenuKind menu) = 0;

    // The tag list holds that many rows now; their texts come on demand.
    virtual void TagListChanged(size_t count) = 0;
    virtual void SelectAllTagRows(bool selected) = 0;
    virtual bool PropertyPageActive() const = 0;
    virtual void ShowPropertyPage() = 0;

    virtual void SetBusyCursor(bool busy) = 0;
    // Lets pending window messages run once.
    virtual void ProcessAppMessages() = 0;
    // Runs the call on the window's thread later; may be called from any
    // thread.
    virtual void PostToWindowThread(std::function<void()> call) = 0;
    virtual void HideWindow() = 0;
    virtual void CentreOnScreen() = 0;
    virtual void SetTop(int top) = 0;
    virtual int ScreenHeight() const = 0;
    // Out of the minimised state, on top and back, so that the window comes
    // to the front.
    virtual void BringToFront() = 0;
    virtual TWindowPlacement Placement() const = 0;
    virtual TWindowHandle Handle() const = 0;

    // The ribbon with all its buttons.
    virtual void SetRibbonEnabled(bool enabled) = 0;
    // The whole window.
    virtual void SetWindowEnabled(bool enabled) = 0;
    virtual int Width() const = 0;
    virtual void SetWidth(int width) = 0;
    // MainTree's parent: the run-time tree control or the design page's left
    // panel.
    virtual void PlaceMainTree(bool inRunTimeView) = 0;
    virtual void SetMainTreeEnabled(bool enabled) = 0;
    virtual void SetPropertyGridEnabled(bool enabled) = 0;
    // The run-time tag list's client size.
    virtual int RunTimeListWidth() const = 0;
    virtual int RunTimeListHeight() const = 0;
    // The panel over the run-time tag list: Verdana, red on RGB 169, 211,
    // 198, at that place; repainted at once.
    virtual void ShowBannerPanel(const std::string& text, int fontSize, int left, int top, int width,
                                 int height) = 0;
    virtual void HideBannerPanel() = 0;
    // While a build on another thread reads and writes the elements' lists,
    // the tree and the tag table read none of them (they are not painted).
    virtual void SetDesignViewsFrozen(bool frozen) = 0;
};

// A file dialog of the window: its start folder, file name, one filter
// ("qxp files (*.qxp)") and the extension a name without one gets.
struct TFileDialogRequest {
    // The dialog's component name.
    std::string Name;
    std::string Folder;
    std::string FileName;
    std::string Filter;
    std::string DefaultExtension;
    // The window title; empty: the toolkit's own for opening or saving.
    std::string Title;
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The chosen path; empty when cancelled.
    virtual std::string SaveFileName(const TFileDialogRequest& request) = 0;
    virtual std::string OpenFileName(const TFileDialogRequest& request) = 0;
};

// The tag-loading progress window.
class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;
    // Shows the window modally over the main window and returns once it has
    // closed itself, a second after it saw the build stage 0.
    virtual void ShowInitProgress(const TInitProgressCounters& counters) = 0;
};

// The property grid of the window: its fields and its editors' callbacks.
struct TGridCallbacks {
    config::TOnGetScript EditScript;
    config::TOnGetBytes GetBytes;
    config::TOnChangePassword ChangePassword;
    config::TOnPassword Password;
    config::TOnCalcScale CalcScale;
    config::TOnGetFonts EditFonts;
    config::TOnGetString GetString;
};

class IPropertyGridView {
public:
    virtual ~IPropertyGridView() = default;
    virtual config::FieldSet& Fields() = 0;
    virtual void SetCallbacks(const TGridCallbacks& callbacks) = 0;
    virtual void SetChangePasswordFunction(config::TOnChangePassword callback) = 0;
};

// The dialogs that the grid's editors open. Each returns the new text, or
// the text it was given when cancelled.
class IMainDialogs {
public:
    virtual ~IMainDialogs() = default;
    virtual std::string EditProgramScript(const std::string& script) = 0;
    virtual std::string SetEditLockPassword(const std::string& text) = 0;
    virtual std::string EnterPasswordOrHex(const std::string& text) = 0;
    virtual std::string EnterPasswordTwice(const std::string& text) = 0;
    virtual std::string RunCalcScaleDialog(const std::string& scale) = 0;
    virtual std::string RunEditFontsDialog(const std::string& text) = 0;
    virtual std::string EditPropertyByUtility(const std::string& text, const std::string& param1,
                                              const std::string& param2, const std::string& param3,
                                              const std::string& param4) = 0;
};

// The dialogs the tree's editing commands open; the toolkit window gives
// them, tests record them.
class ITreeDialogs {
public:
    virtual ~ITreeDialogs() = default;
    // Asks the element's new name by its Category, checks it, stores it and
    // records the edit; false when cancelled or refused.
    virtual bool RenameTreeNode(const std::string& category, config::ObjectTree& tree, config::TreeNode* node) = 0;
    // Adds a group below the node (of the device); false when nothing was added.
    virtual bool AddGroupNode(config::ObjectTree& tree, config::TreeNode* node, config::TreeNode* device) = 0;
    // The tag's duplicates through the duplication dialog.
    virtual void DuplicateTagNode(config::ObjectTree& tree, config::TreeNode* tag) = 0;
    // The bulk settings dialog in its mode (0 to 6) for the node.
    virtual void ShowAddDelTegsFromWork(config::ObjectTree& tree, config::TreeNode* node, int mode) = 0;
    // The extended properties editor of the node.
    virtual void EditExtPropertys(config::ObjectTree& tree, config::TreeNode* node) = 0;
    // The copy-several dialog over the named siblings in its mode (1 copy,
    // 2 delete, 3 cut): the chosen nodes, empty when cancelled; copy and
    // cut also put the chosen elements into the clipboard.
    virtual std::vector<config::TreeNode*> ShowCopyMany(config::ObjectTree& tree,
                                                        const std::vector<std::pair<std::string, config::TreeNode*>>& names,
                                                        const std::vector<std::string>& comments, int mode) = 0;
    // The password once, for the edit lock; nullopt when cancelled.
    virtual std::optional<std::string> AskUnlockPassword() = 0;
    // A text in the HTML text window; what is changed there is not kept.
    virtual void ShowTextInHtmlEditor(const std::string& text) = 0;
    // The About box of the interface language.
    virtual void ShowAbout() = 0;
    // The node-and-protocol chooser with its initial text.
    virtual void ShowAddNodeAndProtocol(const std::string& preset) = 0;
    // The protocol tag chooser over a "singletags" object; the chosen entry
    // is added below the selected element.
    virtual void ShowAddProtocolTeg(const cJSON* singleTags) = 0;
};

// The notice panel: a coloured line of text on a borderless window of its
// own, one at a time.
class IPopupPanel {
public:
    virtual ~IPopupPanel() = default;
    // Replaces an open panel; kind 0 has no button. False at once.
    virtual bool ShowPopupPanel(const std::string& text, int kind) = 0;
    virtual void ClosePopupPanel() = 0;
};

class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;
    // 0 add the icon, 1 set its icon and tip, 2 remove it; false when there
    // is no notification area.
    virtual bool NotifyTray(int operation) = 0;
};

class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    // A help file below the program folder, with its topic.
    virtual bool ShowHelpTopic(const std::string& topicPath) = 0;
    // False when compiled help files have no viewer.
    virtual bool CanShowChm() const { return true; }
    // An HTML page in the program's own viewer window, titled; false when
    // there is no such window.
    virtual bool ShowHtmlPage(const std::string& title, const std::string& html) {
        (void)title;
        (void)html;
        return false;
    }
};

// What the window reads of the plug-in catalogue.
class IPluginDescriptions {
public:
    virtual ~IPluginDescriptions() = default;
    virtual bool IsPluginCatalogueLoaded() const = 0;
    // The catalogue holds the protocol (any letter case).
    virtual bool IsCataloguedProtocol(std::string_view protocol) const = 0;
    // The device entry of the protocol's description (owned by the
    // catalogue), or null.
    virtual const cJSON* FindPluginDeviceDescription(std::string_view protocol,
                                                     std::string_view deviceType) const = 0;
};

// The windows of the tag import, for the selected device.
class IImportWizardPort {
public:
    virtual ~IImportWizardPort() = default;
    // `templates`: the protocol's "name=text" lines, null when it has none.
    virtual void RunTagImportWizard(const std::string& protocolName, const std::string& deviceName,
                                    const std::vector<std::string>* templates, bool automatic) = 0;
    // Step 3 alone, with no rows.
    virtual void ShowImportStep3() = 0;
};

enum class TRunServiceKind { Other, OPCUA, IEC104, MQTT };

// The serving side as the window drives it between configurations and
// around run mode.
class IWindowServing {
public:
    virtual ~IWindowServing() = default;
    // Creates and starts the OPC HDA thread unless it exists.
    virtual void StartHDAThread() = 0;
    // Every served OPC DA tag "0" with quality 0.
    virtual void ResetDATagValues() = 0;
    // The count of tags the OPC DA thread has registered, or null.
    virtual std::atomic<int>* InitializedTagCount() = 0;
    virtual void SetAllTagsOutOfService() = 0;
    virtual void StopHDAServer() = 0;
    virtual void DefineHDAItems() = 0;
    virtual void SetOpcRefreshRate(uint32_t milliseconds) = 0;

    virtual void ClearTagsOutOfServiceFlag() = 0;
    // The run-mode HDA items; the HDA thread is made the first time and
    // kept for the program's life.
    virtual void StartHDAServer() = 0;
    // Design-time OPC DA serving again after a run.
    virtual void RestartOPCDAThread() = 0;
    // Program end: the OPC DA thread and the HDA thread end.
    virtual void StopServingThreads() = 0;
    virtual int32_t GetDAClientCount() const = 0;
    virtual int32_t ActiveDAItemCount() const = 0;
    virtual int32_t NumbrHDAClientConnections() const = 0;
    virtual int32_t GetIEC104ConnectionCount() const = 0;
    virtual void SetRefuseNewClients(bool refuse) = 0;
    // Which of the run-mode services it is.
    virtual TRunServiceKind KindOf(const IRunModeService& service) const = 0;
    // Under the run-time value lock: the RunTimeTagList line at `position`;
    // false past its end.
    virtual bool ReadRunTimeLine(size_t position, std::string& line) const = 0;
    // Under the distribution lock and then the run-time value lock: replaces
    // the line at `position`; nothing past the list's end.
    virtual void WriteRunTimeLine(size_t position, const std::string& line) = 0;
};

// The value dialogs of the run-time tag list, chosen by the tag's type.
enum class TTagValueDialog { String, Bool, Integer, ByteString, DateTime, Number };

struct TTagValueRequest {
    TTagValueDialog Dialog = TTagValueDialog::Number;
    std::string Current;
    // Integer only: the width and signedness the text must convert to.
    bool Bits64 = false;
    bool Signed = false;
};

class ITagValueDialogs {
public:
    virtual ~ITagValueDialogs() = default;
    // The value text to write; nullopt when cancelled or invalid (the dialog
    // has said why). `display`: the text the row shows (the date-time
    // dialog's local date and time; else the value).
    virtual std::optional<std::string> AskTagValue(const TTagValueRequest& request, std::string& display) = 0;
};

}  // namespace qrv::app
