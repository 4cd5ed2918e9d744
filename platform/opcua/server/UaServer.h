#pragma once
// A running server: the listening socket, one thread per connection and
// the publishing thread. Stop joins every thread and closes every socket.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/Socket.h"
#include "server/ServerCore.h"

namespace opcua {

class UaConnection;

class UaServer {
public:
    explicit UaServer(ServerConfig config);
    ~UaServer();
    UaServer(const UaServer&) = delete;
    UaServer& operator=(const UaServer&) = delete;

    ServerCore& Core() { return *core_; }
    // Binds the port and starts the threads; throws std::runtime_error.
    void Start();
    void Stop();
    uint16_t Port() const { return port_; }

private:
    struct Connection {
        std::shared_ptr<UaConnection> connection;
        std::thread thread;
    };
    void AcceptLoop();
    void PublishLoop();
    void ReapFinished();

    std::unique_ptr<ServerCore> core_;
    net::Socket listener_;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::thread publishThread_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    std::mutex connectionsMutex_;  // guards connections_
    std::vector<Connection> connections_;
};

}  // namespace opcua
