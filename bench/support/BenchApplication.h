#pragma once
// The application object of a benchmark with windows, made offscreen on
// first use and never destroyed.
#include <stdlib.h>

#include <QApplication>

inline QApplication& BenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}
