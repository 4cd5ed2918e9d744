// The main window's timer handlers other than the stop's.
#include "app/core/MainWindowController.h"
#include "config/TreeAccess.h"
#include "runtime/MessageRouter.h"

namespace qrv::app {

namespace {

// The ancestor of `node` (itself included) of Category `wanted`, climbing
// while the category is none of `stops`; null when the climb ends elsewhere.
config::TreeNode* ClimbTo(const TMainWindowController& window, config::TreeNode* node, const std::string& wanted,
                          std::initializer_list<const char*> stops) {
    if (!node || window.GetElementCategory(node).empty()) return nullptr;
    while (node) {
        const std::string category = window.GetElementCategory(node);
        for (const char* stop : stops)
            if (category == stop) return category == wanted ? node : nullptr;
        node = node->Parent();
    }
    return nullptr;
}

std::string ValueAfterEquals(const std::string& line) {
    const size_t equals = line.find('=');
    return equals == std::string::npos ? line : line.substr(equals + 1);
}

}  // namespace

bool TMainWindowController::SameScriptValue(const std::string& line1, const std::string& line2) {
    const auto cut = [](std::string text) {
        text = ValueAfterEquals(text);
        const size_t marker = text.find("{:::}");
        // p + 1 characters from the 1-based position p.
        if (marker != std::string::npos) text.erase(marker, marker + 2);
        return text;
    };
    return cut(line1) == cut(line2);
}

void TMainWindowController::TMSetDataTimer() {
    if (SetDataTickBusy) return;
    SetDataTickBusy = true;
    try {
        RefreshRunTimeLists();
        TMessageRouter& router = App.Runtime.Router;
        const MessageListKind kinds[] = {MessageListKind::Main, MessageListKind::Trace, MessageListKind::Script};
        const int views[] = {kMessagesView, kTraceView, kScriptsView};
        for (int i = 0; i < 3; ++i)
            if (!MessageViewPaused(views[i])) router.Refresh(kinds[i], RunView().MessageView(views[i]));
    } catch (...) {
        // The next tick tries again.
    }
    SetDataTickBusy = false;
}

bool TMainWindowController::LinesEdited(const std::vector<std::string>& lines,
                                        const std::vector<std::string>& before) {
    if (lines.size() != before.size()) return true;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == before[i]) continue;
        if (line.find("SourceCode") != std::string::npos && SameScriptValue(line, before[i])) continue;
        bool ignored = false;
        const std::pair<const char*, bool*> marks[] = {{"Access=", &PluginAccessEdited},
                                                       {"Type=", &PluginTypeEdited},
                                                       {"IsHDA=", &PluginHdaEdited},
                                                       {"PluginProperties=", &PluginPropertiesEdited}};
        for (const auto& [key, mark] : marks) {
            if (line.find(key) == std::string::npos) continue;
            config::UpdateItemImages(Config.MainTree);
            if (*mark) {
                *mark = false;
                ignored = true;
                break;
            }
        }
        if (!ignored) return true;
    }
    return false;
}

void TMainWindowController::NoteWatchedEdit() {
    // The page's store may itself start a step, which comes here again.
    if (ServerRunning || !SelectedTreeNode || notingEdit_) return;
    notingEdit_ = true;
    struct TNoting {
        bool& flag;
        ~TNoting() { flag = false; }
    } noting{notingEdit_};
    config::TreeNode*& watched = Modified.WatchedNode;
    StoreElementProperties();
    if (SelectedTreeNode != watched) {
        watched = SelectedTreeNode;
        // The copy taken when the element was shown: an edit made before
        // this first look counts too.
        WatchedNodeLines = watched == ShownNode ? ShownNodeSnapshot : watched->Properties().Lines();
    }
    const std::vector<std::string>& lines = watched->Properties().Lines();
    if (!LinesEdited(lines, WatchedNodeLines)) return;
    Modified.SetModifiedOnEdit(watched, WatchedNodeLines);
    WatchedNodeLines = lines;
    // Seen once: showing another element finds no edit of it again.
    if (watched == ShownNode) ShownNodeSnapshot = lines;
}

