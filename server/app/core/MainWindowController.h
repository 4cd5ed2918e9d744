#pragma once
// TMainWindowController: everything the main window decides, without a
// window: the state the window's construction makes, the configuration
// with its undo store and clipboard, the commands and menu items with
// their states, the timers, the selection of the design tree with the
// element page and the tag list, the modified state, and the texts the
// window shows. The toolkit window shows this state and hands its events
// to the handlers below, which keep the names of the window's handlers.
// Everything runs on the window's thread, except ProcessAppMessages.
#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/CommandTable.h"
#include "app/core/LogicalTimer.h"
#include "app/core/MainActions.h"
#include "app/core/MainPageHost.h"
#include "app/core/MainWindowDialogHost.h"
#include "app/core/ModifiedState.h"
#include "app/core/RunTimePorts.h"
#include "app/core/TagList.h"
#include "app/core/WindowMenus.h"
#include "app/core/WindowPorts.h"
#include "app/start/AppContext.h"
#include "app/start/MessageBoxes.h"
#include "config/ConfigContext.h"
#include "config/CopyBuffer.h"
#include "config/UndoStore.h"
#include "config/WindowSettings.h"
#include "config/pages/PageContext.h"
#include "dialogs/core/DialogsContext.h"
#include "core/ShellServices.h"
#include "runtime/NodeDrivers.h"
#include "runtime/RunMode.h"
#include "runtime/RunState.h"
#include "win/InstanceLock.h"
#include "win/Time.h"

namespace qrv::app {

struct TMainWindowPorts {
    IMainView* View = nullptr;
    IPropertyGridView* Grid = nullptr;
    IMessageBoxes* Boxes = nullptr;
    IMainDialogs* Dialogs = nullptr;
    // Null: every file dialog is cancelled.
    IFileDialogs* Files = nullptr;
    // Null: a build runs without the progress window.
    IProgressWindow* Progress = nullptr;
    IPopupPanel* Notice = nullptr;
    ITrayIcon* Tray = nullptr;
    // Null: help pages cannot be shown.
    IHelpViewer* Help = nullptr;
    // Null: the tree commands that need a dialog do nothing.
    ITreeDialogs* TreeDialogs = nullptr;
    const IPluginDescriptions* Plugins = nullptr;
    // Null: nothing is served.
    IWindowServing* Serving = nullptr;
    // Null: the tag import does nothing.
    IImportWizardPort* Import = nullptr;
    // Null: the run-time tag list writes nothing.
    ITagValueDialogs* ValueDialogs = nullptr;
    // Milliseconds since the system started.
    std::function<uint32_t()> Clock;
    // A line for the server's log where nothing else reports.
    std::function<void(const std::string&)> LogError;
    // Null: run mode shows nothing of its own.
    IRunTimeView* RunTime = nullptr;
    // The node threads of run mode; null: the program's node drivers.
    INodeThreadFactory* NodeThreads = nullptr;
    // The stop's budget for all node threads together.
    uint32_t StopBudgetMs = 20000;
    // How long the first stop stage tries for the stop marker, and where
    // it lies (empty: the folder of the data folder, the maker folder).
    uint32_t StopMarkerWaitMs = 20000;
    std::string StopMarkerFolder;
    // The service build's flag that the service manager has not let the
    // service go yet; empty: never.
    std::function<bool()> ServiceRunning;
    // The service build asks before it stops run mode with clients connected.
    bool ConfirmStopWithClients = false;
};

// The name of the marker a stopping server holds.
inline constexpr const char* StopMarkerName = "Global\\$$$QRVNeedTerminated$$$";

// Commands of the tree menu and the tree editing that the element page
// and the selection bind or call; empty ones do nothing.
struct TTreeCommandHooks {
    std::function<void(config::TreeNode* node, bool popup)> PrepareTreeContextMenu;
    std::function<void(config::TreeNode* node)> UpdateTreeContextMenu;
    std::function<void()> AddProtocolTagDirect;
    std::function<void()> AddProtocolTagChooser;
    std::function<void()> ProtocolTagItemClick;
    std::function<void()> pupmAddTegProtocolClick;
    // The tag import into the selected device (the flag: from the
    // protocol's own list) and the subdevice command of the data module.
    std::function<void(bool fromProtocol)> ImportTagsIntoDevice;
    std::function<void()> pmiAddSubDeviceClick;
};

// What the design view remembers of the selection: a row number, a row
// index and the remembered node.
enum class TModelBuildKind { RunTime = 0, DesignTime = 1 };

struct TSelectionCache {
    config::TreeNode* Node = nullptr;
    int Index = -1;
    int Marker = 0;
};

class TMainWindowController : public config::MainWindowCalls, public IShellServices {
public:
    TMainWindowController(TAppContext& app, const TMainWindowPorts& ports);
    ~TMainWindowController() override;
    TMainWindowController(const TMainWindowController&) = delete;
    TMainWindowController& operator=(const TMainWindowController&) = delete;

