// A node address that is no IPv4 address reaches nothing on any path of the
// TCP/UDP node thread: no connect, no datagram, no bound port, and one line
// says why. 127.0.0.1, on the other side, is reached on every path.
#include <poll.h>

#include <algorithm>
#include <ostream>
#include <cctype>
#include <tuple>
#include <string>

#include "LoopbackPeers.h"
#include "TcpNodeFixture.h"

namespace qrv::drivers::testing {
namespace {

struct TPath {
    const char* type;
    bool slave;
};
void PrintTo(const TPath& path, std::ostream* out) { *out << path.type << (path.slave ? " server" : " client"); }

class NodeAddressTest : public TcpNodeFixture {
protected:
    void Run(const TPath& path, const std::string& address, uint16_t port) {
        {
            PollPluginState& state = Poll();
            std::lock_guard<std::mutex> hold(state.mutex);
            state.request = "PING";
            state.answerSize = 16;
            state.receivePolls = 0;
            state.numbered = false;
            state.answerSlaves = true;
        }
        MakeNode(path.type, port, path.slave);
        node->IPAddress = address;
        AddDevice();
        Start();
    }
    int LinesNaming(const std::string& text) {
        const std::vector<std::string> lines = messages.Lines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
};

bool Readable(int fd, int ms) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, ms) > 0;
}

// A master's datagram to a UDP server node on loopback is answered.
bool DatagramAnswered(uint16_t port) {
    TLoopbackSocket master(SOCK_DGRAM);
    const sockaddr_in to = LoopbackAddress(port);
    ::sendto(master.Fd(), "abc", 3, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return Readable(master.Fd(), 100);
}

// Whether the node reached its peer within `ms`: a client's connection or
// datagram at a loopback peer of the port, a server node's answer to a
// master there.
bool Reached(const TPath& path, const TLoopbackSocket& peer, uint16_t port, int ms) {
    if (!path.slave) return Readable(peer.Fd(), ms);
    if (std::string(path.type) == "UDP") return WaitFor([&] { return DatagramAnswered(port); }, ms);
    return WaitFor([&] {
        const int master = ConnectTo(port);
        if (master >= 0) ::close(master);
        return master >= 0;
    }, ms);
}

class NodeAddressPathTest : public NodeAddressTest,
                           public ::testing::WithParamInterface<std::tuple<TPath, const char*>> {};

TEST_P(NodeAddressPathTest, OnlyAnIPv4AddressIsReached) {
    const auto& [path, address] = GetParam();
    const bool good = std::string(address) == "127.0.0.1";
    // A client's peer listens on the node's port; a server node's port is
    // free for it to take.
    TLoopbackSocket peer(std::string(path.type) == "UDP" ? SOCK_DGRAM : SOCK_STREAM, !path.slave);
    const uint16_t port = peer.Port();
    if (path.slave) peer.Close();
    Run(path, address, port);
    EXPECT_EQ(Reached(path, peer, port, good ? 3000 : 500), good);
    Stop();
    if (good) return;
    EXPECT_EQ(LinesNaming(address), 1) << ::testing::PrintToString(messages.Lines());
    EXPECT_EQ(LinesNaming("IP адрес не является адресом IPv4 \"" + std::string(address) + "\""), 1);
}

INSTANTIATE_TEST_SUITE_P(
    NodeAddress, NodeAddressPathTest,
    ::testing::Combine(::testing::Values(TPath{"TCPIP", false}, TPath{"UDP", false}, TPath{"TCPIP", true},
                                         TPath{"UDP", true}),
                       ::testing::Values("plc.local", "999.1.1.1", "127.0.0.1")),
    [](const auto& info) {
        const TPath& path = std::get<0>(info.param);
        std::string name = std::string(path.type) + (path.slave ? "Server" : "Client");
        for (char c : std::string(std::get<1>(info.param))) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace qrv::drivers::testing
