#pragma once
// One offscreen QApplication for widget tests, and a way to act on a modal
// window once its own event loop runs.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>

// The application object of the test program, made offscreen on first use.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "qrvtest";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// Calls act with the active modal window as soon as one is shown (checked
// every 10 ms). Gives up after timeoutMs and then calls act with null.
inline void WhenModalShown(std::function<void(QWidget*)> act, int timeoutMs = 20000) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        *waited += 10;
        if (!modal && *waited < timeoutMs) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start(10);
}