    // The construction once the window's controls exist: settings, grid,
    // undo store, and the start configuration or a new one. Returns only
    // when a configuration stands.
    void Construct();

    TAppContext& App;
    TMainWindowPorts Ports;
    TTreeCommandHooks Hooks;

    config::ConfigContext Config;
    config::UndoStore Undo;
    config::CopyBuffer Clipboard;
    // The Category of what the clipboard holds and the protocol of its device.
    std::string ClipboardCategory;
    std::string ClipboardProtocol;
    config::TPropertyGridGlobals GridGlobals;
    TMainPageHost PageHost;
    config::TPageContext Pages;
    config::WindowSettings Settings;

    TMainActions Actions;
    TWindowMenus Menus;
    TModifiedState Modified;
    TTagList TagNodes;
    // The configuration dialogs' state for the window's run, and their way
    // back into this window; the toolkit window gives them their choosers.
    TMainWindowDialogHost DialogHost{*this};
    dialogs::TDialogsContext Dialogs{DialogHost, &App.Catalogue};

    TLogicalTimer TMSetData{"TMSetData", 200};
    TLogicalTimer tmDesignTimeTimer{"tmDesignTimeTimer", 200};
    TLogicalTimer tmCheckRunTime{"tmCheckRunTime", 1000};
    TLogicalTimer StopTimer{"StopTimer", 10};
    TLogicalTimer ParamCountTimer{"ParamCountTimer", 10};
    // Of the data module: collapses the trees after the current event.
    TLogicalTimer FullCollapseTimer{"FullCollapseTimer", 1};
    std::vector<TLogicalTimer*> Timers();

    // The tree the run-time views and builders work on; null until bound.
    config::ObjectTree* ConfigTree = nullptr;
    config::TreeNode* SelectedTreeNode = nullptr;
    config::TreeNode* SelectedBusNode = nullptr;
    config::TreeNode* SelectedDeviceNode = nullptr;
    config::TreeNode* SelectedGroupNode = nullptr;
    // The list the grid shows and its callbacks work on.
    config::TPropertyList* GridPropertyList = nullptr;
    config::TreeNode* MainNode = nullptr;
    config::TreeNode* ShownNode = nullptr;
    std::vector<std::string> ShownNodeSnapshot;
    std::vector<std::string> WatchedNodeLines;
    TSelectionCache SelectionCache;
    std::string CurrentCategory;
    std::string SelectedProtocolName;
    // Captions of the protocol device entries of the add menu, in catalogue
    // order, with the one the shown node's protocol picked.
    std::vector<std::string> PluginDeviceEntries;
    int PluginDeviceIndex = -1;
    std::string PluginDeviceProtocol;

    std::string CurrentConfigName = "NoName";
    std::string CurrentConfigPath;
    std::string ExeDir;
    std::vector<config::TTreeNodeData*> RunTimeItems;
    // Messages, trace, scripts, HDA.
    std::array<bool, 4> MessagePauseFlags{};
    std::string RemotePassword;
    bool TreeEditBusy = false;
    bool ShowingNode = false;
    bool StartConfigLoaded = false;
    bool LoadingStartConfig = false;
    bool FormClosing = false;
    bool FirstShow = true;
    bool MinimizeToTray = false;
    // The window's top before it went below the screen; -1 when none.
    int RememberedWindowTop = -1;

    // Node threads hold it while they post to the window; the distribution
    // of read values and the run-time tag dialog share the other.
    win::TCriticalSection NodeThreadMessageLock;
    win::TCriticalSection DistributionLock;

