#pragma once
// The import fixture of tests/peers (ua-import-server.js) on a free port of
// 127.0.0.1 (or the given one), in the test's temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/opcua/library/ServerFiles.h"
#include "platform/opcua/peer/PeerProcess.h"

class TUaImportPeer {
public:
    explicit TUaImportPeer(const std::string& stateParent, const std::vector<std::string>& extra = {},
                           int port = 0, const std::vector<std::string>& nodeFlags = {}) {
        const std::string missing = PeerProcess::MissingNode();
        if (!missing.empty()) {
            ADD_FAILURE() << missing;
            return;
        }
        // A port found free can be taken by a test running beside this one
        // before the peer listens on it: then another port.
        std::string line;
        for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
            peer_ = std::make_unique<PeerProcess>(stateParent);
            port_ = port ? port : FreePort();
            std::vector<std::string> args = {std::to_string(port_)};
            args.insert(args.end(), extra.begin(), extra.end());
            if (!peer_->Start("ua-import-server.js", args, nodeFlags)) {
                ADD_FAILURE() << "the peer does not start";
                return;
            }
            while (peer_->ReadLine(line, 60000) && line.find("\"ready\"") == std::string::npos) {
            }
            ready_ = line.find("\"ready\":true") != std::string::npos;
            if (port || line.find("EADDRINUSE") == std::string::npos) break;
        }
        EXPECT_TRUE(ready_) << line;
    }

    bool Ready() const { return ready_; }
    int Port() const { return port_; }
    std::string Url() const { return "opc.tcp://127.0.0.1:" + std::to_string(port_); }
    // {"sessions":n,"created":m} of the peer.
    std::pair<int, int> Sessions() {
        if (!peer_) return {-1, -1};
        peer_->WriteLine("sessions");
        std::string line;
        while (peer_->ReadLine(line, 10000))
            if (line.find("\"sessions\"") != std::string::npos) break;
        int open = -1, created = -1;
        std::sscanf(line.c_str(), "{\"sessions\":%d,\"created\":%d}", &open, &created);
        return {open, created};
    }

private:
    std::unique_ptr<PeerProcess> peer_;
    int port_ = 0;
    bool ready_ = false;
};
