/*
 * Wraps the delivery of every event in a catch that reports and ends the process, and creates the
 * application object on first demand.
 */
#include "app/QrvApplication.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/start/EscapedException.h"
#include "qtapp/NoDisplayExit.h"
#include "scripting/ScriptContext.h"

namespace qrv::app {

TQrvApplication::TQrvApplication(int& argc, char** argv, const TStartupSettings& settings)
    : QApplication(argc, argv), settings_(settings) {}

bool TQrvApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        EndAfterEscapedException(error.what());
    } catch (...) {
        // Something other than a standard exception has no text, so null is passed.
        EndAfterEscapedException(nullptr);
    }
}

void TQrvApplication::EndAfterEscapedException(const char* what) const {
    ReportEscapedException(settings_.DataFolder, what);
    // _exit() runs no destructors and flushes no streams, so buffered output is written out first.
    std::fflush(nullptr);
    _exit(EscapedExceptionExitCode);
}

QApplication& TQtApplicationOwner::Ensure() {
    if (!application_) {
        // Without a display the program says why and ends; no crash report.
        const std::string program = argc_ > 0 ? std::filesystem::path(argv_[0]).filename().string() : "qrv";
        application_ = qtapp::MakeApplication<TQrvApplication>(program, argc_, argv_, settings_);
        // Runs just once, with the creation; later calls return the same object.
        SetScriptLocale();
    }
    return *application_;
}

}  // namespace qrv::app