    std::string T(std::string_view literal) const { return App.Translator.TranslateText(literal); }
    bool IsStartedWithParameters() const { return App.Settings.IsStartedWithParameters() != 0; }
    bool IsServerRunning() const { return !Actions.acStart.Enabled(); }
    bool EditLockInForce() const { return Config.EditLock.CfgPswOn && !Config.EditLock.CfgEditEnabled; }

    // The first steps once the window exists and shows: the OPC HDA thread
    // and, for a loaded start configuration, its design-time model; with
    // start parameters only ParamCountTimer, which starts run mode.
    void StartMainForm();
    // Builds the model of the kind from the tree on a build thread while
    // the progress window shows (StartModelBuild). Returns once the window
    // has closed and the thread has ended: empty when built, else the
    // error, which has been reported (a message box, or the log when the
    // program runs unattended).
    std::string StartModelBuild(TModelBuildKind kind);
    // The same frame around any build: counters reset, stage 1, the build
    // on the build thread, the progress window, the report of an error.
    // A build that writes into the elements' lists freezes the tree and the
    // tag table meanwhile.
    std::string RunModelBuild(const std::function<std::string()>& build, bool writesElements = true,
                              bool showsError = true);
    // The OPC UA stage the progress window shows: the run start sets 1 while
    // the OPC UA server connects and 2 after it.
    std::atomic<int> OPCUAConnectState{0};

    // Window services.
    std::string GetBuildText() const { return "Build - " + App.Settings.ProgramVersion + "  "; }
    void PumpMessages() { ProcessAppMessages(); }
    void SetMainFormEnabled(bool enabled) { Ports.View->SetWindowEnabled(enabled); }
    void SetRibbonEnabled(bool enabled) { Ports.View->SetRibbonEnabled(enabled); }
    // Wider by one pixel and back: the window lays itself out anew.
    void NudgeMainFormWidth();
    // The property grid's font: kept as the setting and put on the grid.
    void SetPropertyTreeFont(const config::FontSetting& font);
    IMainView* GetMainForm() const { return Ports.View; }
    // None for none or a node at level 0 or 1 of the tree; the node itself
    // at level 2; else its ancestor at level 2.
    static config::TreeNode* FindLevel2Ancestor(config::TreeNode* node);
    // Children of the selected element's device whose Category is
    // "SubDevice"; 0 without a device.
    int CountDeviceSubDevices() const;
    // True when such a child's NameSubDevice is the name (exact).
    bool DeviceHasSubDevice(const std::string& name) const;

    // The tree's handlers, which the tree's place decides.
    struct TTreeHandlers {
        std::function<void(bool rightButton, config::TreeNode* node)> MouseDown;
        std::function<void(config::TreeNode* node)> Change;
        // Null: expanding and collapsing go unheard.
        std::function<void(config::TreeNode* node, bool expanded)> Expanded;
    };
    // Bound by MoveTreeToRunTimeView; the run view's mouse-down and change.
    TTreeHandlers RunTimeTreeHandlers;
    TTreeHandlers TreeHandlers;
    bool TreeInRunTimeView = false;
    void MoveTreeToRunTimeView();
    void MoveTreeToDesignView();
    // What the tree control reports, handed to the bound handlers.
    void MainTreeMouseDown(bool rightButton, config::TreeNode* node);
    void MainTreeSelectionMoved(config::TreeNode* node);
    void MainTreeExpanded(config::TreeNode* node, bool expanded);

    // The banner over the run-time tag list.
    std::string BannerText;
    bool BannerRequested = false;
    bool RunTimeBannerShown = false;
    void SetBannerText(const std::string& text) {
        BannerRequested = true;
        BannerText = text;
    }
    void ClearBannerText() {
        BannerRequested = false;
        BannerText.clear();
    }
    void ShowRunTimeBanner();
    void HideRunTimeBanner();

