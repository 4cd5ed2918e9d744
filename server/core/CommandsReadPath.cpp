// The node thread's read of one plug-in device: before-read scripts, the
// read lists of the device and its due subdevices, the plug-in's read entry
// point, the copy pass, and the after-read scripts; the script
// initialisation and closing of script devices; the cooperative yield.
#include <string>
#include <thread>
#include <vector>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/MessageRouter.h"
#include "core/NodeScript.h"
#include "core/NodeStepTrace.h"
#include "core/ObjectScriptEvents.h"
#include "core/PluginHost.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

std::string Utf8(const std::u16string& text) { return win::Utf16ToUtf8(text); }

// The read list entry of a tag record: marked for scanning and listed in the
// record's read list and in the read array.
void AddReadTag(OpcQX_plugin_t* record, OpcQX_tag_t* tag, std::vector<OpcQX_tag_t*>& tags) {
    qrv_setTagNeedScan(tag, true);
    qrv_addPluginReadTag(record, tag);
    tags.push_back(tag);
}

// AddReadTag appends on each pass, so the list is started anew before any tag is added.
void StartReadList(OpcQX_plugin_t* record) {
    qrv_initPluginReadTags(record);
    qrv_setPluginNeedScan(record, true);
}

// A TBaseDevice that is not a TDevice fails the cast and counts as not being a script device.
bool IsScriptProtocol(TBaseDevice& device) {
    const auto* plugin = dynamic_cast<const TDevice*>(&device);
    return plugin && plugin->ProtocolName == "SCRIPT";
}

}  // namespace

// Returns -1 only when the thread is ending. A failed or throwing plug-in read still returns 0,
// because the read result goes to the trace alone. PassLock is held from the first script to the
// last and is released on every way out.
int TCommands::HandlePluginDevice(TBaseDevice& device) {
    win::CriticalSectionLock pass(device.PassLock);
    const std::string fullName = Utf8(device.FullName);
    if (device.EnableScript) {
        const std::string error = RunDeviceScriptEvent(device, ScriptEvent::OnBeforeReading);
        if (!error.empty()) LogDeviceMessage(Level::Script, error, fullName, &device);
    }
    // Set when the try block throws, so that the scripts after the read still get their turn.
    bool escaped = false;
    try {
        OpcQX_plugin_t* record = device.PluginRecord;
        StartReadList(record);
        std::vector<OpcQX_tag_t*> subDeviceTags;
        // The subdevices go first: their OnBeforeReading scripts must have run and their read
        // lists must be filled before the plug-in is called. A -1 leaves here without the copy
        // pass or any after-read script.
        if (PrepareSubDevicesRead(device, subDeviceTags) == -1) return -1;
        std::vector<OpcQX_tag_t*> readArray;
        // Upper bound: write-only and disabled tags are counted too, so the array does not
        // reallocate while it is filled.
        readArray.reserve(size_t(qrv_getPluginNumberTags(record)) + subDeviceTags.size());
        for (int i = 0, n = qrv_getPluginNumberTags(record); i < n; ++i) {
            OpcQX_tag_t* tag = qrv_getPluginTag(record, i);
            if (qrv_isTagWriteOnly(tag)) continue;
            // Enabled is looked up in the run-time tag on every pass, as a tag may have been
            // switched off since it was registered. A number that finds no tag is left out as
            // well.
            const TTeg* host = device.Devices.Tags.Find(qrv_getTagInternalNumber(tag));
            if (host && host->Enabled) AddReadTag(record, tag, readArray);
        }
        // One array serves the copy pass: the device's own tags first, then those of the due
        // subdevices in the order they were visited.
        readArray.insert(readArray.end(), subDeviceTags.begin(), subDeviceTags.end());
        TraceStep(*this, {"\t\tOpcQX_readplugin ", fullName});
        // Without a plug-in host the result is -3, which the trace shows as 253 (-3 & 0xFF).
        const int result = Context.PluginHost ? Context.PluginHost->ReadDevicePlugin(device) : -3;
        TraceStepResult(*this, {"\t\tOpcQX_readplugin end ", fullName}, result & 0xFF);
        TraceStep(*this, {"\t\tHandleReadFromDevice ", fullName});
        // The copy pass runs whatever the result was, and also with a count of 0.
        HandleReadFromDevice(device, readArray.data(), int(readArray.size()));
        TraceStep(*this, {"\t\tHandleReadFromDevice end ", fullName});
    } catch (...) {
        escaped = true;
        TraceStep(*this, {"\t\tHandlePluginDevice catch ", fullName});
        LogDeviceMessage(Level::Script, "error plugin read ", fullName, &device);
        // Every later read of this record fails in the host, which says so.
        qrv_setPluginMethodRead(device.PluginRecord, nullptr);
    }
    // After an exception this check is skipped, so the device's OnAfterReading runs even while the
    // thread is ending; FinishSubDevicesRead makes its own checks.
    if (!escaped && IsTerminated()) return -1;
    if (device.EnableScript) {
        const std::string error = RunDeviceScriptEvent(device, ScriptEvent::OnAfterReading);
        if (!error.empty())
            LogDeviceMessage(Level::Script, Utf8(device.Name) + " >> " + error, fullName, &device);
    }
    return FinishSubDevicesRead(device) == -1 ? -1 : 0;
}