void TMainWindowController::tmDesignTimeTimerTimer() {
    if (!tmDesignTimeTimer.Enabled() || ServerRunning || DesignTickBusy) return;
    DesignTickBusy = true;
    try {
        if (SelectedTreeNode) {
            if (!SelectedBusNode) SelectedBusNode = ClimbTo(*this, SelectedTreeNode, "Bus", {"Bus", "Main"});
            if (!SelectedDeviceNode)
                SelectedDeviceNode = ClimbTo(*this, SelectedTreeNode, "Device", {"Device", "Main"});
            if (!SelectedGroupNode)
                SelectedGroupNode =
                    ClimbTo(*this, SelectedTreeNode, "Group", {"Group", "Main", "Device", "SubDevice"});
        }
        NoteWatchedEdit();
        Actions.acUndo.SetEnabled(Undo.CanUndo());
        Actions.acRedo.SetEnabled(Undo.CanRedo());
        if (Modified.IsConfigModified() && !Actions.acSaveConfig.Enabled())
            Actions.acSaveConfig.SetEnabled(true);
        else if (!Modified.IsConfigModified() && Actions.acSaveConfig.Enabled())
            Actions.acSaveConfig.SetEnabled(false);
        // The editing commands follow the shown element alone (ShowTreeNode):
        // the context menu's items are set for the menu last opened and say
        // nothing about the element shown now.
    } catch (...) {
        // The next tick compares again.
    }
    DesignTickBusy = false;
}

void TMainWindowController::tmCheckRunTimeTimer() {
    const std::string first = FirstParameter();
    if (IsStartedWithParameters() && first.find("Automation") != std::string::npos) return;
    if (Ports.ServiceRunning) ServiceRunning = Ports.ServiceRunning();
    IWindowServing* serving = Ports.Serving;
    const int32_t da = serving ? serving->GetDAClientCount() : 1;
    const int32_t hda = serving ? serving->NumbrHDAClientConnections() : 0;
    const int32_t iec = serving ? serving->GetIEC104ConnectionCount() : 0;
    const int32_t items = serving ? serving->ActiveDAItemCount() : 0;
    std::string counts = T("Клиенты DA - ") + std::to_string(da - 1) + " " + std::to_string(items) +
                         T(" Клиенты HDA - ") + std::to_string(hda);
    if (App.Runtime.Services.IEC104Enabled) counts += " IEC104 - " + std::to_string(iec);
    SetStatus(2, counts);
    if (BannerRequested && !RunTimeBannerShown)
        ShowRunTimeBanner();
    else if (!BannerRequested && RunTimeBannerShown)
        HideRunTimeBanner();
    if (da >= 2) {
        NoDAClients = false;
        return;
    }
    NoDAClients = true;
    if (!IsStartedWithParameters() || !ServerRunning) return;
    if (first.find("-Embedding") != std::string::npos) {
        if (hda > 0) return;
        AutomaticStop();
    } else if (first != "NO" && !ServiceRunning) {
        AutomaticStop();
    }
}

void TMainWindowController::AutomaticStop() {
    if (!Actions.acStop.Visible()) return;
    RefuseNewClients = true;
    if (Ports.Serving) Ports.Serving->SetRefuseNewClients(true);
    tmCheckRunTime.SetEnabled(false);
    runState_.CloseAfterStop();
    acStopExecute();
}

void TMainWindowController::ParamCountTimerTimer() {
    ParamCountTimer.SetEnabled(false);
    if (!IsStartedWithParameters()) return;
    acStartExecute();
    if (ServerRunning) return;
    if (runState_.InStop()) {
        // A stop asked for during the start: the program ends after it.
        runState_.CloseAfterStop();
        return;
    }
    // Nobody is at the screen to start it again: the service manager sees the failure.
    Ports.Boxes->ShowServerMessage("Run mode was not started; the program ends with exit code 1");
    App.ExitCode = 1;
    RunView().CloseWindow();
}

}  // namespace qrv::app
