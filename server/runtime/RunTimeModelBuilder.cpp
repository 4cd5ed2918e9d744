#include "runtime/RunTimeModelBuilder.h"

#include <algorithm>
#include <cstdio>

#include "config/TreeLevels.h"
#include "core/Device.h"
#include "runtime/KeyReaders.h"
#include "runtime/MainSettings.h"

namespace qrv {

namespace {

size_t CountTags(const std::vector<config::TTreeNodeData*>& items) {
    return std::count_if(items.begin(), items.end(), [](const config::TTreeNodeData* item) {
        return item && config::ElementKind(item->PropertyList) == "Teg";
    });
}

std::string BuildTimeText(const win::SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %2u:%02u:%02u.%04u", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

}  // namespace

std::string TRunTimeModelBuilder::BuildRunTimeModel(
    const std::vector<config::TTreeNodeData*>& items) {
    std::string error;
    try {
        Reset(CountTags(items));
        Walk(items);
        Finish();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    if (!error.empty()) {
        context_.ReleaseModel();
        context_.Core.Registries.FreeUANodeRegistry();
        context_.Core.Registries.FreeMQTTTopicRegistry();
    }
    context_.ModelBuildState = 0;
    context_.BuilderBusy = false;
    return error;
}

void TRunTimeModelBuilder::Reset(size_t tagCount) {
    tagCount_ = tagCount;
    const win::SYSTEMTIME now = win::GetSystemTime();
    win::SystemTimeToFileTime(now, buildTime_);
    buildTimeText_ = BuildTimeText(now);
    path_.StartDevice();
    if (context_.OPCUAConfigured && context_.Serving) context_.Serving->StopOpcUaServer();
    context_.OPCUAConfigured = false;
    if (context_.Serving) context_.Serving->StopOPCDAThread();
    context_.ReleaseModel();
    context_.BuildMessages.Clear();
    context_.Devices = std::make_unique<TDeviceContext>(context_.Core);
    const TDeviceServices& services = context_.DeviceServices;
    context_.Devices->ReadPath = services.ReadPath ? services.ReadPath : &context_.NodeReadPath;
    context_.Devices->TagProperties =
        services.TagProperties ? services.TagProperties : &context_.TagPluginProperties;
    context_.Devices->ScriptEvents = services.ScriptEvents;
    context_.Model = std::make_unique<TModbus>();
    nodeIndex_ = -1;
    node_ = nullptr;
    device_ = nullptr;
    daRows_ = 0;
}

void TRunTimeModelBuilder::Walk(const std::vector<config::TTreeNodeData*>& items) {
    for (config::TTreeNodeData* item : items) {
        if (!item) continue;
        const std::string kind = config::ElementKind(item->PropertyList);
        if (kind == "Main")
            BuildMain(item->PropertyList);
        else if (kind == "Bus")
            BuildNode(*item);
        else if (kind == "Device")
            BuildDevice(*item);
        else if (kind == "SubDevice")
            BuildSubDevice(*item);
        else if (kind == "Group")
            BuildGroup(*item);
        else if (kind == "Teg")
            BuildTag(*item);
    }
}

void TRunTimeModelBuilder::BuildMain(config::TPropertyList& list) {
    TCoreContext& core = context_.Core;
    AddMissingOPCUAKeys(list);
    ReadMainSettings(list, core.Settings, context_.Server, context_.Model.get());
    context_.Services = ReadServiceSettings(list, context_.MqttCertificateFolder);
    core.Settings.MQTTClientEnabled = context_.Services.MQTTEnabled;
    IServingBindings* serving = context_.Serving;
    const auto& ua = context_.Services.OPCUA;
    context_.OPCUAConfigured =
        ua.Enabled && serving && serving->WriteOPCUAConfig(std::to_string(ua.Port));
    if (context_.OPCUAConfigured) serving->InitOPCUATagLists();
    if (serving) serving->ClearIEC104Points();
    const auto buckets = static_cast<uint32_t>(tagCount_);
    if (context_.OPCUAConfigured) core.Registries.CreateUANodeRegistry(buckets);
    if (context_.Services.MQTTEnabled) core.Registries.CreateMQTTTopicRegistry(buckets);
}

void StartOPCDAServing(TRuntimeContext& context, std::chrono::milliseconds wait) {
    if (!context.Serving || context.Serving->StartOPCDAThread(wait)) return;
    throw TBuildError(context.Core.Texts.TranslateTextUtf8(
        "OPC DA сервер не сообщил о готовности за 10 секунд"));
}

void TRunTimeModelBuilder::Finish() {
    context_.ModelBuildState = 2;
    StartOPCDAServing(context_, kDAReadyWait);
}

TCommNode& TRunTimeModelBuilder::CurrentNode(const config::TPropertyList& list) const {
    if (!node_) Refuse(list, "Элемент вне узла связи: ");
    return *node_;
}

TDevice& TRunTimeModelBuilder::CurrentDevice(const config::TPropertyList& list) const {
    if (!device_) Refuse(list, "Элемент вне устройства: ");
    return *device_;
}

}  // namespace qrv