    // The plug-in device option "_needreadarchive_" and the history settings
    // it gives the protocol's tags.
    bool ArchiveReadOption = false;
    void NoteNeedReadArchive(std::string_view name, std::string_view value);
    void ApplyNeedReadArchive(std::string_view name, std::string_view value);
    std::string GetNeedReadArchiveText(std::string_view name) const;
    static std::string ReadPluginPropertyInival(const std::string& json, std::string_view name);
    static void ApplyArchiveReadToTags(config::ObjectTree& tree, config::TreeNode* node, bool option);

    // After undo and redo.
    void RefreshTreeAfterUndo(config::TreeNode* node);

    // Every command with its handler; BindCommands binds them all.
    std::vector<TCommandBinding> CommandTable();
    void BindCommands();
    // An edit's handler that does nothing while the edit lock is in force.
    TUiCommand::Handler UnlessEditLocked(TUiCommand::Handler handler);
    void acSetFontsExecute();
    void acAboutExecute();

    // New configuration; also at construction and by Open.
    void acNewConfigExecute();
    // "Создать" as the user presses it: a changed project is asked about
    // first ("Файл изменен! Сохранить?" with Yes, No and Cancel).
    void NewConfigCommand();
    // File commands. Save writes into SERVERCFG (a "NoName" configuration
    // where its dialog points); Save as always into SERVERCFG under the
    // chosen name; Copy as anywhere, changing nothing of the window.
    void acSaveConfigExecute() { SaveConfig(); }
    void SaveConfig();
    void acSaveConfigAsdxClick();
    void acSaveConfigAsAccept(const std::string& chosen);
    void acCopyConfigAsExecute();
    // Makes the current configuration the start configuration: a copy into
    // SERVERCFG when it lies elsewhere, and the pointer file.
    void acMakeConfigAsStartExecute();
    // What a command needs of the project before it goes on: its changes
    // saved or dropped (New, Open, the close), a file of its own (Make
    // start), or both with nothing dropped (Старт).
    enum class TSaveNeed { Saved, OwnFile, SavedFile };
    // The one rule before those commands: where the project lacks what the
    // command needs, the question is asked (Да, Нет, Отмена); Да saves, and
    // the command goes on only once the save was made. Нет goes on only
    // where changes may be dropped; Отмена never. True: go on.
    bool SaveIfAsked(const std::string& question, TSaveNeed need);
    void acLoadConfigExecute() { OpenConfiguration(); }
    void OpenConfiguration();
    // dataFolder + "/SERVERCFG".
    std::string ConfigFolder() const;
    // A tree or file command: nothing while another runs; busy cursor and
    // design timer off meanwhile; an exception ends it silently. The timer
    // runs afterwards with `restartTimer`, else as before.
    void RunTreeCommand(const std::function<void()>& command, bool restartTimer = false);

    // Tree editing. Each command that works on the tree runs inside one
    // TreeEditBusy frame (RunTreeCommand) and leaves the tree unchanged on a
    // refusal, which a message box explains.
    // The node kinds of the catalogue's protocol at a position.
    std::function<uint32_t(int position)> PluginNodeKinds;
    // Empty when a protocol of those kinds may go on a node of the kind,
    // else the refusal text.
    static std::string PluginNodeKindRefusal(uint32_t kinds, const std::string& typeNode);
    void acAddPluginExecute(int protocolIndex);
    void acAddGroupExecute();
    void acCopyExecute();
    void acPasteExecute();
    void acEditRenameExecute();
    void acDeleteExecute();
    void acCatExecute();
    void pmiDoubleTegClick();
    // The target's protocol: SubTypeDevice of the selected device, else
    // TypePlugin of the selected element.
    std::string PasteTargetProtocol() const;
    void acUndoExecute() { ApplyUndoStep(true); }
    void acRedoExecute() { ApplyUndoStep(false); }
    void MoveNodeUp() { MoveFocusedNode(true); }
    void MoveNodeDown() { MoveFocusedNode(false); }
    void acMoveUpExecute() { MoveCommand(true); }
    void acMoveDownExecute() { MoveCommand(false); }
    // Keys of the design tree; true when the key was taken.
    enum class TTreeKey { Other, Delete, Up, Down, Z, C, V, F2 };
    bool tvDesignTimeKeyDown(TTreeKey key, bool ctrl);

