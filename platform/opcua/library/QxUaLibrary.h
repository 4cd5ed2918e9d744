#pragma once
// The process-wide state behind the library's C entry points: one server
// at a time, its callbacks, and the lock that keeps value updates out of a
// server being stopped.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "USStringList.h"
#include "library/LibraryLog.h"
#include "library/QXOPCUA.h"
#include "server/UaServer.h"
#include "win/Time.h"

namespace opcua {

using OnWriteCallback = QxUaWriteCallback;
using OnHistoryReadCallback = QxUaHistoryCallback;

struct StartArguments {
    std::string configFolder;
    std::string configFile;
    OnWriteCallback onWrite = nullptr;
    OnHistoryReadCallback onHistoryRead = nullptr;
    USStringList** folders = nullptr;
    USStringList** variables = nullptr;
    bool authentication = false;
    std::string userName;
    std::string password;
};

class QxUaLibrary {
public:
    static QxUaLibrary& Instance();

    // 0 on success; -1 with a log line on failure.
    int Start(const StartArguments& args);
    void Stop();
    // The handle of the node written, or -1.
    int32_t WriteOneTag(USStringList** update, int32_t handle, uint32_t status, uint32_t timeLow, uint32_t timeHigh);
    int WriteTags(USStringList** updates, uint32_t status, uint32_t timeLow, uint32_t timeHigh);
    int ListeningPort();

    void Log(const std::string& line);
    // Why the last start failed; empty after one that listens.
    std::string StartError();

private:
    QxUaLibrary() = default;
    std::unique_ptr<UaServer> Build(const StartArguments& args);
    HistoryReader HistoryAdapter(OnHistoryReadCallback callback);
    int32_t WriteLocked(const std::string& nodeText, const std::string& value, int32_t handle, uint32_t status,
                        uint64_t fileTime);

    std::shared_mutex serverMutex_;  // exclusive for start and stop, shared for updates
    std::unique_ptr<UaServer> server_;
    std::mutex logMutex_;  // guards the log and the start error
    LibraryLog log_;
    std::string startError_;
    std::mutex writeMutex_;    // client writes reach the callback one at a time
    std::mutex historyMutex_;  // so do history reads; each result list is copied under it
};

}  // namespace opcua
