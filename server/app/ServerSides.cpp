/*
 * Ties the serving sides into the program's contexts on construction and takes them out again on
 * destruction. The HDA thread exists only between a start and StopServingThreads, and its presence
 * decides whether the other HDA calls do anything. Run-time tag values and lines are touched under
 * the distribution's locks, which the window shares with the serving side.
 */
#include "app/ServerSides.h"

#include <algorithm>

#include "KavroHDAsvr.h"
#include "runtime/DATagValues.h"
#include "runtime/RunTimeOperations.h"

namespace qrv::app {

TServerSides::TServerSides(TAppContext& app)
    : app_(app),
      host_(app.Catalogue),
      scripts_(app.Scripts),
      serving_(app.Runtime),
      da_(serving_, app.Identity),
      hda_(app.Runtime, app.Identity),
      ua_(serving_),
      iec104_(app.Runtime),
      mqtt_(app.Runtime, app.Scripts) {
    // Without these the plug-in devices and "SCRIPT" devices of a run
    // would run nothing.
    app.Core.PluginHost = &host_;
    app.Runtime.DeviceServices.ScriptEvents = &scripts_;
    serving_.SetIEC104Side(&iec104_, &iec104_);
    serving_.SetMQTTSide(&mqtt_);
    // OPC UA has joined with its construction.
    app.Runtime.RunModeServices.push_back(&iec104_);
    app.Runtime.RunModeServices.push_back(&mqtt_);
}

// The contexts hold plain addresses of this object's members, so the threads are stopped first and
// the addresses removed before the members are destroyed.
TServerSides::~TServerSides() {
    StopServingThreads();
    auto& services = app_.Runtime.RunModeServices;
    std::erase_if(services, [this](IRunModeService* s) { return s == &iec104_ || s == &mqtt_; });
    serving_.SetMQTTSide(nullptr);
    serving_.SetIEC104Side(nullptr, nullptr);
    // Cleared only while it still points here; a pointer set by someone else stays.
    if (app_.Runtime.DeviceServices.ScriptEvents == &scripts_) app_.Runtime.DeviceServices.ScriptEvents = nullptr;
    if (app_.Core.PluginHost == &host_) app_.Core.PluginHost = nullptr;
}

// The thread is made once and kept for later runs.
void TServerSides::StartHDAThread() {
    if (hdaThread_) return;
    hdaThread_ = std::make_unique<serving::OPCHDATHREAD>(true, hda_);
    hdaThread_->Resume();
}

// With a thread already made only the server is started. Otherwise the new thread is resumed last,
// so that it first runs with the server started.
void TServerSides::StartHDAServer() {
    if (hdaThread_) {
        hda_.StartHDAServer();
        return;
    }
    hdaThread_ = std::make_unique<serving::OPCHDATHREAD>(true, hda_);
    hda_.StartHDAServer();
    hdaThread_->Resume();
}

void TServerSides::ResetDATagValues() {
    win::CriticalSectionLock lock(serving_.Distribution().ValueLock);
    qrv::ResetDATagValues(app_.Runtime.Lists);
}

void TServerSides::StopHDAServer() {
    if (hdaThread_) hda_.StopHDAServer();
}

void TServerSides::RestartOPCDAThread() { qrv::RestartOPCDAThread(app_.Runtime); }

// The thread object may be freed only after its end has been waited for. With the pointer empty, a
// later start makes a new thread.
void TServerSides::StopServingThreads() {
    da_.StopOPCDAThread();
    if (!hdaThread_) return;
    hda_.StopHDAServer();
    hdaThread_->Terminate();
    hdaThread_->WaitForEnd();
    hdaThread_.reset();
}

// The leading :: calls the free function; without it the method would call itself.
int32_t TServerSides::NumbrHDAClientConnections() const { return hdaThread_ ? ::NumbrHDAClientConnections() : 0; }

// Compares addresses, so a service that is not one of this object's three members is Other.
TRunServiceKind TServerSides::KindOf(const IRunModeService& service) const {
    if (&service == &ua_) return TRunServiceKind::OPCUA;
    if (&service == &iec104_) return TRunServiceKind::IEC104;
    if (&service == &mqtt_) return TRunServiceKind::MQTT;
    return TRunServiceKind::Other;
}

// A position past the end answers false and leaves the caller's line untouched.
bool TServerSides::ReadRunTimeLine(size_t position, std::string& line) const {
    auto& context = const_cast<serving::TServing&>(serving_).Distribution();
    win::CriticalSectionLock lock(context.ValueLock);
    const auto& list = app_.Runtime.Lists.RunTimeTagList;
    if (position >= list.size()) return false;
    line = list[position].Text;
    return true;
}

// Takes the distribution lock before the value lock; code that needs both must keep this order, or
// two threads could block each other for good. A position past the end is ignored, as the list may
// have become shorter.
void TServerSides::WriteRunTimeLine(size_t position, const std::string& line) {
    auto& context = serving_.Distribution();
    win::CriticalSectionLock distribution(context.DistributionLock);
    win::CriticalSectionLock values(context.ValueLock);
    auto& list = app_.Runtime.Lists.RunTimeTagList;
    if (position < list.size()) list[position].Text = line;
}

}  // namespace qrv::app
