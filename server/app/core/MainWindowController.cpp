/*
 * Builds the main window's state and brings it to a standing configuration. The constructor binds
 * handlers and creates run mode; Construct then reads the settings, prepares the grid and undo
 * store, and loads the start configuration or falls back to a new one. Tree commands share one
 * frame, RunTreeCommand, which keeps them from nesting and stops the design timer meanwhile. Other
 * parts hold raw node pointers into the configuration tree, so ForgetSelection and
 * ForgetShownElement must drop them before nodes go. ProcessAppMessages is the one entry here that
 * handles calls from other threads.
 */
#include "app/core/MainWindowController.h"

#include <unistd.h>

#include <exception>
#include <filesystem>

#include "app/core/NewConfiguration.h"
#include "app/core/StartConfigPointer.h"
#include "app/start/ShellFunctions.h"
#include "config/ProjectFile.h"
#include "config/ServerCfgReader.h"
#include "config/TreeAccess.h"
#include "core/ComPortTable.h"
#include "win/Files.h"

namespace qrv::app {

namespace {

// The last path component: "/a/b/plant.cfg" gives "plant.cfg", and a path ending in a slash gives
// an empty name.
std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

// Must run on the window's thread, since the constructing thread is remembered as such and
// ProcessAppMessages compares callers with it. The handlers bound here capture this object, which
// therefore cannot be copied or moved.
TMainWindowController::TMainWindowController(TAppContext& app, const TMainWindowPorts& ports)
    : App(app),
      Ports(ports),
      Config(app.Translator, *this),
      Undo(*this),
      PageHost(*this),
      Pages(Config, PageHost),
      Modified(Config.MainTree, Undo, Actions),
      RemotePassword(DefaultRemotePassword),
      windowThread_(std::this_thread::get_id()) {
    Modified.RefreshEditActions = [this] { RefreshEditActions(); };
    Modified.NoteUnseenEdit = [this] { NoteWatchedEdit(); };
    FullCollapseTimer.SetOnTimer([this] { FullCollapseTimerTimer(); });
    BindCommands();
    BindTreeCommands();
    BindDesignTreeHandlers();
    PageHost.OnNoteNeedReadArchive = [this](std::string_view name, std::string_view value) {
        NoteNeedReadArchive(name, value);
    };
    PageHost.OnApplyNeedReadArchive = [this](std::string_view name, std::string_view value) {
        ApplyNeedReadArchive(name, value);
    };
    TMSetData.SetOnTimer([this] { TMSetDataTimer(); });
    tmDesignTimeTimer.SetOnTimer([this] { tmDesignTimeTimerTimer(); });
    tmCheckRunTime.SetOnTimer([this] { tmCheckRunTimeTimer(); });
    StopTimer.SetOnTimer([this] { StopTimerTimer(); });
    ParamCountTimer.SetOnTimer([this] { ParamCountTimerTimer(); });
    RunTimeTreeHandlers.MouseDown = [this](bool, config::TreeNode* node) { tvRunTimeMouseDown(node); };
    RunTimeTreeHandlers.Change = [this](config::TreeNode* node) { RunTimeTreeChange(node); };
    App.Core.ShellServices = this;
    // A factory from the ports stays the caller's and has to outlive run mode. Without one the
    // controller makes its own; ownNodeThreads_ is declared before run_, so it is also destroyed
    // after it.
    INodeThreadFactory* factory = Ports.NodeThreads;
    if (!factory) {
        ownNodeThreads_ = std::make_unique<TNodeDriverFactory>(App.Runtime.Router, ProcessComPorts());
        factory = ownNodeThreads_.get();
    }
    run_ = std::make_unique<TRunMode>(App.Runtime, *factory);
}

TMainWindowController::~TMainWindowController() {
    // A run still up ends before the window's objects go.
    run_.reset();
    // Cleared only while it still points here, so that another object registered meanwhile keeps
    // its place.
    if (App.Core.ShellServices == this) App.Core.ShellServices = nullptr;
}

std::vector<TLogicalTimer*> TMainWindowController::Timers() {
    return {&TMSetData, &tmDesignTimeTimer, &tmCheckRunTime, &StopTimer, &ParamCountTimer, &FullCollapseTimer};
}

// The order matters: settings come before the grid and the tree font, which take their fonts from
// them, and the undo store is set up before a configuration is loaded. Selection pointers are
// cleared before the load, which sets its own.
void TMainWindowController::Construct() {
    MoveMainFormOffScreen();
    LoadingStartConfig = false;
    FormClosing = false;
    if (!IsStartedWithParameters()) Ports.Notice->ShowPopupPanel(T("Начальная инициализация сервера"), 0);
    Ports.View->SetControlVisible("rgServer", false);
    tmDesignTimeTimer.SetEnabled(false);
    Ports.View->SetCaption(std::string(ProductName) + " Build - " + App.Settings.ProgramVersion);
    try {
        ApplyWindowSettings();
    } catch (...) {
        // An unreadable settings file leaves the defaults.
    }
    MessagePauseFlags = {};
    SetUpPropertyGrid();
    Undo.SetUndoStoreParams(256, App.Settings.DataFolder + "/SERVEREXPORT/");
    ExeDir = App.Settings.ProgramFolder;
    RunTimeItems.clear();
    StartConfigLoaded = false;
    ShownNode = nullptr;
    ResetSelectionCache();
    SelectedTreeNode = SelectedBusNode = SelectedDeviceNode = SelectedGroupNode = nullptr;
    Ports.View->SetControlVisible("tshRunTime", false);
    Ports.View->SetStatusText(2, "");
    LoadStartConfiguration();
    Ports.View->ApplyTreeFont(Settings.Fonts.TreeView);
}

// Reads server.cfg into Settings and spreads the values to the places that use them. If the
// reading throws, none of the copies below are made and Construct carries on with what was there.
// The precision goes to two places, the shell's float display and the grid's globals, which have
// to agree.
void TMainWindowController::ApplyWindowSettings() {
    const config::ServerCfgReading reading = config::ReadServerCfg(
        App.Settings.DataFolder + "/" + ConfigFolderName + "/server.cfg", Settings, App.Translator, *this);
    App.Core.Settings.SystemScanningKwant = Settings.SystemScanningKwant;
    App.Core.Shell.DisplayFloatDecimals = Settings.fpPrecisionKoefficient;
    App.Core.Shell.DebugLogEnabled = Settings.DebugLog;
    GridGlobals.PropertiesPrecisionKoefficient = Settings.fpPrecisionKoefficient;
    if (Ports.Serving) Ports.Serving->SetOpcRefreshRate(Settings.OpcRefreshRate);
    if (reading.applyFonts) Ports.View->ApplyInterfaceFonts(Settings.Fonts);
}

// The callbacks capture this controller, so the grid must not call them once it is gone. Password
// is bound to ChangePassword2, while ChangePassword has a handler of its own.
void TMainWindowController::SetUpPropertyGrid() {
    TGridCallbacks callbacks;
    callbacks.EditScript = [this](const std::string& text) { return EditScript(text); };
    callbacks.GetBytes = [this](const std::string& text) { return GetBytes(text); };
    callbacks.ChangePassword = [this](const std::string& text) { return ChangePassword(text); };
    callbacks.Password = [this](const std::string& text) { return ChangePassword2(text); };
    callbacks.CalcScale = [this](const std::string& text) { return CalcScale(text); };
    callbacks.EditFonts = [this](const std::string& text) { return EditFonts(text); };
    callbacks.GetString = [this](const std::string& text, const std::string& p1, const std::string& p2,
                                 const std::string& p3, const std::string& p4) {
        return GetString(text, p1, p2, p3, p4);
    };
    Ports.Grid->SetCallbacks(callbacks);
    config::TPropertyTreeOptions& options = Ports.Grid->Fields().PropertyTreeOptions();
    options.SetRangeErrorText(T("Значение  должно быть в диапазоне  %d - %d"));
    options.SetValidityErrorText(T("\"%s\" не правильное значение"));
    options.SetErrorTitle(T("Ошибка"));
    Ports.View->ApplyPropertyGridFont(Settings.Fonts.Propertys);
}

// Ends with a configuration in each case. A missing pointer file is created empty, which leaves
// the candidate empty and leads to a new configuration; so does a pointer to a file that no longer
// exists.
void TMainWindowController::LoadStartConfiguration() {
    const std::string pointer = StartConfigPointerPath(App.Settings.DataFolder);
    std::string candidate;
    if (!win::FileExists(pointer))
        win::WriteFileAtomic(pointer, "");
    else
        candidate = StartConfigCandidate(App.Settings.DataFolder);
    if (candidate.empty() || !win::FileExists(candidate)) {
        StartConfigLoaded = false;
        acNewConfigExecute();
        return;
    }
    LoadStartCandidate(candidate);
}

void TMainWindowController::LoadStartCandidate(const std::string& candidate) {
    CurrentConfigName = FileNameOf(candidate);
    LoadingStartConfig = true;
    // Reported when the loader returns false without throwing; an exception replaces it with its
    // own text.
    std::string failure = "not readable";
    try {
        // Empties the window's configuration before the file is read into it. LoadingStartConfig
        // covers just this step, not the reading.
        acNewConfigExecute();
        LoadingStartConfig = false;
        if (config::LoadConfigFile(Config, candidate)) {
            ShowLoadedConfiguration(candidate);
            return;
        }
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "failure";
    }
    // Needed again here, because acNewConfigExecute may have thrown before the flag was cleared
    // above.
    LoadingStartConfig = false;
    if (Ports.LogError) Ports.LogError("Start configuration " + candidate + " not loaded (" + failure + ")");
    // A failed load may have left part of the file in the tree, so a new configuration replaces
    // it.
    acNewConfigExecute();
    StartConfigLoaded = false;
}

// Shows the root first, then whatever node has the focus after that. The selection made on the way
// is dropped again, so the window starts with no bus, device or group remembered. With start
// parameters it returns before the tree is bound and the run-time items are collected.
void TMainWindowController::ShowLoadedConfiguration(const std::string& candidate) {
    config::ObjectTree& tree = Config.MainTree;
    MainNode = tree.GetFirst();
    ShowNodeProperties(MainNode);
    FocusInTree(MainNode);
    RefreshEditActions();
    ShowNodeProperties(tree.FocusedNode());
    Actions.acStart.SetEnabled(true);
    CurrentConfigPath = candidate;
    CurrentConfigName = FileNameOf(candidate);
    StartConfigLoaded = true;
    ShownNode = nullptr;
    ResetSelectionCache();
    SelectedBusNode = SelectedDeviceNode = SelectedGroupNode = nullptr;
    SetEnabled({&Actions.acSaveConfigAs, &Actions.acCopyConfigAs}, true);
    ClipboardCategory.clear();
    SetHeader("Teкущая конфигурация : ", CurrentConfigName);
    // Comes after the showing above, so that nothing done there counts as a change by the user.
    Modified.ResetModifiedState();
    if (IsStartedWithParameters()) return;
    RunTimeItems.clear();
    BindConfigTree();
    // These are pointers to data of the tree's elements, so the list has to be collected anew for
    // each loaded tree.
    RunTimeItems = config::CollectRunTimeItems(tree);
    ResetSelectionCache();
}

void TMainWindowController::SetHeader(const std::string& prefix, const std::string& name) {
    Ports.View->SetHeaderText(T(prefix) + name);
}

void TMainWindowController::RunTreeCommand(const std::function<void()>& command, bool restartTimer) {
    if (TreeEditBusy) return;
    // An edit not seen yet is its element's step before the command's, and
    // is recorded on the tree as it stands before the command changes it.
    NoteWatchedEdit();
    // Stays set until the command ends: a command started meanwhile, for example from processed
    // messages, returns at the check above.
    TreeEditBusy = true;
    Ports.View->SetBusyCursor(true);
    const bool timerWasEnabled = tmDesignTimeTimer.Enabled();
    tmDesignTimeTimer.SetEnabled(false);
    try {
        command();
    } catch (...) {
        // A failed command leaves what it did so far; the frame ends as always.
    }
    Ports.View->SetBusyCursor(false);
    // A timer that was off stays off unless restartTimer is true; one that was running runs again
    // either way.
    tmDesignTimeTimer.SetEnabled(restartTimer || timerWasEnabled);
    TreeEditBusy = false;
}

void TMainWindowController::TakeUndoSwitchFromSettings() {
    Undo.SetEditorUndoRedo(App.Runtime.Server.EditorUndoRedo);
}

void TMainWindowController::ShowServerMessage(const std::string& text) { Ports.Boxes->ShowServerMessage(text); }

void TMainWindowController::ShowMessageBox(const std::string& text) { Ports.Boxes->ShowMessageBox(text); }

// On the window's thread the messages are processed before the call returns. From another thread
// the call only queues the work and returns at once.
void TMainWindowController::ProcessAppMessages() {
    if (std::this_thread::get_id() == windowThread_) {
        Ports.View->ProcessAppMessages();
        return;
    }
    // Another thread never waits for the window, which may itself wait for
    // that thread's lock: one call at a time is queued.
    if (pumpQueued_.exchange(true)) return;
    Ports.View->PostToWindowThread([this] {
        // Cleared before the processing, so a request that arrives during it queues a further call
        // and is not lost.
        pumpQueued_ = false;
        Ports.View->ProcessAppMessages();
    });
}

// The run-time page (pcTags with its tag list and messages) is no editing
// part: a locked project runs and shows its tags like any other.
void TMainWindowController::SetEditControlsVisible(bool visible) {
    // The names must match those the view knows its controls by.
    for (const char* name : {"PageControl2", "lvTegs", "rgServer", "rgEdit"})
        Ports.View->SetControlVisible(name, visible);
    Actions.acSaveConfig.SetVisible(visible);
    Actions.acSaveConfigAs.SetVisible(visible);
    // Save stays enabled in both cases; only its visibility follows the argument.
    Actions.acSaveConfig.SetEnabled(true);
}

void TMainWindowController::ShowEditControls() { SetEditControlsVisible(true); }

void TMainWindowController::HideEditControls() { SetEditControlsVisible(false); }

// For the time before tree nodes are destroyed: every node pointer reset here would otherwise
// dangle. GridPropertyList goes too, as it may belong to one of those nodes.
void TMainWindowController::ForgetSelection() {
    SelectedTreeNode = SelectedBusNode = SelectedDeviceNode = SelectedGroupNode = nullptr;
    GridPropertyList = nullptr;
    MainNode = nullptr;
    Modified.WatchedNode = nullptr;
    ForgetShownElement();
    ResetSelectionCache();
}

// The smaller step, for when only the shown element is in doubt: the selected nodes and the grid's
// list are kept.
void TMainWindowController::ForgetShownElement() {
    ShownNode = nullptr;
    // It may be about to go too; the tick takes the next one afresh.
    Modified.WatchedNode = nullptr;
    // Its rows may lie in the nodes about to go.
    ClearTagList();
}

// Ends this program, and only for its own main window: a null or foreign handle gives false and
// nothing happens.
bool TMainWindowController::TerminateWindowProcess(TWindowHandle window) {
    if (!window || window != Ports.View->Handle()) return false;
    return TerminateProcessById(getpid());
}

}  // namespace qrv::app
