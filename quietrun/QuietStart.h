#pragma once
// Starting a file without a window and without waiting for it.
#include <string>

namespace quietrun {

// Starts the file alone, with no arguments, in a session of its own with its
// standard streams on /dev/null. An executable file runs itself; any other
// file (or one the kernel cannot execute) is read by /bin/sh. The path is
// one argument, never a shell command line. False when nothing was started.
bool StartQuietly(const std::string& path);

}  // namespace quietrun
