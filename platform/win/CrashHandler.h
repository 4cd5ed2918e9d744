#pragma once
// The crash handler of the server. A fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) on any thread cannot be recovered from: the handler
// writes one line naming the signal and where the thread was (the place
// hook, below) to stderr and, behind the UTC time, to SERVERLOGS/crash.log;
// then prunes the dumps and writes a dump report (CrashDumps.h): the
// exception record (code, flags, address and module, the memory access of
// an access violation) and the backtrace; then ends the process with exit
// code 100. Linux has no minidump, and a memory image would hold the
// process's secrets, so the report is text.
//
// The handler runs on the thread's alternate signal stack (every TThread
// has one) and uses only async-signal-safe calls, besides dladdr and
// backtrace, which the installer makes ready. When a second thread crashes
// meanwhile, it waits for the first one's exit.
#include <string>

#include "win/CrashText.h"

namespace win {

// Adds to the report line where the crashing thread was (" in ...").
// Runs in the signal handler: it may only read memory and add text.
using CrashPlaceHook = void (*)(TCrashText& line);
// Set once, by a static initializer of the code that marks its threads.
void SetCrashPlaceHook(CrashPlaceHook hook);

// Installs the handler for the dumps and the crash.log of `dataFolder` and
// creates its SERVERLOGS when missing. Called once, at program start. Not
// for sanitizer-checked runs other than the crash tests' own: it replaces
// the sanitizers' handlers.
void InstallCrashHandler(const std::string& dataFolder);

}  // namespace win
