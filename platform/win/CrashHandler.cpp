/*
 * Turns a fatal signal into one log line and a dump report, then ends the process. The installer
 * does ahead what a signal handler must not do, such as allocating memory, and registers the
 * handler last. The handler writes the line before it touches the dumps, so the line is out even
 * when no dump can be created. The facts read from the signal's context then decide the exception
 * name, whether a memory access is reported and where the backtrace starts.
 */
#include "win/CrashHandler.h"

#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>

#include "win/CrashDumps.h"
#include "win/SignalStack.h"

namespace win {
namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int CrashExitCode = 100;
// A fault this close to the stack pointer has met the end of the stack.
constexpr uintptr_t StackFaultReach = 64 * 1024;

// Constant initialization happens before any static initializer runs, so a hook set by one is not
// overwritten afterwards.
constinit std::atomic<CrashPlaceHook> placeHook{nullptr};
constinit std::atomic<bool> crashing{false};
// Filled before the handlers are registered and just read by them, so it needs no lock.
TCrashDumpFolder crashFolder;

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "?";
    }
}

// What the processor reported, as far as a signal tells it.
struct TFault {
    int signal;
    int code;  // si_code; > 0 when the kernel raised it for a fault
    // Has a meaning when `code` is above 0; for a signal sent by a process, siginfo_t keeps other
    // data in the same place.
    uintptr_t address;
    uintptr_t instruction;
    uintptr_t stackPointer;
    bool write;
};

// The register names exist on x86-64 Linux, which ties this function to that platform.
TFault FaultOf(int signal, const siginfo_t& info, const ucontext_t& context) {
    const greg_t* registers = context.uc_mcontext.gregs;
    // Bit 1 of the page-fault error code marks a write.
    return {signal,
            info.si_code,
            reinterpret_cast<uintptr_t>(info.si_addr),
            uintptr_t(registers[REG_RIP]),
            uintptr_t(registers[REG_RSP]),
            (registers[REG_ERR] & 2) != 0};
}

bool IsStackFault(const TFault& fault) {
    if (fault.signal != SIGSEGV || fault.code <= 0) return false;
    // The smaller is taken from the larger because the values are unsigned and would wrap. With
    // the stack pointer at 0x7000 and the address at 0x6ff8 the distance is 8, well within the
    // 65,536; a null address is normally far outside.
    const uintptr_t distance = fault.address > fault.stackPointer ? fault.address - fault.stackPointer
                                                                  : fault.stackPointer - fault.address;
    return distance < StackFaultReach;
}

const char* FloatingPointCodeName(int code) {
    switch (code) {
        case FPE_INTDIV: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case FPE_INTOVF: return "EXCEPTION_INT_OVERFLOW";
        case FPE_FLTDIV: return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
        case FPE_FLTOVF: return "EXCEPTION_FLT_OVERFLOW";
        case FPE_FLTUND: return "EXCEPTION_FLT_UNDERFLOW";
        case FPE_FLTRES: return "EXCEPTION_FLT_INEXACT_RESULT";
        case FPE_FLTINV: return "EXCEPTION_FLT_INVALID_OPERATION";
        case FPE_FLTSUB: return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
        default: return "неизвестное исключение";
    }
}

const char* ExceptionCodeName(const TFault& fault) {
    switch (fault.signal) {
        case SIGSEGV: return IsStackFault(fault) ? "EXCEPTION_STACK_OVERFLOW" : "EXCEPTION_ACCESS_VIOLATION";
        case SIGBUS: return fault.code == BUS_ADRALN ? "EXCEPTION_DATATYPE_MISALIGNMENT" : "EXCEPTION_IN_PAGE_ERROR";
        case SIGFPE: return FloatingPointCodeName(fault.code);
        case SIGILL:
            return fault.code == ILL_PRVOPC || fault.code == ILL_PRVREG ? "EXCEPTION_PRIV_INSTRUCTION"
                                                                        : "EXCEPTION_ILLEGAL_INSTRUCTION";
        // SIGABRT ends up here.
        default: return "неизвестное исключение";
    }
}

