/*
 * Sets up everything a script device needs to run, from the installed package to the tag registry,
 * so that a test adds only nodes, devices and a maker for its threads. Construction loads the
 * catalogue and creates the registry; nodes and their devices are then added, and Start makes a
 * thread for each node present at that moment. While the threads run, the test follows tag results
 * through Quality and Value, which share the request record's lock with other users of it. Stop
 * ends the threads and may be called early, since destruction calls it again before the shared
 * parts are taken down.
 */
#pragma once
// A run-time model of script devices for the node driver tests and
// benchmarks: the "SCRIPT" package installed into a temporary data folder,
// nodes of any kind, each with script devices running the caller's script
// and int32 tags registered as "<node>.<device>.<tag>", and the run's node
// threads under the scheduler, stopped when the model goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DriversTestSupport.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/NodeThreads.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "drivers/PluginHost.h"
#include "drivers/ScriptPackageInstall.h"
#include "scripting/ObjectScriptEngine.h"
#include "scripting/ScriptContext.h"
#include "support/NodeThreadStop.h"
#include "win/TextCodec.h"

namespace qrv::drivers::testing {

class TScriptNodeRun {
public:
    using TThreadMaker = std::function<std::unique_ptr<TCommands>(TCommNode&)>;

    explicit TScriptNodeRun(uint32_t tagCapacity = 64)
        : installed_(InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, folder.Data())) {
        catalogue.LoadPluginCatalogue(folder.Data());
        context.Settings.SystemScanningKwant = 10;
        context.Shell.RunModeActive = true;
        context.Shell.DataFolder = folder.Data();
        context.PluginHost = &host;
        devices.ScriptEvents = &runners;
        // Must exist before AddScriptDevice, which registers each tag. The capacity is shared by
        // the tags of all nodes.
        context.Registries.CreateTagRegistry(tagCapacity);
    }
    ~TScriptNodeRun() {
        // The threads end first, since they may still run scripts and use tags; only then are the
        // script events detached and the registry freed. The nodes that own the registered tags go
        // later, with the members.
        Stop();
        devices.ScriptEvents = nullptr;
        context.Registries.FreeTagRegistry();
    }
    TScriptNodeRun(const TScriptNodeRun&) = delete;
    TScriptNodeRun& operator=(const TScriptNodeRun&) = delete;

    bool Installed() const { return installed_; }

    TCommNode& AddNode(const std::string& name, const std::string& type) {
        nodes.push_back(std::make_unique<TCommNode>(context));
        TCommNode& node = *nodes.back();
        node.NameInTree = name;
        node.TypeNode = type;
        node.IPAddress = "127.0.0.1";
        node.TimeOutConnection = 1;
        return node;
    }

    // Device settings the caller changes before Start.
    TDevice& AddScriptDevice(TCommNode& node, const std::string& name, const std::string& script,
                             const std::vector<std::string>& tags) {
        const std::string path = host.GetPluginDllPath("SCRIPT");
        auto made = std::make_unique<TDevice>(devices, &node, nullptr, path,
                                              host.GetPluginProtocolLock("SCRIPT"));
        TDevice& device = *made;
        device.Name = win::Utf8ToUtf16(name);
        device.FullName = win::Utf8ToUtf16(node.NameInTree + "." + name);
        device.ProtocolName = "SCRIPT";
        device.EnableScript = true;
        device.ScriptText = script;
        node.Devices.push_back(std::move(made));
        for (const std::string& tagName : tags) {
            device.Tags.push_back(std::make_unique<TTeg>(&node, &device));
            TTeg& tag = *device.Tags.back();
            tag.Name = win::Utf8ToUtf16(tagName);
            tag.FullName = device.FullName + u"." + tag.Name;
            tag.Type = OPCQX_TYPE_INT32;
            tag.CreateRequestRecord();
            // The key is the full name turned back into UTF-8, for example "N1.D1.T1" for tag T1
            // of device D1 on node N1. The registry gets a plain pointer; the device keeps
            // ownership.
            context.Registries.AddTagToRegistry(win::Utf16ToUtf8(tag.FullName), &tag);
        }
        device.SetupPlugin(path, host.GetPluginProtocolLock("SCRIPT"));
        return device;
    }

    // One thread per node, made by `make`, started under the scheduler.
    void Start(const TThreadMaker& make) {
        // Covers the nodes added so far; one added later gets no thread from this call.
        for (const auto& node : nodes) threads.push_back(make(*node));
        StartNodeThreads(context, threads);
    }
    void Stop(uint32_t budgetMs = 5000) {
        // Does nothing before Start, so a model that was never started can be destroyed.
        if (!threads.empty()) StopNodeThreadsOrExit(context, threads, budgetMs);
    }

    // Needs a tag whose request record has been created, as AddScriptDevice does. Quality and
    // Value lock separately, so a pair of calls may see two different updates.
    static int32_t Quality(const TTeg& tag) {
        _ZaprosFT& record = *tag.RequestRecord;
        win::CriticalSectionLock lock(record.Lock);
        return record.Quality;
    }
    static int32_t Value(const TTeg& tag) {
        _ZaprosFT& record = *tag.RequestRecord;
        win::CriticalSectionLock lock(record.Lock);
        return record.ValueInt32;
    }

    // The order matters: each member is built from those above it, and destruction runs from
    // threads back to folder.
    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TPluginHost host{catalogue};
    TCoreContext context;
    TScriptContext scripts{context};
    TLuaObjectScriptEvents runners{scripts};
    TDeviceContext devices{context};
    std::vector<std::unique_ptr<TCommNode>> nodes;
    TNodeThreadList threads;

private:
    const bool installed_;
};

}  // namespace qrv::drivers::testing
