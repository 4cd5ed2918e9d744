#pragma once
// TRuntimeContext: the process-wide state of the run-time builder, the
// settings and the message router in one object: the Main and service
// settings, the model of the current build with the device context its
// devices share, the lists a build fills, the build progress and the
// services of the serving side. The program makes one; tests make a fresh
// one each.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/DeviceContext.h"
#include "core/NodeReadPath.h"
#include "runtime/BuildMessages.h"
#include "runtime/MessageRouter.h"
#include "core/Modbus.h"
#include "runtime/RunModeService.h"
#include "runtime/RunTimeLists.h"
#include "runtime/ServerSettings.h"
#include "runtime/ServiceSettings.h"
#include "runtime/ServingBindings.h"
#include "runtime/TagPluginProperties.h"

namespace qrv {

// Steps of other subsystems that every build's device context gets; a
// missing read path is the node threads' own.
struct TDeviceServices {
    IDeviceReadPath* ReadPath = nullptr;
    ITagPluginProperties* TagProperties = nullptr;
    IObjectScriptEvents* ScriptEvents = nullptr;
};

class TRuntimeContext {
public:
    explicit TRuntimeContext(TCoreContext& core) : Core(core) { Core.Router = &Router; }
    ~TRuntimeContext() {
        ReleaseModel();
        if (Core.Router == &Router) Core.Router = nullptr;
    }
    TRuntimeContext(const TRuntimeContext&) = delete;
    TRuntimeContext& operator=(const TRuntimeContext&) = delete;

    // Frees the model (nodes, devices, tags), then its device context, and
    // empties the lists; file logging of the objects ends with it.
    void ReleaseModel() {
        Model.reset();
        Devices.reset();
        Lists.Clear();
        Core.Settings.CreateLogFile = false;
    }

    TCoreContext& Core;
    TServerSettings Server;
    TServiceSettings Services;
    TMessageRouter Router{Core, Server};
    TDeviceServices DeviceServices;
    TNodeReadPath NodeReadPath;
    // The tags' property objects when DeviceServices names none.
    TTagPluginProperties TagPluginProperties;
    // Messages of the last build that wait for the message lists.
    TBuildMessages BuildMessages;
    // Null: nothing is served.
    IServingBindings* Serving = nullptr;
    // Started and stopped with run mode, in this order; none is owned.
    std::vector<IRunModeService*> RunModeServices;
    // SERVERMQTTCFG of the MQTT client.
    std::string MqttCertificateFolder;

    std::unique_ptr<TModbus> Model;
    std::unique_ptr<TDeviceContext> Devices;
    TRunTimeLists Lists;
    bool OPCUAConfigured = false;

    // Build progress, read by the window that waits for the build.
    std::atomic<int> ModelBuildState{0};
    std::atomic<int> TagsLoaded{0};
    std::atomic<bool> ProgressCounting{false};
    std::atomic<bool> BuilderBusy{false};
};

}  // namespace qrv
