#pragma once
// A protocol plug-in runs inside the server, so a crash in its code cannot
// be recovered from; the crash report at least names the protocol. Every
// call into a plug-in is wrapped in a TPluginCallMark, and the crash
// handler's report line (win/CrashHandler.h) says " in protocol plug-in
// <protocol> during <call>" for a thread inside a marked call, or " outside
// protocol plug-ins".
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

}  // namespace qrv::drivers
