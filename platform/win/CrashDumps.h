#pragma once
// The dump files of the crash handler: report texts in
// <data folder>/SERVERLOGS/ErrorDumps named after the UTC time
// ("2024_03_05 14_07_09_042.dmp"), so that their names sort in time order.
// Before each new dump the oldest are deleted until 4 are left, so at most
// 5 exist afterwards.
#include <limits.h>

#include <string>

#include "win/CrashText.h"

namespace win {

// The folders of one data folder, kept in fixed storage so that a signal
// handler can use them. Prune and CreateDump are async-signal-safe.
class TCrashDumpFolder {
public:
    // False, and no paths, when they do not fit.
    bool Set(const std::string& dataFolder);

    const char* Logs() const { return logs_; }
    const char* CrashLog() const { return crashLog_; }

    // Deletes the oldest "*.dmp" files, by the byte order of their names,
    // until at most 4 are left; failed deletions are passed over. Nothing
    // when the folder is missing.
    void Prune() const;
    // Creates the data folder, SERVERLOGS and ErrorDumps (one level each)
    // when missing and a dump file named
    // after the current UTC time (one of that name is replaced), mode 0600;
    // the open descriptor, or -1.
    int CreateDump() const;

private:
    char data_[PATH_MAX] = {};
    char logs_[PATH_MAX] = {};
    char dumps_[PATH_MAX] = {};
    char crashLog_[PATH_MAX] = {};
};

// Makes backtrace and dladdr ready (libraries loaded, symbols bound), so
// that their use in a signal handler allocates nothing.
void PrepareBacktrace();
// " [" + the file of the module holding the address + "]", the module's base
// in hexadecimal when it has no file name, nothing when it lies in none;
// with the offset in the module behind the name when asked.
void AddModuleOf(TCrashText& text, const void* address, bool withOffset = false);
// "ContextRecord:" and then the calling thread's frames, one line each
// ("#0 0x... [module +0x...]"), starting at `firstFrame` when it is among
// them.
void WriteBacktrace(int fd, const void* firstFrame = nullptr);

// PruneCrashDumps and WriteCrashDump of the data folder, for failures that
// are no signal (an exception that escaped): the report holds no exception
// record, only the backtrace of the caller.
void PruneCrashDumps(const std::string& dataFolder);
void WriteCrashDump(const std::string& dataFolder);

}  // namespace win
