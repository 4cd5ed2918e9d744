/*
 * Replaces Qt's message handler for the lifetime of a TNoDisplayExit and turns a fatal message
 * into a one-line reason and a plain exit. Qt's handler is a bare function pointer without user
 * data, so the program name and the former handler sit in function-local statics.
 */
#include "qtapp/NoDisplayExit.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <QString>

namespace qtapp {

namespace {

std::string& Program() {
    static std::string program;
    return program;
}

QtMessageHandler& Previous() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

void EndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (Previous()) Previous()(type, context, message);
        else std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    const std::string line = NoDisplayReason(Program(), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                             std::getenv("QT_QPA_PLATFORM"));
    std::fprintf(stderr, "%s\n", line.c_str());
    // _exit skips the usual flushing of stdio, so buffered output has to be written here.
    std::fflush(nullptr);
    _exit(NoDisplayExitCode);
}

bool Set(const char* value) { return value && *value; }

}  // namespace

TNoDisplayExit::TNoDisplayExit(std::string program) {
    // Set before the handler goes in, because the handler reads it.
    Program() = std::move(program);
    Previous() = qInstallMessageHandler(EndWithoutDisplay);
}

TNoDisplayExit::~TNoDisplayExit() { qInstallMessageHandler(Previous()); }

std::string NoDisplayReason(const std::string& program, const char* display, const char* waylandDisplay,
                            const char* platform) {
    const std::string head = program + ": the window cannot be shown: ";
    // A platform named explicitly is reported first, whatever the displays say; DISPLAY comes
    // before WAYLAND_DISPLAY when both are set.
    if (Set(platform)) return head + "the display platform \"" + platform + "\" could not be started";
    if (!Set(display) && !Set(waylandDisplay))
        return head + "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    if (Set(display)) return head + "the display \"" + std::string(display) + "\" cannot be opened";
    return head + "the display \"" + std::string(waylandDisplay) + "\" cannot be opened";
}

}  // namespace qtapp
