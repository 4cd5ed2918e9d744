// The run-time page of the main window: the history tab, the message popup,
// the clipboard, closing and the end of the session.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QSocketNotifier>

#include "app/MainForm.h"

namespace qrv::app {

namespace {

// The write end of the pipe the signal handler announces SIGTERM and SIGINT on.
int sessionPipe[2] = {-1, -1};

void AnnounceSessionEnd(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(sessionPipe[1], &byte, 1);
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
        controller_->SessionEnding();
        close();
    });
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        controller_->SessionEnding();
        close();
    });
}

}  // namespace qrv::app
