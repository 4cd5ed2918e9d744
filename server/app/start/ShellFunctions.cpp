#include "app/start/ShellFunctions.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <exception>

#include "config/TextCase.h"
#include "core/SplitText.h"

namespace qrv::app {
namespace {

// The exit status of a process ended with the code -9.
constexpr int TerminatedStatus = 247;

bool IsNumber(const std::string& text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void AppendToPathEnv(const std::string& folder) {
    std::string appended = folder;
    while (appended.size() > 1 && appended.back() == '/') appended.pop_back();
    const char* current = getenv("PATH");
    const std::string path = current && *current ? std::string(current) + ":" + appended : appended;
    setenv("PATH", path.c_str(), 1);
}

std::unique_ptr<std::vector<std::string>> SplitToStringList(std::string_view text, std::string_view separator) {
    try {
        return std::make_unique<std::vector<std::string>>(SplitTextToList(text, separator));
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string ProgramVersionText(const std::optional<std::string>& productVersion) {
    if (!productVersion) return "4.0.0";
    const auto parts = SplitToStringList(*productVersion, ".");
    if (!parts || parts->size() != 4) return "4.0.0";
    for (const std::string& part : *parts)
        if (!IsNumber(part)) return "4.0.0";
    return (*parts)[0] + "." + (*parts)[1] + "." + (*parts)[3];
}

bool TextsEqual(std::string_view a, std::string_view b) { return config::TextEquals(a, b); }

bool TerminateProcessById(pid_t pid) {
    if (pid == getpid()) _exit(TerminatedStatus);
    if (pid > 0) kill(pid, SIGKILL);
    return true;
}

}  // namespace qrv::app
