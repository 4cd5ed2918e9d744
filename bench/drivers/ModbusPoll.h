#pragma once
// What the Modbus poll benchmarks share: the script of a SCRIPT device that
// reads holding registers from 0 of unit 1 through SendAndReceiveDataByMask,
// a batch of requests per read, and the fixed waits of one client
// transaction of the node thread measured on an idle connection.
#include <chrono>
#include <cstdint>
#include <string>

#include "drivers/MBSOCKET.h"

namespace qrv::drivers::testing {

// Each request asks for `registers` registers and waits for exactly the
// 9 + 2 * registers bytes of the answer; the last result goes to the tag
// "<node>.Dev.Last" when the device has that tag.
inline std::string ModbusPollScript(int registers, int requestsPerRead, const std::string& lastTag = {}) {
    const std::string write = lastTag.empty() ? "" : "  server.WriteTag('" + lastTag + "', last)\n";
    return R"(
local tid = 0
function OnInit() end
function OnAfterReading() end
function OnBeforeReading()
  local last = 0
  for k = 1, )" + std::to_string(requestsPerRead) + R"( do
    tid = (tid + 1) % 65536
    local request = {math.floor(tid / 256), tid % 256, 0, 0, 0, 6, 1, 3, 0, 0, 0, )" +
           std::to_string(registers) + R"(}
    last = server.SendAndReceiveDataByMask(0, #request, nil, request, nil, )" +
           std::to_string(9 + 2 * registers) + R"()
  end
)" + write + "end\n";
}

// A client socket connected to 127.0.0.1:port (or given up after the
// connect time-out).
inline void ConnectIdle(MBSOCKET& socket, uint16_t port) {
    socket.SetAddress("127.0.0.1", port);
    socket.SetTimeOut(5);
    socket.OpenTcp();
    while (socket.PollTcpState() == MBSOCKET::Connecting) {
    }
}

// One round of what every client transaction of the node thread waits at
// least on a connection with nothing to read: the connection check before
// the exchange and again before the send, and the discard of stale input.
// In seconds.
inline double FixedWaitRound(MBSOCKET& socket) {
    uint8_t scratch[2048];
    const auto start = std::chrono::steady_clock::now();
    socket.PollTcpState();
    socket.ReceiveAvailable(scratch, sizeof scratch, 1);
    socket.PollTcpState();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace qrv::drivers::testing
