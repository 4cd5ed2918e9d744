/*
 * Joins a node, its devices and a loaded plug-in library into one model and records what the read,
 * write and script paths do. Devices and tags are added first; Start then creates the request
 * records, registers the tags, links the driver and gives the plug-ins their entry points and
 * state. The driver's two steps walk the node's devices, plug-in calls go through the host, and
 * script calls end in one common function. Calls are added to a trace, while distributed values
 * are kept apart as publications.
 */
#include "PathsFixture.h"

#include "ModelBuilders.h"

#include <dlfcn.h>

#include <stdexcept>

#include "core/ZaprosFT.h"
#include "win/TextCodec.h"

namespace qrv::test {

void TRecordingDistribution::DistributeTagValues(TCommands*, const std::vector<_ZaprosFT*>& records,
                                                 bool outOfService) {
    trace_.Add("Distribute " + std::to_string(records.size()) + (outOfService ? " out of service" : ""));
    TPublication publication;
    publication.OutOfService = outOfService;
    for (const _ZaprosFT* r : records) {
        // Keeps what each record held at the moment of the call, in the order of the list.
        publication.Records.push_back(TPublishedRecord{r->TagFullName, r->Quality, r->TimeStamp,
                                                       r->ValueText, r->ValueInt32, r->ValueFloat,
                                                       r->ValueString, r->ValueDateText});
    }
    publications.push_back(std::move(publication));
}

// RTLD_NOW resolves the library's symbols at once, so a missing one shows here and not at the
// first call. A failed load does not stop the test; the other methods check for the null handle.
TPathsPluginHost::TPathsPluginHost(TCallTrace& trace)
    : trace_(trace), module_(dlopen(QRV_PATHS_PLUGIN, RTLD_NOW | RTLD_LOCAL)) {
    EXPECT_NE(module_, nullptr) << dlerror();
}

// The entry points given out by Attach lie inside the library, so no device may be read or written
// through them afterwards.
TPathsPluginHost::~TPathsPluginHost() {
    if (module_) dlclose(module_);
}

void TPathsPluginHost::Attach(TBaseDevice& device) {
    if (!module_) return;
    // dlsym gives null for a name that the library does not export; that null is stored and turns
    // up later as result -3.
    qrv_setPluginMethodRead(device.PluginRecord,
                            reinterpret_cast<OpcQX_EntryPoint>(dlsym(module_, "OPCQX_PLUGIN_READ")));
    qrv_setPluginMethodWrite(device.PluginRecord,
                             reinterpret_cast<OpcQX_EntryPoint>(dlsym(module_, "OPCQX_PLUGIN_WRITE")));
}

int TPathsPluginHost::ReadDevicePlugin(TBaseDevice& device) {
    if (throwOnRead) {
        // Cleared before the throw, so only one read fails and the next goes through.
        throwOnRead = false;
        throw std::runtime_error("read");
    }
    OpcQX_EntryPoint read = qrv_getPluginMethodRead(device.PluginRecord);
    // A missing read function leaves a trace line along with -3; a missing write function returns
    // -3 without one.
    if (!read) {
        trace_.Add("QRV read function == NULL");
        return -3;
    }
    trace_.Add("ReadDevicePlugin " + win::Utf16ToUtf8(device.Name));
    return read(device.PluginRecord);
}

int TPathsPluginHost::WriteDevicePlugin(TBaseDevice& device) {
    OpcQX_EntryPoint write = qrv_getPluginMethodWrite(device.PluginRecord);
    if (!write) return -3;
    trace_.Add("WriteDevicePlugin " + win::Utf16ToUtf8(device.Name));
    return write(device.PluginRecord);
}

std::string TRecordingScripts::RunScriptEvent(TBaseDevice& device, int event) {
    // The hook runs before the call is added to the trace and before any error is looked up.
    if (onDeviceEvent) onDeviceEvent(device, event);
    return Run("device " + win::Utf16ToUtf8(device.Name), nullptr, event, nullptr);
}

std::string TRecordingScripts::RunReadScript(TTeg& tag, int event) {
    return Run("read " + win::Utf16ToUtf8(tag.FullName), &tag, event, onRead);
}

std::string TRecordingScripts::RunWriteScript(TTeg& tag, int event) {
    return Run("write " + win::Utf16ToUtf8(tag.FullName), &tag, event, nullptr);
}

std::string TRecordingScripts::Run(const std::string& name, TTeg* tag, int event,
                                   const std::function<void(TTeg&)>& hook) {
    // The event number is part of the text, as in "read N1.D1.T1 2" for event 2, so an entry in
    // errors can make one event of one tag fail and leave the others alone.
    const std::string call = name + " " + std::to_string(event);
    trace_.Add(call);
    const auto error = errors.find(call);
    // An error returns before the hook and StoreHistory, so a failed script leaves the tag as it
    // was.
    if (error != errors.end()) return error->second;
    if (tag && event == kTagScriptValueEvent) {
        if (hook) hook(*tag);
        // Comes after the hook, so that it works on the value the hook may have set.
        tag->StoreHistory();
    }
    return {};
}

int TPathsDriver::SetDataToController() {
    // The queue is taken and the flag cleared under one lock; a write queued in between would
    // otherwise lose its flag and stay unsent. The queue is worked off after the lock is released,
    // so that others can add writes meanwhile.
    Context.LockWriteTags();
    TakeWriteQueue();
    HasWrites = false;
    Context.UnlockWriteTags();
    ProcessWriteQueue();
    for (const auto& device : Node->Devices) {
        // Checked before each device, so a stop request takes effect between two devices.
        if (Terminated()) break;
        auto& base = static_cast<TBaseDevice&>(*device);
        if (base.HasWrites) HandleDeviceForWrite(base);
    }
    return 0;
}

int TPathsDriver::GetDataFromController() {
    for (const auto& device : Node->Devices) {
        auto& base = static_cast<TBaseDevice&>(*device);
        // A disabled device is not asked whether its scan time has come.
        if (base.Enabled && base.IsTimeToScan()) HandlePluginDevice(base);
    }
    return 0;
}

TPathsFixture::TPathsFixture() {
    core.Router = &router;
    core.Distribution = &distribution;
    core.PluginHost = &host;
    core.Shell.DataFolder = folder.Path();
    core.Shell.RunModeActive = true;
    devices.ReadPath = &readPath;
    devices.ScriptEvents = &scripts;
    node.NameInTree = "N1";
    node.TypeNode = "COM";
    // Made last, when the core has its parts and the node its name and type.
    driver = std::make_unique<TPathsDriver>(core, &node);
    state.readQuality = 192;
    state.readStamp = OpcQX_FILETIME{1000, 30000000};
}

TDevice& TPathsFixture::AddDevice(const std::string& name) {
    return AddTestDevice(devices, node, name);
}

TSubDevice& TPathsFixture::AddSubDevice(TDevice& parent, const std::string& name) {
    return AddTestSubDevice(devices, node, parent, name);
}

TTeg& TPathsFixture::AddTag(TBaseDevice& device, const std::string& name, int type,
                            const std::string& id) {
    auto tag = std::make_unique<TTeg>(&node, &device);
    TTeg& added = *tag;
    added.Name = win::Utf8ToUtf16(name);
    // Built from the device's full name, so the device must be named first: tag T1 of N1.D1
    // becomes N1.D1.T1.
    added.FullName = device.FullName + u"." + added.Name;
    // Without an id of its own the tag takes its name as id.
    added.TagID = win::Utf8ToUtf16(id.empty() ? name : id);
    added.Type = type;
    device.Tags.push_back(std::move(tag));
    return added;
}

void TPathsFixture::Link(TBaseDevice& device) {
    device.SetThread(driver.get());
    // Goes down through all nested subdevices, so each of them gets the same driver.
    for (const auto& sub : device.SubDevices) Link(*sub);
}

void TPathsFixture::CreateRecords(TBaseDevice& device) {
    // Tags that already have a record keep it.
    for (const auto& tag : device.Tags)
        if (!tag->RequestRecord) tag->CreateRequestRecord();
    for (const auto& sub : device.SubDevices) CreateRecords(*sub);
}

void TPathsFixture::Start() {
    for (const auto& device : node.Devices) {
        auto& base = static_cast<TBaseDevice&>(*device);
        // The records are there before the tags are registered, for subdevices too.
        CreateRecords(base);
        base.RegisterTags();
        base.RegisterChildDeviceTags();
        Link(base);
        // Only top-level devices get entry points and state; their subdevices do not.
        host.Attach(base);
        // All the devices share this one state, so lines from several plug-ins end up in the same
        // list.
        qrv_setPluginData(base.PluginRecord, &state);
        // Set by hand, as no start method of the plug-in is called here.
        base.PluginRunning = true;
    }
}

std::vector<std::string> TPathsFixture::PluginLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < state.lineCount; ++i) lines.emplace_back(state.lines[i]);
    return lines;
}

std::vector<std::string> TPathsFixture::TraceWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    // rfind with position 0 can match only at the start of the text, so a call that has the prefix
    // further on is left out.
    for (const std::string& call : trace.Calls())
        if (call.rfind(prefix, 0) == 0) lines.push_back(call);
    return lines;
}

win::FILETIME FileTimeOf(int year, int month, int day, int hour, int minute, int second) {
    win::SYSTEMTIME calendar;
    calendar.wYear = uint16_t(year);
    calendar.wMonth = uint16_t(month);
    calendar.wDay = uint16_t(day);
    calendar.wHour = uint16_t(hour);
    calendar.wMinute = uint16_t(minute);
    calendar.wSecond = uint16_t(second);
    win::FILETIME time;
    win::SystemTimeToFileTime(calendar, time);
    return time;
}

}  // namespace qrv::test
