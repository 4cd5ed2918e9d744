#pragma once
// Small functions of the application shell that other subsystems call.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::app {

// Appends ":" and the folder, without a trailing "/", to PATH of the
// process; PATH reaches only the processes the server starts. An empty PATH
// gets no separator, which would name the current folder.
void AppendToPathEnv(const std::string& folder);

// Every separator becomes a line break and the text is split into lines
// (SplitTextToList); a new list, or null when building it fails.
std::unique_ptr<std::vector<std::string>> SplitToStringList(std::string_view text, std::string_view separator);

// "a.b.d" of a product version "a.b.c.d" (the third number dropped);
// "4.0.0" without a version of four numbers.
std::string ProgramVersionText(const std::optional<std::string>& productVersion);

// Equal with letter case counting.
bool TextsEqual(std::string_view a, std::string_view b);

// Ends the process at once with exit status 247 (-9): this process itself
// without any clean-up, another one by SIGKILL when it may be signalled. A
// process id below 1 names no single process and is left alone. Always true.
bool TerminateProcessById(pid_t pid);

}  // namespace qrv::app
