/*
 * Keeps crash reports as files below the data folder and writes the backtraces in them. Set builds
 * the paths ahead in fixed buffers, so that Prune and CreateDump can work with stack storage and
 * system calls while a signal is handled. Pruning and creating are separate steps: a caller that
 * wants the number of files bounded prunes first.
 */
#include "win/CrashDumps.h"

#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace win {
namespace {

constexpr int KeptDumps = 4;
constexpr int MaxFrames = 64;
constexpr size_t NameRoom = 256;

bool CopyPath(char (&target)[PATH_MAX], const std::string& path) {
    // A length equal to PATH_MAX is refused too, as the zero needs a byte.
    if (path.size() >= PATH_MAX) return false;
    std::memcpy(target, path.c_str(), path.size() + 1);
    return true;
}

bool IsDumpName(const char* name) {
    const size_t length = std::strlen(name);
    return length >= 4 && std::strcmp(name + length - 4, ".dmp") == 0;
}

// One pass over the folder's entries: the number of dump files and the
// smallest dump name greater than `after` (any when `after` is empty).
struct TDumpScan {
    int count = 0;
    char smallest[NameRoom] = {};
};

TDumpScan ScanDumps(int folder, const char* after) {
    TDumpScan scan;
    // Reading moves the descriptor's position, and Prune scans the same descriptor repeatedly. The
    // entries are read by the raw system call because opendir allocates memory.
    lseek(folder, 0, SEEK_SET);
    alignas(8) char buffer[4096];
    for (;;) {
        const long read = syscall(SYS_getdents64, folder, buffer, sizeof(buffer));
        // Zero is the end and a negative value an error; both return what was found so far.
        if (read <= 0) return scan;
        for (long offset = 0; offset < read;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            // Names too long for `smallest` are neither counted nor copied.
            if (entry->d_type == DT_DIR || !IsDumpName(name) || std::strlen(name) >= NameRoom) continue;
            ++scan.count;
            // Comes after the count, which therefore covers names up to `after` as well.
            if (*after && std::strcmp(name, after) <= 0) continue;
            if (!scan.smallest[0] || std::strcmp(name, scan.smallest) < 0) std::strcpy(scan.smallest, name);
        }
    }
}

void AddDumpName(TCrashText& text, const TUtcTime& time) {
    text.AddNumber(time.year, 4).Add("_").AddNumber(time.month, 2).Add("_").AddNumber(time.day, 2);
    text.Add(" ").AddNumber(time.hour, 2).Add("_").AddNumber(time.minute, 2).Add("_");
    text.AddNumber(time.second, 2).Add("_").AddNumber(time.millisecond, 3).Add(".dmp");
}

}  // namespace

bool TCrashDumpFolder::Set(const std::string& dataFolder) {
    // The 40 below is "/ErrorDumps" with 11 characters, a slash and the 27 of a dump name, and the
    // zero.
    const std::string logs = dataFolder + "/SERVERLOGS";
    // Room for the dump name and its zero behind the folder.
    const bool fits = logs.size() + 40 < PATH_MAX && CopyPath(data_, dataFolder) && CopyPath(logs_, logs) &&
                      CopyPath(dumps_, logs + "/ErrorDumps") && CopyPath(crashLog_, logs + "/crash.log");
    // All or nothing: with an empty path Prune cannot open the folder and CreateDump returns -1.
    if (!fits) data_[0] = logs_[0] = dumps_[0] = crashLog_[0] = '\0';
    return fits;
}

void TCrashDumpFolder::Prune() const {
    const int folder = open(dumps_, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    // The names are deleted in ascending order, each found by one pass; a
    // name that cannot be deleted is passed over like a deleted one.
    char deleted[NameRoom] = {};
    // With 7 dumps the excess is 3, and the three smallest names go.
    const int excess = ScanDumps(folder, deleted).count - KeptDumps;
    for (int i = 0; i < excess; ++i) {
        const TDumpScan scan = ScanDumps(folder, deleted);
        // The folder may have lost files since the count.
        if (!scan.smallest[0]) break;
        unlinkat(folder, scan.smallest, 0);
        std::strcpy(deleted, scan.smallest);
    }
    close(folder);
}

int TCrashDumpFolder::CreateDump() const {
    if (!dumps_[0]) return -1;
    // Parents come first, since mkdir makes one level. The results are ignored: an existing folder
    // is an error here as well, and a real failure shows when the file is opened.
    mkdir(data_, 0755);
    mkdir(logs_, 0755);
    mkdir(dumps_, 0755);
    TCrashText name;
    AddDumpName(name.Add("/"), UtcNow());
    // Set left room for the name behind the folder.
    char path[PATH_MAX];
    const size_t folderLength = std::strlen(dumps_);
    std::memcpy(path, dumps_, folderLength);
    std::memcpy(path + folderLength, name.CString(), name.Length() + 1);
    // O_NOFOLLOW makes the open fail when the name is a symbolic link, instead of writing to its
    // target.
    const int dump = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The mode given to open applies to new files alone and is narrowed by the umask; this sets it
    // on a replaced file too.
    if (dump >= 0) fchmod(dump, 0600);
    return dump;
}

void PrepareBacktrace() {
    void* frame = nullptr;
    backtrace(&frame, 1);
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&PrepareBacktrace), &info);
}

void AddModuleOf(TCrashText& text, const void* address, bool withOffset) {
    Dl_info info{};
    if (!dladdr(address, &info)) return;
    const uintptr_t base = reinterpret_cast<uintptr_t>(info.dli_fbase);
    text.Add(" [");
    if (info.dli_fname && info.dli_fname[0])
        text.Add(info.dli_fname);
    else
        text.AddHex(base);
    // The offset from the load base stays the same when the module is loaded at another address,
    // so it can be looked up later.
    if (withOffset) text.Add(" +").AddHex(reinterpret_cast<uintptr_t>(address) - base, 1);
    text.Add("]");
}

void WriteBacktrace(int fd, const void* firstFrame) {
    void* frames[MaxFrames];
    const int count = backtrace(frames, MaxFrames);
    // Stays 0 when `firstFrame` is not found, so the whole trace is written. When it is found, the
    // frames of the signal handling before it are left out.
    int first = 0;
    for (int i = 0; i < count; ++i)
        if (frames[i] == firstFrame) first = i;
    TCrashText line;
    line.Add("ContextRecord:\n").WriteTo(fd);
    for (int i = first; i < count; ++i) {
        line.Clear();
        line.Add("#").AddNumber(uint64_t(i - first)).Add(" ").AddHex(reinterpret_cast<uintptr_t>(frames[i]));
        AddModuleOf(line, frames[i], true);
        line.Add("\n").WriteTo(fd);
    }
}

void PruneCrashDumps(const std::string& dataFolder) {
    TCrashDumpFolder folder;
    if (folder.Set(dataFolder)) folder.Prune();
}

void WriteCrashDump(const std::string& dataFolder) {
    TCrashDumpFolder folder;
    if (!folder.Set(dataFolder)) return;
    const int dump = folder.CreateDump();
    if (dump < 0) return;
    WriteBacktrace(dump);
    close(dump);
}

}  // namespace win
