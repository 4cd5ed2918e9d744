#pragma once
// DebugServer.log: one TLog that the OPC UA binding opens and closes and
// that any thread writes while the debug-log switch is on. A writer holds
// the log while it writes, so closing never frees it under a writer.
#include <memory>
#include <mutex>
#include <string>

#include "core/Log.h"
#include "core/RunSettings.h"

namespace qrv {

class TDebugServerLog {
public:
    TDebugServerLog(const TShellState& shell, const TMainSettings& settings)
        : shell_(shell), settings_(settings) {}

    // With the switch on and no log open: opens SERVERLOGS/DebugServer.log
    // with a cap of 10000 KB. Always true.
    bool OpenDebugServerLog();
    // Forgets the log; it is freed once the last writer is done with it.
    void CloseDebugServerLog();
    // Writes the text at level 1 with the switch on and the log open.
    void WriteDebugServerLog(const std::string& text);

private:
    std::shared_ptr<TLog> Current() const;

    const TShellState& shell_;
    const TMainSettings& settings_;
    mutable std::mutex mutex_;  // guards log_ (the pointer, not the log)
    std::shared_ptr<TLog> log_;
};

}  // namespace qrv
