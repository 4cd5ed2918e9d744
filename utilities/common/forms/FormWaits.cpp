/*
 * Pairs the application's wait cursor with its restoring and offers two kinds of pause.
 */
#include "FormWaits.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace qrv::util {

void TBusyCursor::Set(bool busy) {
    // Qt stacks override cursors, so a repeated Set(true) must not push a second one.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void PauseWithEvents(int ms) {
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BlockingFormWait(int ms) { QThread::msleep(ulong(ms)); }

}  // namespace qrv::util