// Walks the subdevices depth first and appends their readable tags, so a subdevice's tags stand
// before those of its own subdevices. Returns -1 once the thread is ending, with the lists partly
// filled.
int TCommands::PrepareSubDevicesRead(TBaseDevice& device, std::vector<OpcQX_tag_t*>& tags) {
    for (const auto& sub : device.SubDevices) {
        if (!sub->Enabled) continue;
        OpcQX_plugin_t* record = sub->PluginRecord;
        // The due time is asked once per pass and the answer kept in the need-scan flag, which
        // FinishSubDevicesRead reads later. A subdevice that is not due takes everything below it
        // out of the pass.
        if (!sub->IsTimeToScanByTakt()) {
            qrv_setPluginNeedScan(record, false);
            continue;
        }
        StartReadList(record);
        if (sub->EnableScript) {
            const std::string error = RunDeviceScriptEvent(*sub, ScriptEvent::OnBeforeReading);
            const std::string name = Utf8(sub->Name);
            if (!error.empty()) LogDeviceMessage(Level::Script, name + " >> " + error, name, sub.get());
        }
        // Disabled tags are listed too; the copy pass leaves them out.
        for (int i = 0, n = qrv_getPluginNumberTags(record); i < n; ++i) {
            OpcQX_tag_t* tag = qrv_getPluginTag(record, i);
            if (!qrv_isTagWriteOnly(tag)) AddReadTag(record, tag, tags);
        }
        if (IsTerminated()) return -1;
        if (sub->SubDevices.empty()) continue;
        if (PrepareSubDevicesRead(*sub, tags) == -1 || IsTerminated()) return -1;
    }
    return 0;
}

// Visits the subdevices that PrepareSubDevicesRead marked. For each one the tag scripts run first,
// then its OnAfterReading, then its own subdevices.
int TCommands::FinishSubDevicesRead(TBaseDevice& device) {
    for (const auto& sub : device.SubDevices) {
        if (!sub->Enabled || !qrv_getPluginNeedScan(sub->PluginRecord)) continue;
        for (const auto& tag : sub->Tags) {
            // Checked before each tag, so an ending thread waits for one script at most, not for
            // the whole list.
            if (IsTerminated()) return -1;
            if (!tag->Enabled || !tag->EnableProgramAfterTagRead) continue;
            const std::string error = RunTagReadScript(*tag, kTagScriptValueEvent);
            if (!error.empty())
                LogTagMessage(Level::Script, Utf8(tag->FullName) + " >> " + error, Utf8(tag->Name),
                              tag.get());
        }
        if (sub->EnableScript) {
            const std::string error = RunDeviceScriptEvent(*sub, ScriptEvent::OnAfterReading);
            const std::string name = Utf8(sub->Name);
            if (!error.empty()) LogDeviceMessage(Level::Script, name + " >> " + error, name, sub.get());
        }
        if (FinishSubDevicesRead(*sub) == -1 || IsTerminated()) return -1;
    }
    return 0;
}

namespace {

// Init (0) or close (3) of the read and write scripts of the enabled tags.
void RunTagScripts(TCommands& thread, TBaseDevice& device, int event) {
    for (const auto& tag : device.Tags) {
        if (!tag->Enabled) continue;
        // Both scripts run before either error is logged; slot 0 is the read script, slot 1 the
        // write script.
        std::string errors[2];
        if (tag->EnableProgramAfterTagRead) errors[0] = RunTagReadScript(*tag, event);
        if (tag->EnableProgramBeforeTagWrite) errors[1] = RunTagWriteScript(*tag, event);
        for (const std::string& error : errors) {
            if (error.empty()) continue;
            thread.LogTagMessage(Level::Script, Utf8(tag->FullName) + " >> " + error,
                                 Utf8(tag->Name), tag.get());
        }
    }
}

void RunDeviceScript(TCommands& thread, TBaseDevice& device, int event) {
    if (!device.EnableScript) return;
    const std::string error = RunDeviceScriptEvent(device, event);
    if (!error.empty()) thread.LogDeviceMessage(Level::Script, error, Utf8(device.FullName), &device);
}

}  // namespace

void TCommands::InitDeviceScripts(TBaseDevice& device) {
    if (!IsScriptProtocol(device)) return;
    // CloseDeviceScripts acts only when this is set, so OnClose never runs for a device that was
    // not initialised here.
    device.ScriptsInitialised = true;
    RunTagScripts(*this, device, ScriptEvent::OnInit);
    for (const auto& sub : device.SubDevices) {
        // Set for disabled subdevices too, and before any script of the subdevice runs.
        sub->SetThread(this);
        if (!sub->Enabled) continue;
        RunDeviceScript(*this, *sub, ScriptEvent::OnInit);
        RunTagScripts(*this, *sub, ScriptEvent::OnInit);
    }
}

void TCommands::CloseDeviceScripts(TBaseDevice& device) {
    if (!IsScriptProtocol(device) || !device.ScriptsInitialised) return;
    // Cleared first, so a second call returns at the check above and OnClose runs once per
    // initialisation.
    device.ScriptsInitialised = false;
    RunDeviceScript(*this, device, ScriptEvent::OnClose);
    RunTagScripts(*this, device, ScriptEvent::OnClose);
    for (const auto& sub : device.SubDevices) {
        if (!sub->Enabled) continue;
        RunDeviceScript(*this, *sub, ScriptEvent::OnClose);
        RunTagScripts(*this, *sub, ScriptEvent::OnClose);
    }
}

// Gives up the rest of the time slice without sleeping, and only while run mode is active and the
// thread is not ending.
void TCommands::YieldSlice() {
    if (!Terminated() && Context.Shell.RunModeActive) std::this_thread::yield();
}

}  // namespace qrv
