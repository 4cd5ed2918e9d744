/*
 * Runs a node, its devices and a TCP61850 thread against one TCoreContext whose router and trace
 * sink collect lines under a mutex, so a test can poll them while the thread works. A test calls
 * MakeNode, then AddDevice, then Start: AddDevice attaches to the current node, and Start hands
 * that node to the thread. Stop ends the threads before it closes the plug-in globally, and the
 * destructor calls it as well. Settings and results of the polling plug-in are reached through the
 * library already in the process, so the test and the plug-in share one state object.
 */
#pragma once
// A run-time model for the TCP/UDP node thread tests: a node of the given
// kind on loopback with plug-in devices of the polling test plug-in, the
// plug-in host over a package folder, and recorders of the node messages
// and trace lines.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DriversTestSupport.h"
#include "WaitFor.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/MessageRouter.h"
#include "core/NodeThreads.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "drivers/PluginHost.h"
#include "drivers/TCP61850.h"
#include "drivers/TransferTrace.h"
#include "plugins/PollPluginState.h"
#include "support/NodeThreadStop.h"
#include "win/TextCodec.h"

namespace qrv::drivers::testing {

using Clock = std::chrono::steady_clock;

// Node messages as "level: text", with the time they came.
class TNodeMessages : public IMessageRouter {
public:
    void LogTagMessage(const std::string&, const std::string&, const std::string&, TTeg*) override {}
    void LogDeviceMessage(const std::string&, const std::string&, const std::string&,
                          INodeDevice*) override {}
    void LogNodeMessage(const std::string& text, const std::string& level, const std::string&,
                        TCommNode*) override {
        std::lock_guard<std::mutex> hold(mutex_);
        // Text and time are pushed under one lock, so index i means the same message in both
        // vectors; TimesOf relies on that.
        lines_.push_back(level + ": " + text);
        times_.push_back(Clock::now());
    }
    void LogServerMessage(const std::string&, const std::string&, const std::string&) override {}

    // Returns a copy, so the caller can walk it while the node thread goes on logging.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> hold(mutex_);
        return lines_;
    }
    // Times of the lines equal to `line`.
    std::vector<Clock::time_point> TimesOf(const std::string& line) {
        std::lock_guard<std::mutex> hold(mutex_);
        std::vector<Clock::time_point> times;
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i] == line) times.push_back(times_[i]);
        return times;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<Clock::time_point> times_;
};

// Trace lines as "source | line".
class TTraceLines : public ITransferTrace {
public:
    void LogTraceMessage(int, const std::string& line, const std::string& source,
                         TBaseDevice*) override {
        Add(source + " | " + line);
    }
    void LogSlaveTraceMessage(int, void*, const std::string& line,
                              const std::string& source) override {
        Add(source + " | " + line);
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> hold(mutex_);
        return lines_;
    }

private:
    // Both kinds of trace line end here in order of arrival, and tests index them by it: "N | ..."
    // for a request, then "N.Dev | ..." for its answer.
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> hold(mutex_);
        lines_.push_back(line);
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

inline PollPluginState* LoadedPollState(const std::string& path) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process; otherwise the
    // result is null and nothing gets loaded.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module) return nullptr;
    auto get = reinterpret_cast<PollPluginState* (*)()>(dlsym(module, "POLL_PLUGIN_STATE"));
    // Drops just the reference taken above. The state pointer stays valid as long as another
    // holder keeps the library loaded.
    dlclose(module);
    return get ? get() : nullptr;
}

class TcpNodeFixture : public ::testing::Test {
protected:
    TcpNodeFixture() {
        // The package has to be in the folder before the catalogue is loaded from it.
        folder.AddPackage(QRV_PLUGIN_POLL, "qrvplugin-Poll");
        catalogue.LoadPluginCatalogue(folder.Data());
        context.Router = &messages;
        context.Settings.SystemScanningKwant = 10;
        context.Shell.RunModeActive = true;
        context.Shell.DataFolder = folder.Data();
        context.PluginHost = &host;
    }
    // Stopping in the destructor's body ends the threads while the node, trace and context members
    // they use still exist.
    ~TcpNodeFixture() override { Stop(); }

    // Assigning node destroys the previous one, and a started thread was given a raw pointer to
    // it, so stop and clear the threads before making another node.
    TCommNode& MakeNode(const std::string& type, uint16_t port, bool slave = false) {
        node = std::make_unique<TCommNode>(context);
        node->NameInTree = "N";
        node->TypeNode = type;
        node->IPAddress = "127.0.0.1";
        node->IPPort = port;
        node->TimeOutConnection = 1;
        node->ConnectOfSlave = slave;
        return *node;
    }
    // Needs MakeNode first. With the defaults the device is "N.Dev" and its tag "N.Dev.T"; the "N"
    // has to match NameInTree.
    TDevice& AddDevice(const std::u16string& name = u"Dev") {
        const std::string path = host.GetPluginDllPath("POLL");
        auto made = std::make_unique<TDevice>(devices, node.get(), nullptr, path,
                                              host.GetPluginProtocolLock("POLL"));
        TDevice& device = *made;
        device.Name = name;
        device.FullName = u"N." + name;
        device.ProtocolName = "POLL";
        device.ReadingInterval = 50;
        device.AnswerTimeOut = 200;
        // The node now owns the device; the reference stays good because only the pointer moves.
        node->Devices.push_back(std::move(made));
        device.Tags.push_back(std::make_unique<TTeg>(node.get(), &device));
        TTeg& tag = *device.Tags.back();
        tag.Name = std::u16string(u"T");
        tag.FullName = device.FullName + u".T";
        tag.Type = OPCQX_TYPE_INT32;
        tag.CreateRequestRecord();
        device.SetupPlugin(path, host.GetPluginProtocolLock("POLL"));
        node->ProtocolName = "POLL";
        return device;
    }
    void Start() {
        // The whole list goes to StartNodeThreads, so threads left from an earlier run must be
        // cleared before a restart.
        threads.push_back(std::make_unique<TCP61850>(context, 0, node.get(), &trace));
        StartNodeThreads(context, threads);
    }
    void Stop() {
        if (!threads.empty()) StopNodeThreadsOrExit(context, threads, 5000);
        // Comes after the threads have ended, so that no read is inside the plug-in during its
        // global close.
        host.Calls().CallPluginGlobalClose("POLL");
    }
    // Fields of the state that are not atomic must be used under its mutex.
    PollPluginState& Poll() {
        PollPluginState* state = LoadedPollState(host.GetPluginDllPath("POLL"));
        EXPECT_NE(state, nullptr);
        return *state;
    }
    std::vector<int> Results() {
        PollPluginState& state = Poll();
        std::lock_guard<std::mutex> hold(state.mutex);
        return state.results;
    }
    // Looks at the first tag only, under the record's own lock.
    static int32_t Quality(TDevice& device) {
        _ZaprosFT& record = *device.Tags[0]->RequestRecord;
        win::CriticalSectionLock lock(record.Lock);
        return record.Quality;
    }
    // The trailing space matters, as the start message is compared whole.
    std::string Peer(uint16_t port) const { return "127.0.0.1 " + std::to_string(port) + " "; }

    // Members are destroyed in reverse order: the threads go first, then the node, and the host,
    // catalogue and folder outlive both.
    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TPluginHost host{catalogue};
    TNodeMessages messages;
    TTraceLines trace;
    TCoreContext context;
    TDeviceContext devices{context};
    std::unique_ptr<TCommNode> node;
    TNodeThreadList threads;
};

}  // namespace qrv::drivers::testing
