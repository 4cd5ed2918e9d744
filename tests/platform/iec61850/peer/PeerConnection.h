#pragma once
// One client connection of the test peer: transport connect, association,
// requests answered from the model (some of them late, or the connection
// dropped after a number of them), release. Every frame in either
// direction can be traced for the dissector check.
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "PeerServices.h"
#include "net/Socket.h"

namespace iec61850::peer {

struct PeerOptions {
    uint16_t port = 0;
    std::string modelPath;
    // Reads of "LD/item": how many are answered late, and by how much.
    struct Delay {
        int count = 0;
        int ms = 0;
    };
    std::map<std::string, Delay> delays;
    bool refuse = false;
    // Confirmed requests answered before the connection is dropped; -1 never.
    int dropAfter = -1;
    // Confirmed requests answered before the rest get a malformed PDU; -1 never.
    int garbageAfter = -1;
    size_t pageSize = 50;
    // A continuation of a name list gets the page it continues again.
    bool repeatPage = false;
    std::string tracePath;
};

class PeerConnection {
public:
    PeerConnection(opcua::net::Socket socket, const PeerModel& model, PeerOptions& options, std::FILE* trace);
    // Serves until the client goes or the connection is dropped.
    void Serve();

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        Bytes frames;
    };
    bool ReadFrame(Bytes& payload);
    bool OnTsdu(const Bytes& tsdu);
    bool OnData(const Bytes& pdu);
    void Send(const Bytes& tsdu, int delayMs = 0);
    void Flush();
    void Trace(char direction, std::span<const uint8_t> frame);
    int WaitMs() const;

    opcua::net::Socket socket_;
    const PeerModel& model_;
    PeerOptions& options_;
    std::FILE* trace_;
    PeerServices services_;
    std::vector<Pending> pending_;
    Bytes tsdu_;
    int answered_ = 0;
    size_t unitSize_ = 128;
};

}  // namespace iec61850::peer
