// Slave mode of a serial node on a socat pseudo-terminal pair: an outside
// master's request is answered by the test plug-in (its answer is the
// request reversed) through the listener thread, and a request ends on
// silence longer than the character interval or on a pause after 4096 bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "CommandBufferNoise.h"
#include "DriversTestSupport.h"
#include "SerialTestSupport.h"
#include "SocatPair.h"
#include "WaitFor.h"
#include "core/ComPortTable.h"
#include "drivers/MBCOM.h"
#include "drivers/PluginHost.h"
#include "pcomm/PortLibrary.h"

namespace qrv::drivers::testing {
namespace {

constexpr int kPort = 7;

class SerialSlaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pair.Ready()) << "socat made no pseudo-terminal pair";
        pair.MapPort(kPort);
        table.StartRun();
        context.Router = &router;
        context.PluginHost = &host;
        folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-Modbus");
        catalogue.LoadPluginCatalogue(folder.Data());
        node.NameInTree = "N1";
        node.TypeNode = "COM";
        node.COMPort = kPort;
        node.ConnectOfSlave = true;
    }
    void TearDown() override {
        com.reset();
        table.StopRun();
        unsetenv("QRV_COM7");
    }
    TDevice& AddDevice(const std::u16string& name) {
        const std::string path = host.GetPluginDllPath("MODBUS");
        auto device = std::make_unique<TDevice>(devices, &node, nullptr, path, host.GetPluginProtocolLock("MODBUS"));
        TDevice& made = *device;
        made.Name = name;
        made.FullName = u"N1." + name;
        made.ProtocolName = "MODBUS";
        node.Devices.push_back(std::move(device));
        made.SetupPlugin(path, host.GetPluginProtocolLock("MODBUS"));
        return made;
    }

    // Opens the node with the device D1; the plug-in's state, null (with a
    // failure) when the port did not open.
    TestPluginState* OpenWithDevice() {
        AddDevice(u"D1");
        com = std::make_unique<MBCOM>(context, 0, &node, ports, &trace);
        com->OpenNode();
        if (!com->IsPortOpen()) {
            ADD_FAILURE() << "the port did not open";
            return nullptr;
        }
        return LoadedPluginState(host.GetPluginDllPath("MODBUS"));
    }

    SocatPair pair;
    TLibraryPortOps ops{pcomm::Library()};
    TComPortTable table{pcomm::Library()};
    TSerialPorts ports{table, ops};
    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TPluginHost host{catalogue};
    TSerialRouter router;
    TSerialTrace trace;
    TCoreContext context;
    TDeviceContext devices{context};
    TCommNode node{context};
    std::unique_ptr<MBCOM> com;
};

