#pragma once
// The application object of the windowed server. An exception that escapes
// an event handler cannot be recovered from: it leaves a dump report and
// ends the process with exit code 1.
#include <QApplication>
#include <memory>

#include "app/start/StartupSettings.h"

namespace qrv::app {

class TQrvApplication : public QApplication {
public:
    // The dumps go to the data folder of the settings, once it is known.
    TQrvApplication(int& argc, char** argv, const TStartupSettings& settings);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    [[noreturn]] void EndAfterEscapedException(const char* what) const;

    const TStartupSettings& settings_;
};

// Makes the application object when it is first needed: by the start's
// step for it, or by a message box shown before that. The C locale, which
// the toolkit takes from the environment, is set again right after.
class TQtApplicationOwner {
public:
    TQtApplicationOwner(int& argc, char** argv, const TStartupSettings& settings)
        : argc_(argc), argv_(argv), settings_(settings) {}

    QApplication& Ensure();

private:
    int& argc_;
    char** argv_;
    const TStartupSettings& settings_;
    std::unique_ptr<TQrvApplication> application_;
};

}  // namespace qrv::app
