// Closing the main window, its tray icon and the end of the session.
#include "app/core/MainWindowController.h"
#include "runtime/RunTimeOperations.h"

namespace qrv::app {

bool TMainWindowController::FormCloseQuery() {
    // The close the answers allowed, coming back once the stop is done.
    if (runState_.Phase() == TRunPhase::Closing) return true;
    // A close already waits for the stop under way: the window closes once
    // the stop is done, and a further close asks nothing again.
    if (runState_.InStop() && runState_.ClosesAfterStop()) return false;
    // Outside design mode the window closes once the second stop stage is
    // done, never while a node thread may still use what closing frees; a
    // close during a stop only marks it.
    const auto stopThenClose = [this](bool leavePage) {
        if (runState_.Phase() != TRunPhase::Design) {
            runState_.CloseAfterStop();
            acStopExecute();
            return false;
        }
        if (leavePage && !CanLeavePropertyPage()) return false;
        // The end of the session asks nothing; otherwise a project is never
        // lost to a close: a save not made keeps the window.
        if (!ComputerShuttingDown && !SaveBeforeClosing()) return false;
        return runState_.BeginClose();
    };
    if (ComputerShuttingDown) {
        App.Runtime.Router.LogServerMessage("ComputerNeedShutdown is true", "inf", "Server");
        return stopThenClose(false);
    }
    if (NoDAClients) {
        if (Actions.acStop.Enabled() && !IsStartedByNo() &&
            !Ports.Boxes->AskYesNo(T("Вы в режиме RunTime.Вы уверены в выходе из  сервера?")))
            return false;
        return stopThenClose(true);
    }
    if (IsStartedByNo()) return stopThenClose(false);
    if (Ports.Boxes->AskYesNo(T("У сервера есть клиенты.Вы уверены в выходе?"))) return stopThenClose(false);
    HideBehindTrayIcon();
    return false;
}

bool TMainWindowController::SaveBeforeClosing() {
    // The design model is not built again for a window about to close.
    FormClosing = true;
    const bool goOn = SaveIfAsked("Файл изменен! Сохранить?", TSaveNeed::Saved);
    FormClosing = false;
    return goOn;
}

void TMainWindowController::FormClose() {
    Ports.View->SetBusyCursor(true);
    WindowClosing = true;
    try {
        if (Ports.Serving) Ports.Serving->StopServingThreads();
    } catch (...) {
        // The close goes on.
    }
    try {
        Ports.Tray->NotifyTray(2);
        // A node thread left running after its stop keeps what it uses.
        if (!run_->Running() && abandonedThreads_ == 0) FreeRunTimeGlobals(App.Runtime);
    } catch (...) {
        // The close goes on.
    }
    ClearTagList();
    Ports.View->SetBusyCursor(false);
}

void TMainWindowController::ShClick() {
    Ports.Tray->NotifyTray(2);
    IMainView& view = *Ports.View;
    view.CentreOnScreen();
    if (RememberedWindowTop != -1) {
        view.SetTop(RememberedWindowTop);
        RememberedWindowTop = -1;
    }
    view.BringToFront();
    MinimizeToTray = true;
}

void TMainWindowController::acExitFromProgramExecute() { RunView().CloseWindow(); }

void TMainWindowController::SessionEnding() { ComputerShuttingDown = true; }

}  // namespace qrv::app