    // The tree's context menu: the items' visibility for the node (and the
    // popup of its menu), and the dispatch of its items by their Tag.
    void PrepareTreeContextMenu(config::TreeNode* node, bool popup);
    void UpdateTreeContextMenu(config::TreeNode* node);
    void pupmAllOperationPopup();
    void pupmAllOperationAddClick(intptr_t tag);
    void pupmAllOperationRenDelClick(intptr_t tag);
    void pupmAddNodeAndProtocolClick();
    void pmiAddPluginDeviceClick();
    // The bulk tag-settings dialog in its mode for the focused node.
    void BulkSettingsLauncher(int mode);
    void pmiExtOprionForDeviceClick();
    // Modes 1 copy, 2 delete, 3 cut.
    void CopyDeleteSeveral(int mode);
    // The edit lock's menus: the unlock item's caption and its click.
    void pupmCfgPswPopup();
    void pmiEnableCfgEditClick();
    // The add submenu's plug-in entries from the catalogue's packages (file
    // name and node kinds of each, in catalogue order); nothing without a
    // catalogue.
    struct TPluginPackage {
        std::string FileName;
        uint32_t NodeKinds = 0;
    };
    void BuildPluginMenus();
    void BuildPluginMenus(const std::vector<TPluginPackage>& packages);
    // "qrvplugin-iec-101.spl" -> "IEC-101".
    static std::string PluginProtocolCaption(const std::string& fileName);
    void PluginNodeKindItemClick(const TUiCommand& entry);
    void PluginDeviceItemClick(const TUiCommand& entry);
    void pmiAddSubDeviceClick();
    // "Тег протокола": the one single tag of the device's description
    // (`AddProtocolTag`), or the chooser over the entry's "singletags".
    void AddProtocolTag();
    void pupmAddTegProtocolClick();
    // Help files of the protocols and the window's help commands. Kinds of
    // FindPluginHelpFile: -2 an aliased CHM file was shown, -1 none, 0 .txt,
    // 1 .html, 2 .htm, 3 .chm, 4 .doc, 5 .docx, 6 .pdf, 7 .rtf, 8 .nw.
    int FindPluginHelpFile(const std::string& protocol, bool driver);
    std::string LookupHelpAlias(const std::string& protocol, const std::string& key) const;
    std::string GetProtocolHelpFile(const std::string& protocol) const;
    bool ShowChmHelp(const std::string& path);
    bool OpenPluginHtmlHelp(const std::string& protocol, int kind, bool driver);
    bool OpenHtmlViewer(const std::string& pagePath);
    // The window's help event; true when help was opened.
    bool FormHelp(int command);
    void Ribbon1HelpButtonClick();
    void acHelpExecute();
    // A file beside the program.
    std::string GetExeDirFile(const std::string& name) const { return ExeDir + "/" + name; }
    // The driver's (301) or the protocol's (302) description.
    void ShowPluginDescription(bool driver);
    // Node and device export and import.
    void pmiExportDeviceClick() { ExportElement(true); }
    void pmExportNodeClick() { ExportElement(false); }
    void pmiImportDeviceClick();
    void pmImportNodeClick();

    // Element page and grid callbacks.
    void ShowNodeProperties(config::TreeNode* node);
    void ShowElementPage(config::TPropertyList& list);
    void StoreElementProperties();
    void UpdateSelectedAncestors(config::TreeNode* node);
    void RefreshEditActions();
    std::string GetElementCategory(const config::TreeNode* node) const;
    config::TreeNode* FindSelectedDevice() const;
    bool CanLeavePropertyPage() const { return true; }
    static std::string PrepareScriptText(std::string text) { return text; }
    std::string EditScript(const std::string& text);
    std::string ChangePassword(const std::string& text);
    std::string ChangePassword1(const std::string& text);
    std::string ChangePassword2(const std::string& text);
    std::string CalcScale(const std::string& text);
    std::string EditFonts(const std::string& text);
    std::string GetBytes(const std::string& text);
    std::string GetString(const std::string& text, const std::string& param1, const std::string& param2,
                          const std::string& param3, const std::string& param4);

