#pragma once
// A small run-time model for the device and tag tests: a core and device
// context with recording fakes of the router, the distribution, the plug-in
// host and the read path, and one node to hang devices on.
#include <string>

#include "Fakes.h"
#include "support/DataFolder.h"
#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/DeviceContext.h"
#include "core/Device.h"
#include "core/PluginHost.h"
#include "core/SubDevice.h"
#include "core/Teg.h"

namespace qrv::test {

class TFakeClock : public IDayClock {
public:
    TDayTime Now() override { return now; }
    void Set(uint32_t dayMs, int day = 1) { now = TDayTime{dayMs, day}; }

    TDayTime now{0, 1};
};

class TFakePluginHost : public IPluginHost {
public:
    explicit TFakePluginHost(TCallTrace& trace) : trace_(trace) {}
    TPluginModule InitDevicePlugin(TBaseDevice& device) override;
    int ReinitDevicePlugin(TBaseDevice& device) override;
    int ReadDevicePlugin(TBaseDevice& device) override;
    int WriteDevicePlugin(TBaseDevice& device) override;
    int CloseDevicePlugin(TBaseDevice& device) override;
    std::string GetPluginDllPath(const std::string&) override { return {}; }
    win::TCriticalSection* GetPluginProtocolLock(const std::string&) override { return nullptr; }
    bool CallPluginGlobalClose(const std::string&) override { return false; }

private:
    TCallTrace& trace_;
};

// The node thread's copy-pass entry and script initialisation, recorded.
class TRecordingReadPath : public IDeviceReadPath {
public:
    explicit TRecordingReadPath(TCallTrace& trace) : trace_(trace) {}
    int HandleReadFromDevice(TBaseDevice& device, OpcQX_tag_t** tags, int count) override;
    void InitDeviceScripts(TBaseDevice& device) override;

private:
    TCallTrace& trace_;
};

// The fake node driver of the core tests, also recording the transaction
// and the port-option steps.
class TRecordingDriver : public TFakeDriver {
public:
    TRecordingDriver(TCoreContext& context, TCommNode* node, TCallTrace& trace)
        : TFakeDriver(context, node, trace), trace_(trace) {}
    int SendAndReceive(const uint8_t* request, int requestLength, uint8_t* answer,
                       int answerCapacity, const std::string& endMarker, int* connection) override;
    void SetComPortOptions(int baud, int parity, int dataBits, int stopBits) override;
    void GetComPortOptions(int& baud, int& parity, int& dataBits, int& stopBits) override;
    void SetNetPortOptions(int a, int b, int c, int d) override;
    void GetNetPortOptions(int& a, int& b, int& c, int& d) override;

private:
    TCallTrace& trace_;
};

class TDeviceFixture {
public:
    TDeviceFixture();

    // A top-level device of the node, in the plug-in form with its record
    // when `plugin` is set.
    TDevice& AddDevice(const std::string& name, bool plugin = true);
    TSubDevice& AddSubDevice(TDevice& parent, const std::string& name);
    // A tag of the device with its request record (and history when isHda).
    TTeg& AddTag(TBaseDevice& device, const std::string& name, int type, bool isHda = false);

    TDataFolder folder;
    TCallTrace trace;
    TCoreContext core;
    TFakeRouter router{trace};
    TFakeDistribution distribution{trace};
    TFakePluginHost host{trace};
    TRecordingReadPath readPath{trace};
    TFakeClock clock;
    TDeviceContext devices{core};
    TCommNode node{core};
};

}  // namespace qrv::test
