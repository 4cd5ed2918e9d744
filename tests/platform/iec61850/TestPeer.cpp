/*
 * Starts the test peer and waits up to ten seconds for its "ready" line; until that line is parsed
 * the port stays 0, which is how a failed start shows in Ready().
 */
#include "TestPeer.h"

#include <gtest/gtest.h>

#include "net/Socket.h"

MmsTestPeer::MmsTestPeer(const std::string& model, const std::vector<std::string>& switches) {
    std::vector<std::string> args = {"--model", model.find('/') == std::string::npos ? ModelPath(model) : model,
                                     "--port", "0"};
    args.insert(args.end(), switches.begin(), switches.end());
    if (!process_.StartProgram(QRV_IEC61850_PEER_PATH, args)) {
        ADD_FAILURE() << "the test peer did not start";
        return;
    }
    std::string line;
    if (!process_.ReadLine(line, 10000) || !line.starts_with("ready ")) {
        ADD_FAILURE() << "the test peer is not ready: " << line;
        return;
    }
    port_ = uint16_t(std::stoi(line.substr(6)));
}

std::string MmsTestPeer::ModelPath(const std::string& model) { return std::string(QRV_IEC61850_MODELS) + "/" + model; }

uint16_t ClosedPort() {
    opcua::net::Socket s = opcua::net::Listen("127.0.0.1", 0);
    return opcua::net::LocalPort(s);
}

int MmsTestPeer::Connections(int waitMs) {
    std::string line;
    // The wait applies to each line anew. Earlier lines are consumed, so the total is kept in the
    // member and repeated calls add to it.
    while (process_.ReadLine(line, waitMs))
        if (line == "accepted") ++connections_;
    return connections_;
}
