#include "core/DebugServerLog.h"

#include "core/LogLine.h"

namespace qrv {

bool TDebugServerLog::OpenDebugServerLog() {
    if (!shell_.DebugLogEnabled) return true;
    std::lock_guard lock(mutex_);
    if (log_) return true;
    auto log = std::make_shared<TLog>(settings_.LogCopyAfterFall);
    log->CapKB = 10000;
    log->SetFileName(LogFilePath(shell_.DataFolder, "DebugServer"));
    log->Enabled = true;
    log_ = std::move(log);
    return true;
}

void TDebugServerLog::CloseDebugServerLog() {
    // Closed whatever the switch says now, so a log opened before the switch
    // went off does not stay open for the rest of the program.
    std::shared_ptr<TLog> closing;
    std::lock_guard lock(mutex_);
    closing.swap(log_);
}

void TDebugServerLog::WriteDebugServerLog(const std::string& text) {
    if (!shell_.DebugLogEnabled) return;
    if (const auto log = Current()) log->Information(text);
}

std::shared_ptr<TLog> TDebugServerLog::Current() const {
    std::lock_guard lock(mutex_);
    return log_;
}

}  // namespace qrv
