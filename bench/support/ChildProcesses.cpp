/*
 * Finds the program's living children through /proc and ends them, both on request and from a
 * signal handler. Linux lists children per thread, so LivingChildren walks the thread folders and
 * gathers the list of each into one array. EndChildren repeats that scan to see who is left. As
 * all this may run after a crash, text is put together in stack buffers and no heap or stdio is
 * used.
 */
#include "ChildProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <initializer_list>

namespace qrvbench {
namespace {

// Appends the decimal number to the text at `end`; the new end.
char* AppendNumber(char* end, long number) {
    // The digits come out lowest first and are copied backwards: 120 is stored as 0, 2, 1. The
    // number must not be negative; zero still gives one digit.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (n > 0) *end++ = digits[--n];
    *end = '\0';
    return end;
}

char* Append(char* end, const char* text) {
    while (*text) *end++ = *text++;
    *end = '\0';
    // The result points at the terminator, so the next append continues there.
    return end;
}

// The file's first bytes, zero-terminated; their number, 0 when unreadable.
size_t ReadStart(const char* path, char* buffer, size_t size) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // One byte is kept back for the terminator.
    const ssize_t n = ::read(fd, buffer, size - 1);
    ::close(fd);
    buffer[n > 0 ? n : 0] = '\0';
    return n > 0 ? size_t(n) : 0;
}

// A child that has ended but is not yet collected is not living.
bool Living(pid_t pid) {
    char path[64];
    Append(AppendNumber(Append(path, "/proc/"), pid), "/stat");
    char stat[512];
    if (ReadStart(path, stat, sizeof stat) == 0) return false;
    // The program name in parentheses may itself hold spaces or ")", so the last ")" is the one
    // before the state: in "12 (a) b) S 1" that finds S.
    const char* close = std::strrchr(stat, ')');
    return close && close[1] == ' ' && close[2] != 'Z' && close[2] != 'X';
}

// The children of one thread, from its "children" list.
size_t ChildrenOfThread(const char* tid, pid_t* pids, size_t count, size_t capacity) {
    char path[96];
    Append(Append(Append(path, "/proc/self/task/"), tid), "/children");
    char list[4096];
    if (ReadStart(path, list, sizeof list) == 0) return count;
    for (const char* at = list; *at && count < capacity;) {
        long pid = 0;
        while (*at >= '0' && *at <= '9') pid = pid * 10 + (*at++ - '0');
        while (*at == ' ' || *at == '\n') ++at;
        if (pid > 0 && Living(pid_t(pid))) pids[count++] = pid_t(pid);
    }
    return count;
}

// The record layout getdents64 fills in; d_reclen leads to the next record, as names differ in
// length.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

void SleepMs(long ms) {
    // Good for less than 1000 ms, since tv_nsec must stay below one second; 10 ms gives
    // 10,000,000.
    timespec pause{0, ms * 1000000L};
    ::nanosleep(&pause, nullptr);
}

void EndChildrenAndDie(int signal) {
    EndChildren(2000);
    ::raise(signal);
}

}  // namespace

size_t LivingChildren(pid_t* pids, size_t capacity) {
    // opendir would allocate, which a signal handler must not do.
    const int tasks = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tasks < 0) return 0;
    size_t count = 0;
    alignas(LinuxDirent64) char entries[4096];
    for (long n; (n = ::syscall(SYS_getdents64, tasks, entries, sizeof entries)) > 0;) {
        for (long offset = 0; offset < n;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(entries + offset);
            offset += entry->d_reclen;
            // Skips "." and "..".
            if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
                count = ChildrenOfThread(entry->d_name, pids, count, capacity);
        }
    }
    ::close(tasks);
    return count;
}

size_t EndChildren(int graceMs) {
    pid_t pids[256];
    const size_t found = LivingChildren(pids, 256);
    for (size_t i = 0; i < found; ++i) ::kill(pids[i], SIGTERM);
    // Ends early when no child is left; a grace of 2000 allows at most 200 pauses.
    for (int waited = 0; waited < graceMs && LivingChildren(pids, 256) > 0; waited += 10) SleepMs(10);
    // A new scan, so SIGKILL goes to those still living and not to the earlier list.
    const size_t left = LivingChildren(pids, 256);
    for (size_t i = 0; i < left; ++i) ::kill(pids[i], SIGKILL);
    return found;
}

void EndChildrenOnFatalSignals() {
    // A stack of its own, so a stack overflow still reaches the handler.
    static char stack[64 * 1024];
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_handler = EndChildrenAndDie;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

}  // namespace qrvbench
