#pragma once
// The report of a fatal signal. A protocol plug-in runs inside the server,
// so a crash in its code cannot be recovered from; the report at least
// names the protocol. Every call into a plug-in is wrapped in a
// TPluginCallMark; the handler installed by InstallPluginCrashReport writes
// one line naming the signal and, when the crashing thread was inside a
// plug-in, the protocol and the call, to stderr and to
// <data folder>/SERVERLOGS/crash.log, then lets the signal end the process
// with its default action (so core dumps and service restarts still see it).
#include <string>
#include <string_view>

namespace qrv::drivers {

// Marks the calling thread as running `call` (an entry-point name or
// another text of static storage) of the plug-in of `protocol` while the
// object lives. Marks nest: the inner one is reported. Lives on the stack
// of the marked thread.
class TPluginCallMark {
public:
    TPluginCallMark(std::string_view protocol, const char* call);
    ~TPluginCallMark();
    TPluginCallMark(const TPluginCallMark&) = delete;
    TPluginCallMark& operator=(const TPluginCallMark&) = delete;

    // Longer protocol names are cut in the report.
    static constexpr size_t ProtocolRoom = 128;

    const char* Protocol() const { return protocol_; }
    const char* Call() const { return call_; }

private:
    char protocol_[ProtocolRoom];
    const char* const call_;
    const TPluginCallMark* const outer_;
};

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT, on
// the alternate signal stack (one is given to the calling thread if it has
// none; the server's threads have their own), and creates the SERVERLOGS
// folder of `dataFolder` when it is missing. Called once, at program start.
// Not for sanitizer-checked test runs other than the crash report's own: it
// replaces the sanitizers' handlers.
void InstallPluginCrashReport(const std::string& dataFolder);

}  // namespace qrv::drivers
