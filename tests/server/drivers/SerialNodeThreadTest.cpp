// A COM node thread under the scheduler on a socat pseudo-terminal pair:
// the polling test plug-in's read goes through the host's send-and-receive
// callback into the serial transaction, and the run's stop closes the port;
// a speed the port cannot take keeps it closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>

#include <chrono>
#include <thread>

#include "DriversTestSupport.h"
#include "PtySerialPorts.h"
#include "SerialTestSupport.h"
#include "core/NodeThreads.h"
#include "drivers/MBCOM.h"
#include "drivers/PluginHost.h"
#include "plugins/PollPluginState.h"
#include "support/NodeThreadStop.h"
#include "win/UniqueFd.h"

namespace qrv::drivers::testing {
namespace {

constexpr int kPort = 7;

// Finds the state of the plug-in copy the host has already loaded. RTLD_NOLOAD never loads the
// module, so a null result means it is not loaded or does not export the function. dlclose gives
// back just the reference taken here; the function called after it stays valid because the host
// still holds the module.
PollPluginState* PollState(const std::string& path) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module) return nullptr;
    auto get = reinterpret_cast<PollPluginState* (*)()>(dlsym(module, "POLL_PLUGIN_STATE"));
    dlclose(module);
    return get ? get() : nullptr;
}

TEST(SerialNodeThreadTest, PluginReadsThroughTheSerialTransaction) {
    TPtySerialPorts serial(kPort);
    ASSERT_TRUE(serial.Ready()) << "socat made no pseudo-terminal pair";
    SocatPair& pair = serial.pair;
    TComPortTable& table = serial.table;
    TPackageFolder folder;
    folder.AddPackage(QRV_PLUGIN_POLL, "qrvplugin-poll");
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    catalogue.LoadPluginCatalogue(folder.Data());
    TPluginHost host{catalogue};
    TSerialRouter router;
    TSerialTrace trace;
    TCoreContext context;
    context.Router = &router;
    context.PluginHost = &host;
    context.Settings.SystemScanningKwant = 10;
    context.Shell.RunModeActive = true;
    context.Shell.DataFolder = folder.Data();
    TDeviceContext devices{context};
    TCommNode node{context};
    node.NameInTree = "N1";
    node.TypeNode = "COM";
    node.COMPort = kPort;
    const std::string path = host.GetPluginDllPath("POLL");
    auto made = std::make_unique<TDevice>(devices, &node, nullptr, path, host.GetPluginProtocolLock("POLL"));
    // The object stays in place when its unique_ptr moves into node.Devices, so this reference
    // remains usable.
    TDevice& device = *made;
    device.Name = u"D1";
    device.FullName = u"N1.D1";
    device.ProtocolName = "POLL";
    device.ReadingInterval = 50;
    device.AnswerTimeOut = 300;
    node.Devices.push_back(std::move(made));
    device.SetupPlugin(path, host.GetPluginProtocolLock("POLL"));

    std::atomic<bool> stop{false};
    // Answers complete four-byte requests and goes round at least every 100 ms to look at stop. It
    // keeps answering until the node thread has ended, so a transaction under way at the stop can
    // still finish.
    std::thread peer([&] {
        while (!stop) {
            if (pair.PeerRead(4, 100).size() == 4) pair.PeerWrite({'P', 'O', 'N', 'G', '!'});
        }
    });
    TNodeThreadList threads;
    threads.push_back(std::make_unique<MBCOM>(context, 3, &node, serial.ports, &trace));
    StartNodeThreads(context, threads);
    PollPluginState* state = PollState(path);
    ASSERT_NE(state, nullptr);
    // Waits up to 3 s (300 times 10 ms) and leaves as soon as two reads are done. The count is
    // asserted after the stop, so the threads are shut down even when the reads did not come.
    for (int i = 0; i < 300 && state->reads < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(table.IsOpen(kPort));
    StopNodeThreadsOrExit(context, threads, 5000);
    stop = true;
    peer.join();
    serial.StopRun();

    ASSERT_GE(state->reads, 2);
    {
        // The results are shared with the plug-in's read, hence its mutex. The first result is 5,
        // the length of the peer's PONG!.
        std::lock_guard hold(state->mutex);
        EXPECT_EQ(state->results[0], 5);
    }
    EXPECT_FALSE(table.IsOpen(kPort));
    const Lines lines = trace.Get();
    // The bracketed number is the byte count and the rest is hex, with a blank after the last byte
    // that belongs to the compared text. 50 4F 4E 47 21 in the answer below is PONG!.
    EXPECT_TRUE(Contains(lines, "N1::D1|(COM7) Tx: [0004] 50 49 4E 47 "));
    EXPECT_TRUE(Contains(lines, "N1::D1|(COM7) Rx: [0005] 50 4F 4E 47 21 "));
    EXPECT_TRUE(Contains(router.Get(), "N1 inf: Порт 7 закрыт"));
}

// A speed the port cannot take (7200 bit/s has no line speed) leaves the
// port closed, said once with the speed, instead of running at 9600; a
// speed it takes is what the line runs at.
TEST(SerialPortSpeedTest, ASpeedThePortCannotTakeIsRefusedWhenItOpens) {
    TPtySerialPorts serial(kPort);
    ASSERT_TRUE(serial.Ready()) << "socat made no pseudo-terminal pair";
    TSerialRouter router;
    TCoreContext context;
    context.Router = &router;
    TDeviceContext devices{context};
    const std::string refused = "N1 err: Порт 7 не работает на скорости 7200";
    // The refused speed comes first, so the pass at 4800 also shows that the refusal left the port
    // free for the next driver.
    for (int speed : {7200, 4800}) {
        TSerialNode serialNode(context, devices, kPort);
        serialNode.Node.COMSpeed = speed;
        MBCOM com(context, 0, &serialNode.Node, serial.ports, nullptr);
        com.OpenPort();
        const bool taken = speed != 7200;
        EXPECT_EQ(com.IsPortOpen(), taken) << speed;
        EXPECT_EQ(pcomm::Library().IsOpen(kPort), taken) << speed;
        if (taken) {
            // Terminal settings belong to the device, not to a descriptor, so a second open of the
            // same path reads what the driver set. It has to happen before ClosePort, while the
            // driver's line is in use.
            win::TUniqueFd line(::open(serial.pair.PortPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
            termios settings{};
            ASSERT_EQ(tcgetattr(line.Get(), &settings), 0);
            EXPECT_EQ(cfgetospeed(&settings), speed_t(B4800));
            com.ClosePort();
        } else {
            // The next device scan tries again, and says nothing new.
            com.OpenPort();
            EXPECT_FALSE(com.IsPortOpen());
        }
    }
    // The router outlives both passes. Two opens at 7200 and one at 4800 must leave this message
    // once.
    EXPECT_EQ(CountOf(router.Get(), refused), 1) << ::testing::PrintToString(router.Get());
}

}  // namespace
}  // namespace qrv::drivers::testing