TEST_F(SerialSlaveTest, RequestOfAnOutsideMasterIsAnsweredByThePlugin) {
    TDevice& device = AddDevice(u"D1");
    com = std::make_unique<MBCOM>(context, 0, &node, ports, &trace);
    com->OpenNode();
    ASSERT_TRUE(com->IsPortOpen());
    TestPluginState* state = LoadedPluginState(host.GetPluginDllPath("MODBUS"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(device.PluginRecord != nullptr, true);

    pair.PeerWrite({0x01, 0x02, 0x03});
    EXPECT_EQ(pair.PeerRead(3), (std::vector<uint8_t>{0x03, 0x02, 0x01}));
    // The node thread's own transactions are refused in slave mode.
    const uint8_t request[] = {9};
    EXPECT_EQ(com->SendAndReceive(request, 1, nullptr, 0, {}, nullptr), -1);

    const int closesBefore = state->closes;
    com->Terminate();
    com->CloseNode();
    EXPECT_FALSE(table.IsOpen(kPort));
    EXPECT_EQ(state->closes, closesBefore + 1);
    const Lines lines = trace.Get();
    EXPECT_TRUE(Contains(lines, "Buffer for slave|(COM7) Rx: [0003] 01 02 03 "));
    EXPECT_TRUE(Contains(lines, "Answer for slave|(COM7) Tx: [0003] 03 02 01 "));
}

TEST_F(SerialSlaveTest, OnlyTheFirstDeviceAnswersAndARefusingOneIsPassed) {
    AddDevice(u"D1");
    AddDevice(u"D2");
    com = std::make_unique<MBCOM>(context, 0, &node, ports, &trace);
    com->OpenNode();
    ASSERT_TRUE(com->IsPortOpen());
    pair.PeerWrite({0x21, 0x22});
    EXPECT_EQ(pair.PeerRead(4, 500), (std::vector<uint8_t>{0x22, 0x21}));
    TestPluginState* state = LoadedPluginState(host.GetPluginDllPath("MODBUS"));
    ASSERT_NE(state, nullptr);
    state->refuseSlave = true;
    pair.PeerWrite({0x23});
    EXPECT_TRUE(pair.PeerRead(1, 400).empty());
    state->refuseSlave = false;
    com->Terminate();
    com->CloseNode();
}

TEST_F(SerialSlaveTest, EchoOfTheAnswerIsCheckedWithoutRepeating) {
    node.SupportEchoMode = true;
    node.CharacterInterval = 50;
    AddDevice(u"D1");
    com = std::make_unique<MBCOM>(context, 0, &node, ports, &trace);
    com->OpenNode();
    ASSERT_TRUE(com->IsPortOpen());
    pair.PeerWrite({0x31, 0x32, 0x33});
    EXPECT_EQ(pair.PeerRead(3), (std::vector<uint8_t>{0x33, 0x32, 0x31}));
    pair.PeerWrite({0x33, 0x32});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(pair.PeerRead(1, 200).empty());
    com->Terminate();
    com->CloseNode();
    // No device was handled yet: the error goes to the node.
    EXPECT_EQ(CountOf(router.Get(), "N1 err: Echo control error7"), 1);
}

// Also under the thread sanitizer.
class SerialSlaveStressTest : public SerialSlaveTest {};

// Requests served while the node thread's plug-in calls use the command
// buffer: each answer is the plug-in's answer to that request alone.
TEST_F(SerialSlaveStressTest, EveryRequestGetsItsOwnAnswerWhileTheNodeThreadUsesTheBuffer) {
    node.CharacterInterval = 20;
    TestPluginState* state = OpenWithDevice();
    ASSERT_NE(state, nullptr);
    state->slavePauseMs = 2;
    {
        TCommandBufferNoise noise(node);
        for (int i = 0; i < 10; ++i) {
            pair.PeerWrite({0x10, uint8_t(i), 0x20, 0x30});
            EXPECT_EQ(pair.PeerRead(4), (std::vector<uint8_t>{0x30, 0x20, uint8_t(i), 0x10})) << i;
        }
    }
    state->slavePauseMs = 0;
    EXPECT_TRUE(pair.PeerRead(1, 200).empty());
    com->Terminate();
    com->CloseNode();
}

// Lengths of the requests the listener put on the trace, in order.
std::vector<int> RequestLengths(const Lines& lines) {
    const std::string mark = "Buffer for slave|(COM7) Rx: [";
    std::vector<int> lengths;
    for (const std::string& line : lines)
        if (line.rfind(mark, 0) == 0) lengths.push_back(std::stoi(line.substr(mark.size())));
    return lengths;
}

TEST_F(SerialSlaveTest, RequestEndsOnSilenceLongerThanTheIntervalOrAPauseAfter4096Bytes) {
    struct Case {
        const char* name;
        size_t first;
        int gapMs;
        size_t second;
        std::vector<int> requests;
    };
    const Case cases[] = {
        {"short pause", 3, 40, 2, {5}},
        {"long pause", 3, 400, 2, {3, 2}},
        {"pause after 4096 bytes", 4096, 40, 4, {4096, 4}},
        {"pause after 4095 bytes", 4095, 40, 4, {4099}},
    };
    node.CharacterInterval = 200;
    TestPluginState* state = OpenWithDevice();
    ASSERT_NE(state, nullptr);
    // Only the request boundaries matter here; nothing is answered.
    state->refuseSlave = true;
    size_t seen = 0;
    for (const Case& c : cases) {
        pair.PeerWrite(std::vector<uint8_t>(c.first, 0x41));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
        pair.PeerWrite(std::vector<uint8_t>(c.second, 0x42));
        const size_t expected = seen + c.requests.size();
        EXPECT_TRUE(WaitFor([&] { return RequestLengths(trace.Get()).size() >= expected; }, 3000)) << c.name;
        // Time for a wrongly split request to show a further part.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::vector<int> lengths = RequestLengths(trace.Get());
        EXPECT_EQ(std::vector<int>(lengths.begin() + long(std::min(seen, lengths.size())), lengths.end()), c.requests)
            << c.name;
        seen = lengths.size();
    }
    com->Terminate();
    com->CloseNode();
    state->refuseSlave = false;
}

// A request ends at the listener's buffer size whatever the line does:
// what an unbroken stream sends beyond it is dropped up to the next pause,
// with one line whether or not the request was answered, and the next
// request after the pause is received whole.
TEST_F(SerialSlaveTest, RequestEndsAtTheBufferSizeAndTheRestOfTheStreamIsDropped) {
    struct Case {
        const char* name;
        size_t stream;
        int reports;
        bool answered;  // the answer's send drains what waits on the port
    };
    const Case cases[] = {{"exactly the buffer", 32768, 0, false},
                          {"longer stream", 40000, 1, false},
                          {"longer stream, answered", 40000, 1, true}};
    // Long enough that a loaded machine's stall of the pseudo-terminal's
    // relay does not pass for the line's pause.
    node.CharacterInterval = 3000;
    AddDevice(u"D1");
    com = std::make_unique<MBCOM>(context, 0, &node, ports, &trace);
    com->OpenNode();
    ASSERT_TRUE(com->IsPortOpen());
    TestPluginState* state = LoadedPluginState(host.GetPluginDllPath("MODBUS"));
    ASSERT_NE(state, nullptr);
    state->refuseSlave = true;
    const std::string report =
        "N1 err: (COM7) Запрос длиннее 32768 байт: обработаны первые 32768, остаток до паузы на линии отброшен";
    size_t seen = 0;
    int reports = 0;
    pair.Peer();
    for (const Case& c : cases) {
        state->refuseSlave = !c.answered;
        // The master takes the answers, so that their send is not held up.
        std::atomic<bool> reading{c.answered};
        std::thread master([&] {
            while (reading) pair.PeerRead(65536, 50);
        });
        pair.PeerWrite(std::vector<uint8_t>(c.stream, 0x41));
        EXPECT_TRUE(WaitFor([&] { return RequestLengths(trace.Get()).size() > seen; }, 30000)) << c.name;
        // Sent after a pause longer than the interval, and again after each
        // further pause until it is received: while the rest of the stream
        // is still being dropped, it goes with it.
        auto sent = std::chrono::steady_clock::now();
        EXPECT_TRUE(WaitFor([&] {
            if (RequestLengths(trace.Get()).size() >= seen + 2) return true;
            if (std::chrono::steady_clock::now() - sent < std::chrono::milliseconds(4000)) return false;
            pair.PeerWrite({0x42, 0x43, 0x44});
            sent = std::chrono::steady_clock::now();
            return false;
        }, 60000)) << c.name;
        const std::vector<int> lengths = RequestLengths(trace.Get());
        EXPECT_EQ(std::vector<int>(lengths.begin() + long(std::min(seen, lengths.size())), lengths.end()),
                  (std::vector<int>{32768, 3}))
            << c.name;
        reading = false;
        master.join();
        seen = lengths.size();
        reports += c.reports;
        EXPECT_EQ(CountOf(router.Get(), report), reports) << c.name;
    }
    com->Terminate();
    com->CloseNode();
    state->refuseSlave = false;
}

}  // namespace
}  // namespace qrv::drivers::testing
