#pragma once
// A run-time model for the read and write path tests: one node with its
// node thread object (never started: the tests run its steps themselves),
// plug-in devices driven by the paths test plug-in, a recording message
// router, a recording distribution that keeps a copy of what it published,
// and recording script runners that take the history step of a reading or
// write as the real ones do.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fakes.h"
#include "support/DataFolder.h"
#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/DeviceContext.h"
#include "core/NodeReadPath.h"
#include "core/ObjectScriptEvents.h"
#include "core/PluginHost.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "paths/PathsPluginState.h"

namespace qrv::test {

// One request record as it was published.
struct TPublishedRecord {
    std::string Name;
    int32_t Quality = 0;
    win::FILETIME TimeStamp{};
    std::string ValueText;
    int32_t ValueInt32 = 0;
    float ValueFloat = 0;
    std::u16string ValueString;
    std::u16string ValueDateText;
};

struct TPublication {
    bool OutOfService = false;
    std::vector<TPublishedRecord> Records;
};

class TRecordingDistribution : public IValueDistribution {
public:
    explicit TRecordingDistribution(TCallTrace& trace) : trace_(trace) {}
    void DistributeTagValues(TCommands*, const std::vector<_ZaprosFT*>& records,
                             bool outOfService) override;
    void CheckMQTTConnection() override {}

    std::vector<TPublication> publications;

private:
    TCallTrace& trace_;
};

// The paths test plug-in, loaded once; its read and write entry points are
// put into the records as the host does.
class TPathsPluginHost : public IPluginHost {
public:
    explicit TPathsPluginHost(TCallTrace& trace);
    ~TPathsPluginHost() override;

    // Stores the entry points in the device's record.
    void Attach(TBaseDevice& device);

    TPluginModule InitDevicePlugin(TBaseDevice&) override { return module_; }
    int ReinitDevicePlugin(TBaseDevice&) override { return 0; }
    int ReadDevicePlugin(TBaseDevice& device) override;
    int WriteDevicePlugin(TBaseDevice& device) override;
    int CloseDevicePlugin(TBaseDevice&) override { return 0; }
    std::string GetPluginDllPath(const std::string&) override { return {}; }
    win::TCriticalSection* GetPluginProtocolLock(const std::string&) override { return nullptr; }
    bool CallPluginGlobalClose(const std::string&) override { return false; }

    // The next read raises on the node thread (not inside the plug-in).
    bool throwOnRead = false;

private:
    TCallTrace& trace_;
    void* module_ = nullptr;
};

// Device and tag script runners: each call is recorded as "device <name>
// <event>", "read <tag full name> <event>" or "write <tag full name>
// <event>"; `errors` maps such a line to the failure text it returns.
// Event 4 runs `onRead` / `onWrite` and then the tag's history step; every
// device event runs `onDeviceEvent`.
class TRecordingScripts : public IObjectScriptEvents {
public:
    explicit TRecordingScripts(TCallTrace& trace) : trace_(trace) {}
    std::string RunScriptEvent(TBaseDevice& device, int event) override;
    std::string RunReadScript(TTeg& tag, int event) override;
    std::string RunWriteScript(TTeg& tag, int event) override;

    std::map<std::string, std::string> errors;
    std::function<void(TTeg&)> onRead;
    std::function<void(TBaseDevice&, int)> onDeviceEvent;

private:
    std::string Run(const std::string& call, TTeg* tag, int event,
                    const std::function<void(TTeg&)>& hook);

    TCallTrace& trace_;
};

// The node driver's write and read steps as the node drivers run them.
class TPathsDriver : public TCommands {
public:
    TPathsDriver(TCoreContext& context, TCommNode* node) : TCommands(context, 0, node) {}
    int SetDataToController() override;
    int GetDataFromController() override;
};

class TPathsFixture {
public:
    TPathsFixture();

    TDevice& AddDevice(const std::string& name);
    TSubDevice& AddSubDevice(TDevice& parent, const std::string& name);
    // A tag with its request record; its identifier is `id`, or its name.
    TTeg& AddTag(TBaseDevice& device, const std::string& name, int type, const std::string& id = {});
    // What the node thread does at its start: registers the tags and links
    // every device and subdevice to the thread; the plug-in gets its entry
    // points and its state.
    void Start();

    // Lines the plug-in noted, in order.
    std::vector<std::string> PluginLines() const;
    // The trace lines that begin with the prefix.
    std::vector<std::string> TraceWith(const std::string& prefix) const;

    TDataFolder folder;
    TCallTrace trace;
    TCoreContext core;
    TFakeRouter router{trace};
    TRecordingDistribution distribution{trace};
    TPathsPluginHost host{trace};
    TRecordingScripts scripts{trace};
    TNodeReadPath readPath;
    TDeviceContext devices{core};
    TCommNode node{core};
    std::unique_ptr<TPathsDriver> driver;
    PathsPluginState state{};

private:
    void Link(TBaseDevice& device);
    // Request records are made at the start, with the settings the test set.
    void CreateRecords(TBaseDevice& device);
};

// The FILETIME of a UTC calendar time.
win::FILETIME FileTimeOf(int year, int month, int day, int hour, int minute, int second);

}  // namespace qrv::test
