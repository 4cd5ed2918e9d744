#pragma once
// One connected master: an I/O thread that owns the socket and the link
// session (frames, windows, timers), and a handler thread that runs the
// slave's handlers for the ASDUs received, so a handler may wait for room
// to send while the I/O thread keeps reading acknowledgements.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "iec104/ApciSession.h"
#include "iec104/Asdu.h"
#include "iec104/SendQueues.h"
#include "iec104/SlaveSettings.h"
#include "iec104/Socket.h"

namespace iec104 {

class MasterConnection {
public:
    // settings must outlive the connection; onEnded runs on the handler
    // thread as its last action.
    MasterConnection(AcceptedSocket socket, const SlaveSettings& settings,
                     std::function<void()> onEnded);
    ~MasterConnection();
    MasterConnection(const MasterConnection&) = delete;
    MasterConnection& operator=(const MasterConnection&) = delete;

    void start();
    void requestClose();
    void join();
    // Both threads have finished; join() will not wait.
    bool ended() const { return handlersEnded_.load(); }

    void enqueueSpontaneous(const EncodedAsdu& asdu);
    // Queued for sending; waits up to t1 for room.
    bool send(const sCS101_ASDU& asdu);

    const std::string& name() const { return name_; }

private:
    struct Inbound {
        SessionEventKind kind;
        sCS101_ASDU asdu;
        bool knownType;
    };

    void runIo();
    std::string ioLoop();
    std::optional<std::string> receive(int64_t nowMs);
    std::optional<std::string> apply(SessionOutput& out);
    void fillFromQueues(int64_t nowMs);
    bool flush();
    void logDrops();
    void deliver(Inbound inbound);

    void runHandlers();
    void handle(Inbound& inbound);
    void fireEvent(CS104_PeerConnectionEvent event);

    const SlaveSettings& settings_;
    FileDescriptor fd_;
    // Address and port: the peer named in the connection's log lines.
    const std::string name_;
    // Address alone: repeated lines are counted per host, whatever the port.
    const std::string host_;
    std::function<void()> onEnded_;
    SendQueues queues_;
    WakeSignal wake_;
    std::atomic<bool> closeRequested_{false};
    std::atomic<bool> handlersEnded_{false};

    // I/O thread only.
    ApciSession session_;
    std::vector<uint8_t> rx_;
    std::vector<uint8_t> tx_;
    size_t txSent_ = 0;

    std::mutex inboxMutex_;  // guards inbox_ and ioEnded_
    std::condition_variable inboxChanged_;
    std::deque<Inbound> inbox_;
    bool ioEnded_ = false;

    std::thread io_;
    std::thread handlers_;
};

}  // namespace iec104