void WriteExceptionRecord(int fd, const TFault& fault) {
    TCrashText text;
    text.Add("ExceptionRecord:\nException code: ").Add(ExceptionCodeName(fault)).Add("\n");
    text.Add("Exception flags: EXCEPTION_NONCONTINUABLE\n");
    const void* instruction = reinterpret_cast<const void*>(fault.instruction);
    text.Add("Exception address: ").AddHex(fault.instruction);
    AddModuleOf(text, instruction);
    text.Add("\n").WriteTo(fd);
    // A SIGSEGV that was sent and not raised by a fault is still named an access violation above,
    // but it has no address to report, so the record ends here.
    const bool accessViolation = fault.signal == SIGSEGV && fault.code > 0 && !IsStackFault(fault);
    if (!accessViolation) return;
    text.Clear();
    text.Add(fault.write ? "Write memory to " : "Read memory from ").Add("address ").AddHex(fault.address);
    AddModuleOf(text, reinterpret_cast<const void*>(fault.address));
    text.Add("\n").WriteTo(fd);
}

void WriteCrashLine(const TCrashText& line) {
    // Goes first, as it needs no file: the line reaches stderr even when crash.log cannot be
    // opened.
    line.WriteTo(STDERR_FILENO);
    // Opened for appending, so the lines of earlier crashes stay. This does not create the folder,
    // which the installer has to do.
    const int file = open(crashFolder.CrashLog(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return;
    const TUtcTime now = UtcNow();
    TCrashText stamped;
    stamped.AddNumber(now.year, 4).Add("-").AddNumber(now.month, 2).Add("-").AddNumber(now.day, 2);
    stamped.Add(" ").AddNumber(now.hour, 2).Add(":").AddNumber(now.minute, 2).Add(":");
    stamped.AddNumber(now.second, 2).Add(" UTC ").Add(line).WriteTo(file);
    close(file);
}

void HandleFatalSignal(int signal, siginfo_t* info, void* context) {
    // The exchange lets exactly one thread through. The others loop, because pause returns after a
    // handled signal, until _exit below ends them all.
    if (crashing.exchange(true)) {
        for (;;) pause();
    }
    TCrashText line;
    line.Add("qrv: fatal signal ").AddNumber(uint64_t(signal)).Add(" (").Add(SignalName(signal)).Add(")");
    if (const CrashPlaceHook hook = placeHook.load()) hook(line);
    line.Add("\n");
    WriteCrashLine(line);

    // Before the new dump, so that the limit counts the old ones: four stay and the new one is the
    // fifth.
    crashFolder.Prune();
    const int dump = crashFolder.CreateDump();
    if (dump >= 0) {
        const TFault fault = FaultOf(signal, *info, *static_cast<const ucontext_t*>(context));
        WriteExceptionRecord(dump, fault);
        // Starting at the faulting instruction leaves this handler's own frames out of the report.
        WriteBacktrace(dump, reinterpret_cast<const void*>(fault.instruction));
        close(dump);
    }
    // Unlike exit, this runs no atexit functions or static destructors, which could hang or fault
    // on the damaged state.
    _exit(CrashExitCode);
}

}  // namespace

void SetCrashPlaceHook(CrashPlaceHook hook) { placeHook.store(hook); }

void InstallCrashHandler(const std::string& dataFolder) {
    crashFolder.Set(dataFolder);
    // A failure does not keep the program from starting; crash lines then still go to stderr.
    std::error_code ignored;
    std::filesystem::create_directories(crashFolder.Logs(), ignored);
    PrepareBacktrace();

    // The installing thread keeps its stack for the life of the process.
    [[maybe_unused]] static const TSignalStack* const installerStack = new TSignalStack;

    struct sigaction action {};
    action.sa_sigaction = HandleFatalSignal;
    sigemptyset(&action.sa_mask);
    // A fault inside the handler then ends the process at once.
    for (int signal : FatalSignals) sigaddset(&action.sa_mask, signal);
    // SA_ONSTACK moves the handler to the alternate stack; after a stack overflow there would be
    // no room to run it on the normal one. SA_SIGINFO selects the handler form with three
    // arguments, from which the fault is read.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int signal : FatalSignals) sigaction(signal, &action, nullptr);
}

}  // namespace win
