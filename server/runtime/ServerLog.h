#pragma once
// Server.log of a run: opened after the build when the model's file-log
// switch is on, with the model's size cap, and closed at the stop. Not
// locked: the message router guards it with its message lock.
#include <memory>
#include <string>

#include "core/Log.h"

namespace qrv {

class TModbus;

class TServerLog {
public:
    // Without a model, or with the model's file logging off, no log is
    // kept. Otherwise <dataFolder>/SERVERLOGS/Server.log capped at the
    // model's MaxSizeRecords kilobytes; a log still open is closed first.
    void Open(const TModbus* model, bool createLogFile, const std::string& dataFolder,
              bool copyAfterFall);
    void Close();
    TLog* Get() const { return log_.get(); }

private:
    std::unique_ptr<TLog> log_;
};

std::string ServerLogPath(const std::string& dataFolder);

}  // namespace qrv
