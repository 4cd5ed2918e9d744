#pragma once
// What /proc tells of another process: its resident memory and the CPU time
// its main thread has used. Needs no test framework.
#include <sys/types.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace qrvtest {

// Resident memory of the process, kB; -1 when it cannot be read.
inline long ResidentKB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// User and system time of the process's main thread, in clock ticks; -1
// when it cannot be read.
inline long MainThreadTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos) return -1;
    // The fields after the name, from the third (the state) on.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long utime = -1;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) return utime + std::stol(field);
    }
    return -1;
}

}  // namespace qrvtest