    // Design tree selection.
    void ShowTreeNode(config::TreeNode* node);
    void UpdatePasteCommand();
    void DesignTreeChange(config::TreeNode* node);
    void DesignTreeMouseDown(bool rightButton, config::TreeNode* node);
    // The tree's selection moved by itself (keys): selects and focuses the
    // node and handles the change.
    void DesignTreeSelectionMoved(config::TreeNode* node);
    void DesignTreeExpanded(config::TreeNode* node, bool expanded);
    void RemoveTreeNode(config::TreeNode* node);
    void RefreshTreeAfterImport(config::TreeNode* node);
    // The tag import into the selected device: "Импорт тегов" (normal) and
    // "Теги протокола (импорт)" (automatic, only for a protocol whose
    // templates take their tags from a utility), with the design timer
    // stopped around it and the rebuilt device shown afterwards.
    void ImportTagsIntoDevice(bool automatic);
    // "Конструктор свойств": step 3 of the import alone.
    void acDriverConstructorExecute();
    std::vector<config::TreeNode*> ListConfigTreeNodes() const;
    void BindConfigTree();
    config::ObjectTree& GetMainTree() { return Config.MainTree; }
    // The script editors fill their tag lists from it.
    config::ObjectTree& GetScriptTagTree() { return Config.MainTree; }
    IPropertyGridView& GetPropertyTree() { return *Ports.Grid; }
    config::TreeNode* GetSelectedTreeNode() const { return SelectedTreeNode; }
    config::ObjectTree* GetConfigTree() const { return ConfigTree; }

    // Tag list.
    TTagListRow lvTegsData(size_t row) const { return TagNodes.Row(row); }
    void pcPCPropChanging(bool leavingPropertyPage);
    void lvTegsDblClick(int row);
    void pupmlvTegsPopup(bool allRowsSelected);
    void pupmmiSelectAllClick();

    // Showing and texts.
    void FormShow();
    void ApplyWindowCaptions();
    // Both minimise handlers receive each minimise; true when this one took
    // the window into the notification area.
    bool ApplicationEvents1Minimize();
    bool ApplicationEvents2Minimize();
    // A start with parameters places the window below the screen.
    void MoveMainFormOffScreen();
    // A splitter may make its pane only larger than its minimum.
    bool Splitter3CanResize(int newSize) const { return newSize > SplitterMinSize; }
    bool Splitter1CanResize(int newSize) const { return newSize > SplitterMinSize; }
    static constexpr int SplitterMinSize = 30;
    bool SuspendDesignTimeTimer();
    void SetDesignTimeTimerEnabled(bool enabled) { tmDesignTimeTimer.SetEnabled(enabled); }
    TWindowPlacement GetMainFormPlacement() const { return Ports.View->Placement(); }
    void FullCollapseTimerTimer();
    // The undo store's switch after a build read the Main settings.
    void TakeUndoSwitchFromSettings();

    // config::MainWindowCalls
    void ShowServerMessage(const std::string& text) override;
    void ShowMessageBox(const std::string& text) override;
    void ProcessAppMessages() override;
    void ShowEditControls() override;
    void HideEditControls() override;
    void ForgetSelection() override;
    void ForgetShownElement() override;
    void ResetSelectionCache() override { SelectionCache = TSelectionCache{}; }

    // IShellServices
    TWindowHandle GetMainFormHandle() override { return Ports.View->Handle(); }
    bool TerminateWindowProcess(TWindowHandle window) override;

    // Run mode: start and the two stop stages.
    void acStartExecute();
    void acStopExecute();
    void StopTimerTimer();
    void acStopExecuteFromTimer();
    bool ResolveStartConfig();
    void ShowRunModeUi();
    void ShowDesignModeUi();
    TRunMode& RunMode() { return *run_; }

    // Timers.
    void TMSetDataTimer();
    void tmDesignTimeTimerTimer();
    void tmCheckRunTimeTimer();
    void ParamCountTimerTimer();
    static bool SameScriptValue(const std::string& line1, const std::string& line2);
    // The design tick's comparison, also run before the selection leaves the
    // element and before the commands that must see every edit: an edit of
    // the watched element since its lines were last taken becomes that
    // element's undo step.
    void NoteWatchedEdit();

    // Closing and the tray. FormCloseQuery answers whether the window may
    // close now; in run mode it closes once the stop is done.
    bool FormCloseQuery();
    void FormClose();
    void ShClick();
    void acExitFromProgramExecute();
    // The desktop ends the session, or the program got SIGTERM or SIGINT.
    void SessionEnding();

