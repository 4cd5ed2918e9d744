#pragma once
// While it lives, a failure of the toolkit to open its display (no
// display set, or one that cannot be reached) ends the program with exit
// code 1 and a line on standard error saying why, instead of the toolkit's
// abort, which the crash handler would report as a crash. Made around the
// construction of the application object only: a fatal message later is a
// fault of its own.
#include <QtGlobal>
#include <memory>
#include <string>
#include <utility>

namespace qtapp {

inline constexpr int NoDisplayExitCode = 1;

class TNoDisplayExit {
public:
    explicit TNoDisplayExit(std::string program);
    ~TNoDisplayExit();
    TNoDisplayExit(const TNoDisplayExit&) = delete;
    TNoDisplayExit& operator=(const TNoDisplayExit&) = delete;
};

// The program's application object, made where a missing display ends the
// program as TNoDisplayExit says.
template <class Application, class... More>
std::unique_ptr<Application> MakeApplication(const std::string& program, int& argc, char** argv, More&&... more) {
    const TNoDisplayExit noDisplay(program);
    return std::make_unique<Application>(argc, argv, std::forward<More>(more)...);
}

// The line the program ends with, by the display variables it had (null
// for one not set).
std::string NoDisplayReason(const std::string& program, const char* display, const char* waylandDisplay,
                            const char* platform);

}  // namespace qtapp
