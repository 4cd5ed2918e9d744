#pragma once
// The MMS test server as a child process: started on a model of
// tests/platform/iec61850/models with its switches, on a free port of
// 127.0.0.1 (port 0 on its command line, the chosen one read from its
// "ready" line), ended with the object.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/opcua/peer/PeerProcess.h"

class MmsTestPeer {
public:
    explicit MmsTestPeer(const std::string& model, const std::vector<std::string>& switches = {});
    static std::string ModelPath(const std::string& model);

    bool Ready() const { return port_ != 0; }
    uint16_t Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The connections accepted so far, waiting up to waitMs for more output.
    int Connections(int waitMs = 100);

private:
    PeerProcess process_;
    uint16_t port_ = 0;
    int connections_ = 0;
};

// A port of 127.0.0.1 where nothing listens.
uint16_t ClosedPort();