    // Run-time lists and views.
    config::TRunTimeListItem lvRunTimeData(size_t row);
    // The value dialog of the row's tag and its write; the row shows the
    // value with "OK" and the UTC time only when the write was queued.
    void lvRunTimeDblClick(int row);
    // Enter (13) opens the dialog; other keys do nothing here.
    void lvRunTimeKeyPress(int row, int key);
    // The dialog by the row's type text; uint16 only has to be contained.
    static TTagValueRequest ChooseTagValueDialog(const std::string& type, const std::string& current);
    // "%04u-%02u-%02u %2u:%02u:%02u.%04u" of the UTC time.
    static std::string FormatEntryTime(const win::SYSTEMTIME& time);
    // Splits "value,quality,time" from its end.
    static void SplitRunTimeValue(const std::string& text, std::string& value, std::string& quality,
                                  std::string& time);
    void RefreshRunTimeLists();
    void ShowRunTimeSelection();
    config::TRunTimeListItem lvHDAData(size_t row, size_t count);
    void RefreshViewHeaders();
    void ShowTagHistory(config::TreeNode* node);
    // Mouse-down of a message or history view (popup number 0, 1, 2 or 4).
    void MessageViewMouseDown(int view, bool rightButton);
    void pupmTempStopClick();
    void pupmClearClick();
    void pupmCopyMesToClipboardClick();
    // The colour of a trace line: 0 blue ("Tx:"), 1 green ("Rx:"), 2 red.
    static int TraceLineColour(const std::string& line);
    void tvRunTimeMouseDown(config::TreeNode* node);
    void RunTimeTreeChange(config::TreeNode* node);
    void ShowRunTimeNode(config::TreeNode* node);
    void SelectRunTimeNode(config::TreeNode* node);
    // Server elements and the tree's walk for the message filter.
    const ITreeSelection& RunTimeTreeSelection() const { return runTreeSelection_; }

    // Run-mode state: the phase every entry point asks, and what the
    // window shows of it.
    TRunState& RunState() { return runState_; }
    bool ServerRunning = false;
    bool ComputerShuttingDown = false;
    bool NoDAClients = true;
    bool RefuseNewClients = false;
    // The service build sets it while it runs as a service.
    bool ServiceRunning = false;
    bool WindowClosing = false;
    bool SetDataTickBusy = false;
    bool DesignTickBusy = false;
    bool RunTreeClickBusy = false;
    bool RunTreeUpKey = false;
    bool RunTreeDownKey = false;
    config::TreeNode* RunTreeKeyNode = nullptr;
    // One-shot marks of the plug-in page setters.
    bool PluginAccessEdited = false;
    bool PluginTypeEdited = false;
    bool PluginHdaEdited = false;
    bool PluginPropertiesEdited = false;
    std::string RunConfigPath;
    // Rows of lvRunTime for the selected run-time element.
    config::TTagRows RunTimeRows;
    config::TreeNode* RunTimeSelectedNode = nullptr;
    // The history shown in lvHDA, or null.
    _ZaprosFT* ShownHistoryRecord = nullptr;
    // Which view the message popup was opened on.
    int MessagePopupView = kMessagesView;
    std::string MessagePopupPauseCaption;
    bool MessagePopupClearVisible = true;
    // Held from the first stop stage to the end of the second.
    win::TInstanceLock StopMarker;

private:
    bool HideToTray();
    // The close's save question (SaveIfAsked).
    bool SaveBeforeClosing();
    bool HideBehindTrayIcon();
    void ApplyWindowSettings();
    void SetUpPropertyGrid();
    void LoadStartConfiguration();
    void LoadStartCandidate(const std::string& candidate);
    void ShowLoadedConfiguration(const std::string& candidate);
    void NewConfiguration();
    void SetEditControlsVisible(bool visible);
    void SetHeader(const std::string& prefix, const std::string& path);
    // Selects and focuses the node in the tree; a new selection raises the
    // tree's change.
    void SelectInTree(config::TreeNode* node);
    void FocusInTree(config::TreeNode* node);
    void ApplyCategoryCommands(config::TreeNode* node, const std::string& category);
    bool ApplyDeviceRule(config::TreeNode* node);
    void RefillTagList(config::TreeNode* node);
    void ClearTagList();
    void TakeSnapshot(config::TreeNode* node);
    // The lines differ by an edit: script markers and the one-shot marks of
    // the plug-in page setters are none.
    bool LinesEdited(const std::vector<std::string>& lines, const std::vector<std::string>& before);
    void RecordShownNode(config::TreeNode* node);
    // The keys a run writes where its elements lack them are no edit: the
    // copies the edits are found against start again from `shown`.
    void ForgetRunWrites(config::TreeNode* shown);
    void ResetProtocolMenus();
    void ShowPageOfCategory(config::TPropertyList& list);
    void ShowDeviceEntryOfProtocol(const std::string& protocol);
    // The add submenu's protocol entries with their node kinds: offered for
    // the server's nodes only, never inside a node.
    void ShowPluginNodeEntries(bool visible);
    // The editing commands of the element shown (none: all off), set here
    // alone; false when a device without a description leaves them all off.
    bool ApplyShownElementCommands(config::TreeNode* node);
    void ShowTagListOf(config::TreeNode* node);
    void BuildProtocolTagMenu(const std::string& protocol);
    std::string AfterDialog(std::string text);

