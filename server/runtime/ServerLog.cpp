/*
 * Decides whether a run keeps a Server.log and holds the one log object that Get hands out.
 */
#include "runtime/ServerLog.h"

#include "core/Modbus.h"

namespace qrv {

std::string ServerLogPath(const std::string& dataFolder) {
    return dataFolder + "/SERVERLOGS/Server.log";
}

void TServerLog::Open(const TModbus* model, bool createLogFile, const std::string& dataFolder,
                      bool copyAfterFall) {
    Close();
    if (!model || !createLogFile) return;
    auto log = std::make_unique<TLog>(copyAfterFall);
    log->CapKB = model->MaxSizeRecords;
    log->Enabled = true;
    log->SetFileName(ServerLogPath(dataFolder));
    // Stored only once fully set up, so Get gives either null or a log with its cap and file name.
    log_ = std::move(log);
}

void TServerLog::Close() { log_.reset(); }

}  // namespace qrv
