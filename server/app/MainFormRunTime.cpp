// The run-time page of the main window: the history tab, the message popup,
// the clipboard, closing and the end of the session.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include "app/MainForm.h"

namespace qrv::app {

namespace {

// The write end of the pipe the signal handler announces SIGTERM and SIGINT on.
int sessionPipe[2] = {-1, -1};

// How often an ending session looks again for a dialog still open.
constexpr int kSessionEndRetryMs = 20;

void AnnounceSessionEnd(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(sessionPipe[1], &byte, 1);
}

// Ends the dialog's loop as its No (or Cancel) would, without the questions
// a dialog may ask before it lets itself be closed.
void AnswerNo(QWidget& modal) {
    if (auto* box = qobject_cast<QMessageBox*>(&modal))
        box->done(QMessageBox::No);
    else if (auto* dialog = qobject_cast<QDialog*>(&modal))
        dialog->done(QDialog::Rejected);
    else
        modal.close();
}

QTabWidget* TabsOf(QWidget* page) {
    QWidget* stack = page ? page->parentWidget() : nullptr;
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

}  // namespace

bool TMainForm::HistoryTabVisible() const {
    auto* page = findChild<QWidget*>("tshHDA");
    QTabWidget* tabs = TabsOf(page);
    return tabs && tabs->isTabVisible(tabs->indexOf(page));
}

void TMainForm::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TMainForm::BuildMessagePopup() {
    pupmAPI = new QMenu(this);
    pupmAPI->setObjectName("pupmAPI");
    pupmAPI->setStyle(menuStyle_.get());
    const auto item = [this](const char* name, const char* caption, void (TMainWindowController::*handler)()) {
        QAction* action = pupmAPI->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, handler] { (controller_.get()->*handler)(); });
    };
    item("pupmTempStop", "Приостановить", &TMainWindowController::pupmTempStopClick);
    item("pupmClear", "Очистить", &TMainWindowController::pupmClearClick);
    item("pupmCopyMesToClipboard", "Копировать в буфер обмена", &TMainWindowController::pupmCopyMesToClipboardClick);
}

void TMainForm::MessagePopup(int view, QTableView* list, const QPoint& position) {
    controller_->MessageViewMouseDown(view, true);
    QAction* pause = pupmAPI->findChild<QAction*>("pupmTempStop");
    pause->setText(QString::fromStdString(controller_->MessagePopupPauseCaption));
    pupmAPI->findChild<QAction*>("pupmClear")->setVisible(controller_->MessagePopupClearVisible);
    pupmAPI->popup(list->viewport()->mapToGlobal(position));
}

// In run mode the close comes back once the stop has ended.
void TMainForm::closeEvent(QCloseEvent* event) {
    if (!controller_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    controller_->FormClose();
    closed_ = true;
    event->accept();
}

void InstallSessionEndSignals() {
    if (sessionPipe[0] >= 0) return;
    if (pipe2(sessionPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = AnnounceSessionEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void TMainForm::WatchSessionEnd() {
    InstallSessionEndSignals();
    if (sessionPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(sessionPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (read(sessionPipe[0], bytes, sizeof bytes) > 0) {
        }
        EndSession();
    });
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { EndSession(); });
}

// A dialog open when the session ends would hold the program in its loop
// until someone answers it: it is answered "No" (its loop ends), and the
// close runs once the window's own loop is back, as it does without one.
// A progress window closes itself when its build is done; a tree command
// under way is let finish; so is a menu's loop, which is closed. What still
// holds the window after the stop's budget no longer delays the close.
void TMainForm::EndSession() {
    controller_->SessionEnding();
    if (!sessionEnding_.isValid()) sessionEnding_.start();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !qobject_cast<dialogs::TInitForm*>(modal)) AnswerNo(*modal);
    const bool held = QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
                      controller_->TreeEditBusy || QThread::currentThread()->loopLevel() > 1;
    if (held && sessionEnding_.elapsed() < controller_->Ports.StopBudgetMs) {
        QTimer::singleShot(kSessionEndRetryMs, this, [this] { EndSession(); });
        return;
    }
    close();
}

}  // namespace qrv::app
