#pragma once
// The running processes, read from /proc, in place of a Toolhelp snapshot.
#include <sys/types.h>

#include <string>
#include <vector>

namespace win {

struct ProcessEntry {
    pid_t pid = 0;
    pid_t parentPid = 0;
    // File name of the executable without its folder; the kernel's short
    // command name when the executable cannot be read (another user's
    // process, a kernel thread).
    std::string exeName;
};

// Processes, not threads, in no particular order; one that ends while the
// list is read is left out.
std::vector<ProcessEntry> ListProcesses();

}  // namespace win
