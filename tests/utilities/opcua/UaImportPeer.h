#pragma once
// The import fixture of tests/peers (ua-import-server.js) on a free port of
// 127.0.0.1, in the test's temporary folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/opcua/library/ServerFiles.h"
#include "platform/opcua/peer/PeerProcess.h"

class TUaImportPeer {
public:
    explicit TUaImportPeer(const std::string& stateParent, const std::vector<std::string>& extra = {})
        : peer_(stateParent), port_(FreePort()) {
        const std::string missing = PeerProcess::MissingNode();
        if (!missing.empty()) {
            ADD_FAILURE() << missing;
            return;
        }
        std::vector<std::string> args = {std::to_string(port_)};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!peer_.Start("ua-import-server.js", args)) {
            ADD_FAILURE() << "the peer does not start";
            return;
        }
        std::string line;
        while (peer_.ReadLine(line, 60000) && line.find("\"ready\"") == std::string::npos) {
        }
        ready_ = line.find("\"ready\":true") != std::string::npos;
        EXPECT_TRUE(ready_) << line;
    }

    bool Ready() const { return ready_; }
    int Port() const { return port_; }
    std::string Url() const { return "opc.tcp://127.0.0.1:" + std::to_string(port_); }
    // {"sessions":n,"created":m} of the peer.
    std::pair<int, int> Sessions() {
        peer_.WriteLine("sessions");
        std::string line;
        while (peer_.ReadLine(line, 10000))
            if (line.find("\"sessions\"") != std::string::npos) break;
        int open = -1, created = -1;
        std::sscanf(line.c_str(), "{\"sessions\":%d,\"created\":%d}", &open, &created);
        return {open, created};
    }

private:
    PeerProcess peer_;
    int port_;
    bool ready_ = false;
};
