// Run start and the two stop stages of the main window, over TRunMode.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/core/MainWindowController.h"
#include "app/core/StartConfigPointer.h"
#include "config/TreeAccess.h"
#include "core/CommNode.h"
#include "win/Files.h"
#include "win/Time.h"

namespace qrv::app {

namespace {

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Stands in for the run-time page where the window has none.
class TNoRunTimeView : public IRunTimeView, public IMessageView {
public:
    void SetRunTimeListCount(size_t) override {}
    void RepaintRunTimeList() override {}
    IMessageView& MessageView(int) override { return *this; }
    void SetHistoryCount(size_t) override {}
    void FreezeHistory(const std::vector<config::TRunTimeListItem>&) override {}
    bool HistoryFrozen() const override { return false; }
    bool HistoryTabVisible() const override { return false; }
    void SetClipboardText(const std::string&) override {}
    void CloseWindow() override {}
    bool IsViewVisible() const override { return false; }
    void ShowLines(const std::deque<std::string>&) override {}
};

}  // namespace

IRunTimeView& TMainWindowController::RunView() {
    static TNoRunTimeView none;
    return Ports.RunTime ? *Ports.RunTime : none;
}

std::string TMainWindowController::FirstParameter() const {
    return IsStartedWithParameters() ? App.Settings.FirstParameter : std::string();
}

bool TMainWindowController::IsStartedByNo() const { return IsStartedWithParameters() && FirstParameter() == "NO"; }

bool TMainWindowController::ResolveStartConfig() {
    const std::string candidate = StartConfigCandidate(App.Settings.DataFolder);
    if (candidate.empty() || !win::FileExists(candidate)) return false;
    RunTimeItems.clear();
    BindConfigTree();
    RunTimeItems = config::CollectRunTimeItems(Config.MainTree);
    ResetSelectionCache();
    RunConfigPath = candidate;
    return true;
}

void TMainWindowController::ShowRunModeUi() {
    Actions.acStart.SetEnabled(false);
    Actions.acStop.SetEnabled(true);
    for (const char* tab : {"rpConfig", "rpOptions", "rpHelp"}) Ports.View->SetControlVisible(tab, false);
}

void TMainWindowController::ShowDesignModeUi() {
    Actions.acStart.SetEnabled(true);
    Actions.acStop.SetEnabled(false);
    for (const char* tab : {"rpConfig", "rpOptions", "rpHelp"}) Ports.View->SetControlVisible(tab, true);
    Ports.View->SetControlVisible("rpConfig", true);
}

void TMainWindowController::acStartExecute() {
    if (runState_.Phase() != TRunPhase::Design || !Actions.acStart.Enabled()) return;
    // The stop forgets the copies: an edit not compared yet counts now.
    tmDesignTimeTimerTimer();
    IMainView& view = *Ports.View;
    tmDesignTimeTimer.SetEnabled(false);
    view.RepaintRibbon();
    if (!ExeDir.empty() && chdir(ExeDir.c_str()) != 0) {
        // The folder of the program is only where relative paths start.
    }
    // Run mode runs the tree under the name of its file: a changed project,
    // and one without a file of its own, is saved first or not run. A start
    // with parameters has nobody to ask: without a start configuration it
    // ends below with the message that says so.
    const bool changed = Modified.IsConfigModified();
    if (changed || (CurrentConfigPath.empty() && !IsStartedWithParameters())) {
        SetStatus(1, "Save configuration");
        if (!SaveIfAsked(changed ? "Файл изменен! Не сохраненная конфигурация не будет запущена. Сохранить?"
                                 : "Конфигурация не сохранена. Сохранить её, чтобы сделать стартовой?",
                         TSaveNeed::SavedFile)) {
            SetStatus(1, T(" Конфигурирование"));
            tmDesignTimeTimer.SetEnabled(true);
            return;
        }
        acMakeConfigAsStartExecute();
    }
    acMakeConfigAsStartExecute();
    // The start configuration is the tree's own file, or nothing runs: the
    // header and the log never name a file the tree did not come from.
    if (!ResolveStartConfig() || RunConfigPath != CurrentConfigPath) {
        ShowServerMessage(T("Не определена стартовая конфигурация"));
        tmDesignTimeTimer.SetEnabled(true);
        view.SetBusyCursor(false);
        return;
    }
    CurrentConfigPath = RunConfigPath;

    bool buildFailed = false;
    std::string failure;
    runState_.BeginStart();
    {
        try {
            MessagePauseFlags = {};
            const std::string all = T("Режим вывода: Запущен Фильтр: Все сообщения ");
            for (const char* list : {"LVMessages", "LVTrace", "LVMesScripts"}) view.SetColumnCaptions(list, {all});
            view.SetColumnCaptions("lvHDA", {T("№"), T("Значение"), T("Качество"), T("Время записи"),
                                             T("Режим вывода: Запущен ")});
            MoveTreeToRunTimeView();
            view.SetControlVisible("tshDesignTime", false);
            view.SetControlVisible("tshRunTime", true);
            SetHeader("Стартовая конфигурация : ", FileNameOf(RunConfigPath));
            SetStatus(1, "RunTime");
            SetStatus(2, T("Клиенты DA - ") + "0 0" + T(" Клиенты HDA - ") + "0");
            view.SetBusyCursor(true);
            ProcessAppMessages();
            ShowRunModeUi();
            for (int list = kMessagesView; list <= kScriptsView; ++list) RunView().MessageView(list).ShowLines({});
            ProcessAppMessages();
            RunTimeItems.clear();
            BindConfigTree();
            SetStatus(1, "Init tags");
            RunTimeItems = config::CollectRunTimeItems(Config.MainTree);
            ResetSelectionCache();

            // Behind the progress window, which reports an error itself.
            const std::string error =
                RunModelBuild([this] { return run_->BuildRunMode(Config.MainTree); }, true);
            TakeUndoSwitchFromSettings();
            if (!error.empty() || !run_->Running()) {
                buildFailed = true;
                throw std::runtime_error(error.empty() ? "run-time build failed" : error);
            }

            if (Ports.Serving) Ports.Serving->ClearTagsOutOfServiceFlag();
            run_->OpenRunMode();
            SetStatus(1, "Open HdaOpc");
            if (Ports.Serving) Ports.Serving->StartHDAServer();
            ProcessAppMessages();
            run_->CreateRunMessageLists();
            App.Runtime.Router.LogServerMessage("Start Configuration " + RunConfigPath, "inf", "Server");
            ProcessAppMessages();
            // A stop asked for while messages ran ends the start here.
            if (!runState_.StopAskedDuringStart()) {
                run_->StartRunModeThreads([this](TCommNode& node) {
                    SetStatus(1, "Init " + node.NameInTree);
                    ProcessAppMessages();
                });
                if (IsStartedWithParameters()) HideBehindTrayIcon();
                Actions.acStop.SetVisible(true);
                view.SetBusyCursor(false);
                TMSetData.SetEnabled(true);
                ServerRunning = true;
                tmCheckRunTime.SetEnabled(true);
                RunTimeSelectedNode = nullptr;
                ClearRunTimeRows();
                ShownHistoryRecord = nullptr;
                view.SetControlVisible("tshHDA", false);
                Ports.View->SetMainTreeEnabled(true);
                config::ObjectTree& tree = Config.MainTree;
                config::TreeNode* first = tree.GetFirst();
                config::TreeNode* focused = tree.FocusedNode();
                SelectRunTimeNode(IsStartedWithParameters() || !focused ? first : focused);
                run_->StartServices([this](IRunModeService& service) {
                    if (runState_.StopAskedDuringStart()) return false;
                    const TRunServiceKind kind = Ports.Serving ? Ports.Serving->KindOf(service) : TRunServiceKind::Other;
                    if (BannerRequested) {
                        ClearBannerText();
                        HideRunTimeBanner();
                    }
                    if (kind == TRunServiceKind::OPCUA && App.Runtime.OPCUAConfigured) {
                        OPCUAConnectState = 1;
                        SetBannerText(T("Подключение OPC UA Сервера"));
                        ShowRunTimeBanner();
                    } else if (kind == TRunServiceKind::IEC104 && App.Runtime.Services.IEC104Enabled) {
                        SetStatus(1, "Start IEC104Server");
                    } else if (kind == TRunServiceKind::MQTT && App.Runtime.Services.MQTTEnabled) {
                        SetStatus(1, "Start MQTT Client");
                    }
                    return true;
                });
                if (BannerRequested) {
                    ClearBannerText();
                    HideRunTimeBanner();
                    OPCUAConnectState = 2;
                }
                SetStatus(1, "RunTime");
                if (!runState_.StopAskedDuringStart()) run_->StartPump();
            }
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "run start failed";
        }
    }
    if (!failure.empty()) {
        AbortRunStart(failure, !buildFailed);
        return;
    }
    const bool stopLater = runState_.StopAskedDuringStart();
    runState_.EndStart(run_->Running());
    if (stopLater) acStopExecute();
}

// Nothing half-started stays: both stop stages follow at once.
void TMainWindowController::AbortRunStart(const std::string& error, bool report) {
    if (report) {
        if (Ports.LogError) Ports.LogError(error);
        if (!IsStartedWithParameters()) ShowServerMessage(error);
    }
    // As a run, so that the stages bring the design page back also when
    // nothing was built.
    runState_.EndStart(true);
    acStopExecute();
    StopTimer.SetEnabled(false);
    if (runState_.BeginSecondStage()) acStopExecuteFromTimer();
}

void TMainWindowController::acStopExecute() {
    // During the start: it ends at its next step and stops then. During a
    // stop or the close: nothing new.
    if (runState_.Phase() == TRunPhase::Starting) runState_.AskStopDuringStart();
    if (runState_.Phase() != TRunPhase::Running) return;
    IMainView& view = *Ports.View;
    TMSetData.SetEnabled(false);
    tmCheckRunTime.SetEnabled(false);
    const bool refused =
        Ports.ConfirmStopWithClients && ServerRunning && !NoDAClients && !ComputerShuttingDown &&
        !Ports.Boxes->AskYesNo(T("У сервера есть клиенты.Все сеансы будут прекращены.Вы уверены в остановке сервера?"));
    // A signal or close while the question was open may have stopped already.
    if (!runState_.BeginStop()) return;
    if (refused) {
        runState_.RefuseStop();
        TMSetData.SetEnabled(true);
        tmCheckRunTime.SetEnabled(true);
        return;
    }
    HideRunTimeBanner();
    Ports.View->SetMainTreeEnabled(false);
    ServerRunning = false;
    view.SetBusyCursor(true);
    try {
        ShownHistoryRecord = nullptr;
        RunView().SetHistoryCount(0);
        view.SetControlVisible("tshHDA", false);
        ProcessAppMessages();
        SetStatus(1, T("Остановка работы") + " ");
        run_->RequestStop();
        TakeStopMarker();
    } catch (...) {
        // The second stage follows all the same.
    }
    StopTimer.SetEnabled(true);
}

// Tried every millisecond with the window alive, for a bounded time: a
// marker another process keeps must not hold the stop for ever.
void TMainWindowController::TakeStopMarker() {
    const std::string folder = Ports.StopMarkerFolder.empty()
                                   ? std::filesystem::path(App.Settings.DataFolder).parent_path().string()
                                   : Ports.StopMarkerFolder;
    const uint64_t start = win::GetTickCount64();
    while (StopMarker.Acquire(folder, StopMarkerName) != win::InstanceLockResult::Acquired) {
        if (win::GetTickCount64() - start >= Ports.StopMarkerWaitMs) {
            App.Runtime.Router.LogServerMessage("Stop marker " + std::string(StopMarkerName) + " held elsewhere: stop goes on",
                                                "err", "Server");
            return;
        }
        ProcessAppMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TMainWindowController::StopTimerTimer() {
    StopTimer.SetEnabled(false);
    // Once per stop: never a second stage inside another.
    if (runState_.BeginSecondStage()) acStopExecuteFromTimer();
}

void TMainWindowController::ShowStopWait(TCommNode* node, uint32_t leftMs) {
    SetStatus(1, T("Остановка работы") + " " + (node ? node->NameInTree : std::string()));
    // Whole seconds begun: the full budget reads 20, its last second 1.
    SetStatus(2, T("Осталось") + " " + std::to_string((leftMs + 999) / 1000));
    ProcessAppMessages();
}

void TMainWindowController::RunStopBeforeFree() {
    if (Ports.Serving) {
        Ports.Serving->StopHDAServer();
        Ports.Serving->RestartOPCDAThread();
        Ports.Serving->SetAllTagsOutOfService();
        Ports.Serving->DefineHDAItems();
    }
}

void TMainWindowController::RunStopEnding() {
    const std::string ending = T("Завершение работы ");
    SetStatus(1, ending);
    SetStatus(2, "");
    SetStatus(1, ending);
    App.Runtime.Router.LogServerMessage(ending, "inf", "Server");
}

void TMainWindowController::acStopExecuteFromTimer() {
    App.Settings.ClearStartedWithParameters();
    MinimizeToTray = false;
    IMainView& view = *Ports.View;
    config::TreeNode* focus = nullptr;
    try {
        TRunStopHooks hooks;
        hooks.Waiting = [this](TCommNode* node, uint32_t left) { ShowStopWait(node, left); };
        hooks.BeforeFree = [this] { RunStopBeforeFree(); };
        hooks.Ending = [this] { RunStopEnding(); };
        if (run_->Running()) {
            abandonedThreads_ += run_->StopRunMode(Ports.StopBudgetMs, hooks);
        } else {
            RunStopBeforeFree();
            RunStopEnding();
        }
        ShowDesignModeUi();
        MoveTreeToDesignView();
        view.SetControlVisible("tshRunTime", false);
        tmDesignTimeTimer.SetEnabled(false);
        view.SetControlVisible("tshDesignTime", true);
        StopMarker.Release();
        ProcessAppMessages();
        SetHeader("Teкущая конфигурация : ", FileNameOf(CurrentConfigPath));
        RunTimeItems.clear();
        // The run-time view showed the same tree: its focused node is the one.
        focus = Config.MainTree.FocusedNode();
        SetStatus(1, T("Конфигурирование"));
        view.SetBusyCursor(false);
        if (focus) {
            SelectedTreeNode = focus;
            ShowNodeProperties(focus);
        }
        ForgetRunWrites(focus);
        ProcessAppMessages();
        tmDesignTimeTimer.SetEnabled(true);
    } catch (...) {
        // The design page comes back whatever failed; what was not freed
        // stays for the next run to replace.
        ShowDesignModeUi();
        try {
            if (TreeInRunTimeView) MoveTreeToDesignView();
            view.SetControlVisible("tshRunTime", false);
            view.SetControlVisible("tshDesignTime", true);
        } catch (...) {
        }
        ForgetRunWrites(nullptr);
        tmDesignTimeTimer.SetEnabled(true);
        focus = nullptr;
    }
    EndSecondStopStage(focus);
}

void TMainWindowController::EndSecondStopStage(config::TreeNode* focus) {
    StopMarker.Release();
    RunView().SetRunTimeListCount(0);
    ClearRunTimeRows();
    RunTimeSelectedNode = nullptr;
    App.Runtime.Router.SetSelection(nullptr, 0, nullptr);
    ConfigTree = nullptr;
    UpdateSelectedAncestors(SelectedTreeNode);
    Ports.View->SetBusyCursor(false);
    runState_.EndStop();
    if (runState_.Phase() == TRunPhase::Closing) {
        RunView().CloseWindow();
        return;
    }
    // The run-time view focused it already: shown as such, with its own
    // commands and tag list, not those of the element shown before the run.
    if (focus) ShowTreeNode(focus);
}

}  // namespace qrv::app
