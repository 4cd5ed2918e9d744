#pragma once
// While it lives, a failure of the toolkit to open its display (no
// display set, or one that cannot be reached) ends the program with exit
// code 1 and a line on standard error saying why, instead of the toolkit's
// abort, which the crash handler would report as a crash. Made around the
// construction of the application object only: a fatal message later is a
// fault of its own.
#include <QtGlobal>
#include <string>

namespace qtapp {

inline constexpr int NoDisplayExitCode = 1;

class TNoDisplayExit {
public:
    explicit TNoDisplayExit(std::string program);
    ~TNoDisplayExit();
    TNoDisplayExit(const TNoDisplayExit&) = delete;
    TNoDisplayExit& operator=(const TNoDisplayExit&) = delete;

private:
    QtMessageHandler previous_;
};

// The line the program ends with, by the display variables it had (null
// for one not set).
std::string NoDisplayReason(const std::string& program, const char* display, const char* waylandDisplay,
                            const char* platform);

}  // namespace qtapp
