#include "QuietRun.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "QuietStart.h"

namespace quietrun {
namespace {

constexpr const char* kUsage = "use : quietrun <filename.bat>";
constexpr const char* kCaption = "quietrun";

bool HasEnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt ends the process when no display can be opened, so ask first.
bool CanShowWindows() {
    return HasEnvironmentText("QT_QPA_PLATFORM") || HasEnvironmentText("DISPLAY") ||
           HasEnvironmentText("WAYLAND_DISPLAY");
}

void ShowMessage(int argc, char** argv, const char* text) {
    if (!QApplication::instance() && !CanShowWindows()) {
        std::fprintf(stderr, "%s\n", text);
        return;
    }
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
    QMessageBox box(QMessageBox::NoIcon, kCaption, QString::fromUtf8(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace

int QuietRunMain(int argc, char** argv) {
    try {
        if (argc > 1)
            StartQuietly(argv[1]);
        else
            ShowMessage(argc, argv, kUsage);
    } catch (const std::exception& e) {
        ShowMessage(argc, argv, e.what());
    }
    return 0;
}

}  // namespace quietrun
