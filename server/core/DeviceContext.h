#pragma once
// TDeviceContext: what the run's devices and tags share beyond the core's
// own context: the run-wide tag table behind the plug-in tag records'
// internal numbers, the clock of the scan decisions, and the steps of
// subsystems built on top of the core that devices call. The run-time
// builder makes one per run (tests a fresh one each) and keeps it until the
// last device is freed.
#include "core/CoreTypes.h"
#include "core/DayClock.h"
#include "core/TagTable.h"
#include "qrvPlugin.h"

namespace qrv {

class TCoreContext;
class IObjectScriptEvents;

// The node thread's read path, as the plug-in callbacks and the switch-on of
// a device call it. Runs on the calling thread.
class IDeviceReadPath {
public:
    virtual ~IDeviceReadPath() = default;

    // The copy pass of the given tag records into the tags of the device
    // (or subdevice): -1 when the array is missing or the thread is
    // terminating, else 0.
    virtual int HandleReadFromDevice(TBaseDevice& device, OpcQX_tag_t** tags, int count) = 0;
    // The node thread's script initialisation of a device.
    virtual void InitDeviceScripts(TBaseDevice& device) = 0;
};

// The run-time builder's property object of a tag (name to value text), made
// when the tag is registered with its plug-in; null when the tag has none.
// The caller hands it to the plug-in record, which owns it from then on.
class ITagPluginProperties {
public:
    virtual ~ITagPluginProperties() = default;
    virtual qrv_Object* BuildTagPluginProperties(TTeg& tag) = 0;
};

class TDeviceContext {
public:
    explicit TDeviceContext(TCoreContext& core) : Core(core) {}
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    TCoreContext& Core;
    TTagTable Tags;
    // Set before the first device is made; none is owned. A missing read
    // path makes its calls fail (copy pass) or do nothing (scripts).
    IDayClock* Clock = &systemClock_;
    IDeviceReadPath* ReadPath = nullptr;
    ITagPluginProperties* TagProperties = nullptr;
    // The runners of device and tag scripts; without them no script runs
    // and a tag's reading or write only takes its history step.
    IObjectScriptEvents* ScriptEvents = nullptr;

private:
    TSystemDayClock systemClock_;
};

}  // namespace qrv
