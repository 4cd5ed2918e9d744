// A node-opcua session with our server, recorded frame by frame and turned
// into a capture with text2pcap, must decode in tshark's OPC UA dissector
// without a malformed packet: an independent check of our encoding.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "../peer/PeerProcess.h"
#include "RecordingProxy.h"
#include "TestServer.h"

using namespace opcua;
namespace fs = std::filesystem;

namespace {

void WriteHexLog(const std::vector<RecordedFrame>& frames, const fs::path& path) {
    std::ofstream out(path);
    for (const auto& f : frames) {
        out << (f.fromServer ? "I" : "O") << "\n000000";
        // A blank, two digits and the terminator fill the four bytes exactly.
        char hex[4];
        for (uint8_t b : f.bytes) {
            std::snprintf(hex, sizeof hex, " %02x", b);
            out << hex;
        }
        out << "\n";
    }
}

TEST(OpcUaDissector, OurFramesDecodeWithoutMalformedPackets) {
    std::string missing = PeerProcess::MissingNode();
    ASSERT_TRUE(missing.empty()) << missing;
    ASSERT_EQ(std::system("command -v tshark >/dev/null && command -v text2pcap >/dev/null"), 0)
        << "tshark and text2pcap are installed by scripts/setup.sh";
    TestServer server;
    server.SetValue("T1", Variant::Scalar(VariantType::Double, 4.5), 0x40900000, 133444736000000000LL);
    // The client gets the proxy's port instead of the server's, so the whole session passes
    // through the recorder.
    RecordingProxy proxy(server.Server().Port());
    PeerProcess peer;
    std::string url = "opc.tcp://127.0.0.1:" + std::to_string(proxy.Port());
    ASSERT_TRUE(peer.Start("ua-client.js", {url, R"({"browsePath":["Objects","Data","Node1","Dev1","T1"],)"
                                                 R"("read":"ns=1;s=Node1.Dev1.T1",)"
                                                 R"("write":{"nodeId":"ns=1;s=Node1.Dev1.S","dataType":"String","value":"x"},)"
                                                 R"("subscribe":{"nodeId":"ns=1;s=Node1.Dev1.T1","count":2}})"}));
    std::string line;
    // The tag may change only after the client has subscribed. The loop also ends when no line
    // comes in time; the exit status checked below then decides.
    while (peer.ReadLine(line, 60000) && line.find("subscribed") == std::string::npos) {
    }
    // The client waits for two values: 4.5 from the start of the subscription and this one.
    server.SetValue("T1", Variant::Scalar(VariantType::Double, 5.5));
    ASSERT_EQ(peer.Finish(60000), 0);
    // Leaves the relay thread time to record frames still under way when the client ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    fs::path dir = fs::temp_directory_path() / ("qrv-opcua-dissector-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto frames = proxy.Frames();
    ASSERT_GT(frames.size(), 10u);
    WriteHexLog(frames, dir / "frames.txt");
    // This port goes into the made-up TCP headers and into tshark's decode rule; if the two
    // differed, the payload would not be read as OPC UA.
    std::string port = std::to_string(server.Server().Port());
    std::string text2pcap = "text2pcap -q -D -4 127.0.0.1,127.0.0.1 -T 50000," + port + " '" +
                            (dir / "frames.txt").string() + "' '" + (dir / "frames.pcapng").string() + "'";
    ASSERT_EQ(std::system(text2pcap.c_str()), 0) << text2pcap;
    // tshark gets the test's folder as its home: no profile of the user's is read or made.
    std::string tshark = "HOME='" + dir.string() + "' XDG_CONFIG_HOME='" + dir.string() + "' tshark -r '" + (dir / "frames.pcapng").string() + "' -d tcp.port==" + port +
                         ",opcua -T fields -E separator=/t -e _ws.col.Info -e _ws.malformed > '" +
                         (dir / "fields.txt").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(tshark.c_str()), 0) << tshark;

    std::ifstream in(dir / "fields.txt");
    std::string all, row;
    size_t rows = 0;
    while (std::getline(in, row)) {
        ++rows;
        all += row + "\n";
        // Without its first letter the word matches in either case.
        EXPECT_EQ(row.find("alformed"), std::string::npos) << row;
        // The second column is the malformed marker. When it is empty the tab is the last
        // character of the row, so "ReadResponse" plus a tab passes and anything after the tab
        // fails.
        size_t tab = row.find('\t');
        EXPECT_TRUE(tab == std::string::npos || tab + 1 == row.size()) << "malformed marker: " << row;
    }
    // One row per frame: a different count means that frames were lost or split on the way.
    EXPECT_EQ(rows, frames.size());
    // Rows that were not decoded as OPC UA at all would pass the checks above, so the services
    // must be seen by name.
    for (const char* service : {"Acknowledge message", "OpenSecureChannelResponse", "GetEndpointsResponse",
                                "CreateSessionResponse", "ActivateSessionResponse", "BrowseResponse",
                                "ReadResponse", "WriteResponse", "CreateSubscriptionResponse",
                                "CreateMonitoredItemsResponse", "PublishResponse"})
        EXPECT_NE(all.find(service), std::string::npos) << service << " not seen in:\n" << all;
    // After a failure the folder stays, with the capture in it. A failed ASSERT leaves the test
    // before this line and keeps it too.
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