    void BindTreeCommands();
    void ApplyUndoStep(bool undo);
    void MoveFocusedNode(bool up);
    void MoveCommand(bool up);
    // Where a paste of the clipboard's category goes below the target, or
    // the refusal text.
    struct TPastePlace {
        config::TreeNode* Parent = nullptr;
        config::TreeNode* Before = nullptr;
        std::string Refusal;
    };
    TPastePlace ChoosePastePlace(config::TreeNode* target) const;
    // A copy whose elements may not stand under the parent is refused with
    // this text.
    std::string ClipboardPlacementRefusal(const config::TreeNode* parent) const;
    void SetContextMenuItems(config::TreeNode* node, bool prepare);
    void ExportElement(bool device);
    void ImportElement(bool device, const std::string& path);
    bool ExportFileHolds(const std::string& path, const std::string& category);
    // The import's common frame: busy flag, design timer off, messages let
    // through; the cursor shows once a file is chosen.
    void RunImportExport(const std::function<void()>& command);

    void ShowRememberedElement(const std::string& name, const std::string& path);
    void BindDesignTreeHandlers();
    void OpenChosenFile(const std::string& chosen);
    // The tree bound again after a save or an open, its run-time records,
    // the design-time build and the served items defined again (the
    // history server stopped first when `stopHdaServer`).
    void RebuildDesignTimeModel(bool stopHdaServer);

    // The folder Copy as starts in after its first use.
    std::string copyFolder_;

    class TRunTreeSelection : public ITreeSelection {
    public:
        explicit TRunTreeSelection(const config::ObjectTree& tree) : tree_(tree) {}
        bool IsSameOrBelow(const void* node, const void* ancestor) const override;

    private:
        const config::ObjectTree& tree_;
    };

    IRunTimeView& RunView();
    void SetStatus(int panel, const std::string& text) { Ports.View->SetStatusText(panel, text); }
    // `report`: the error has not been reported yet.
    void AbortRunStart(const std::string& error, bool report);
    void ShowStopWait(TCommNode* node, uint32_t leftMs);
    void RunStopBeforeFree();
    // The end of the run in the status bar and Server.log, after the services' last lines.
    void RunStopEnding();
    void TakeStopMarker();
    void EndSecondStopStage(config::TreeNode* focus);
    bool IsStartedByNo() const;
    std::string FirstParameter() const;
    void AutomaticStop();
    void ClearRunTimeRows();
    bool MessageViewPaused(int view) const;

    // Set while NoteWatchedEdit runs.
    bool notingEdit_ = false;
    std::thread::id windowThread_;
    std::atomic<bool> pumpQueued_{false};
    std::unique_ptr<TNodeDriverFactory> ownNodeThreads_;
    std::unique_ptr<TRunMode> run_;
    TRunTreeSelection runTreeSelection_{Config.MainTree};
    TRunState runState_;
    int abandonedThreads_ = 0;
};

}  // namespace qrv::app
