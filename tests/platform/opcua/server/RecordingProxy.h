#pragma once
// A TCP relay between one client and the server that records every OPC UA
// frame with its direction, for the dissector check.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "net/Socket.h"

struct RecordedFrame {
    bool fromServer = false;
    std::vector<uint8_t> bytes;
};

class RecordingProxy {
public:
    explicit RecordingProxy(uint16_t serverPort);
    ~RecordingProxy();
    uint16_t Port() const { return port_; }
    std::vector<RecordedFrame> Frames();

private:
    void Run();
    void Take(bool fromServer, std::vector<uint8_t>& pending, const uint8_t* data, size_t n);

    uint16_t serverPort_;
    opcua::net::Socket listener_;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;  // guards frames_
    std::vector<RecordedFrame> frames_;
};
