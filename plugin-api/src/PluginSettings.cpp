// Settings of a plug-in record: each getter returns its field, each setter
// stores its argument unchanged.
#include "FieldAccess.h"
#include "PluginRecord.h"
#include "Texts.h"

using qrv::GetField;
using qrv::SetField;
using Plugin = OpcQX_plugin_s;

namespace {

// The setters that report whether there was a record.
template <class T>
bool SetReported(OpcQX_plugin_t* plugin, T Plugin::*field, T value) {
    SetField(plugin, field, value);
    return plugin != nullptr;
}

}  // namespace

extern "C" {

OpcQX_Int32 qrv_getPluginAnswerTimeOut(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::AnswerTimeOut); }
void qrv_setPluginAnswerTimeOut(OpcQX_plugin_t* plugin, OpcQX_Int32 milliseconds) {
    SetField(plugin, &Plugin::AnswerTimeOut, milliseconds);
}
OpcQX_Int32 qrv_getPluginRepeatCount(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::RepeatCount); }
void qrv_setPluginRepeatCount(OpcQX_plugin_t* plugin, OpcQX_Int32 count) {
    SetField(plugin, &Plugin::RepeatCount, count);
}
OpcQX_Int32 qrv_getPluginRepeatCountForWrite(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::RepeatCountForWrite);
}
void qrv_setPluginRepeatCountForWrite(OpcQX_plugin_t* plugin, OpcQX_Int32 count) {
    SetField(plugin, &Plugin::RepeatCountForWrite, count);
}
OpcQX_Int32 qrv_getPluginRepeatConnection(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::RepeatConnection);
}
void qrv_setPluginRepeatConnection(OpcQX_plugin_t* plugin, OpcQX_Int32 count) {
    SetField(plugin, &Plugin::RepeatConnection, count);
}
bool qrv_getPluginReinitNode(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::ReinitNode); }
void qrv_setPluginReinitNode(OpcQX_plugin_t* plugin, bool reinit) { SetField(plugin, &Plugin::ReinitNode, reinit); }
OpcQX_Int32 qrv_getPluginNodeType(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::NodeType); }
bool qrv_setPluginNodeType(OpcQX_plugin_t* plugin, OpcQX_Int32 nodeType) {
    return SetReported(plugin, &Plugin::NodeType, nodeType);
}
bool qrv_getPluginNeedScan(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::NeedScan); }
void qrv_setPluginNeedScan(OpcQX_plugin_t* plugin, bool needScan) { SetField(plugin, &Plugin::NeedScan, needScan); }
bool qrv_getPluginNeedWrite(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::NeedWrite); }
void qrv_setPluginNeedWrite(OpcQX_plugin_t* plugin, bool needWrite) {
    SetField(plugin, &Plugin::NeedWrite, needWrite);
}
OpcQX_Int32 qrv_getPluginSamplingInterval(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::SamplingInterval);
}
bool qrv_setPluginSamplingInterval(OpcQX_plugin_t* plugin, OpcQX_Int32 milliseconds) {
    return SetReported(plugin, &Plugin::SamplingInterval, milliseconds);
}
bool qrv_isEnabledDebugMessages(void) { return true; }
void qrv_setPluginEnableDebugMessages(OpcQX_plugin_t* plugin, bool enable) {
    SetField(plugin, &Plugin::EnableDebugMessages, enable);
}

void* qrv_getPluginDevice(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::Device); }
void qrv_setPluginDevice(OpcQX_plugin_t* plugin, void* device) { SetField(plugin, &Plugin::Device, device); }
void* qrv_getPluginSubDevice(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::SubDevice); }
void qrv_setPluginSubDevice(OpcQX_plugin_t* plugin, void* subDevice) {
    SetField(plugin, &Plugin::SubDevice, subDevice);
}
OpcQX_plugin_t* qrv_getPluginDevicePlugin(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::DevicePlugin); }
void qrv_setPluginDevicePlugin(OpcQX_plugin_t* plugin, OpcQX_plugin_t* devicePlugin) {
    SetField(plugin, &Plugin::DevicePlugin, devicePlugin);
}
void* qrv_getPluginData(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::Data); }
void qrv_setPluginData(OpcQX_plugin_t* plugin, void* data) { SetField(plugin, &Plugin::Data, data); }

char* qrv_getPluginDllName(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::DllName); }
void qrv_setPluginDllName(OpcQX_plugin_t* plugin, const char* path) {
    if (plugin) qrv::ReplaceText(plugin->DllName, path);
}
char* qrv_getPluginDataFolder(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::DataFolder); }
void qrv_setPluginDataFolder(OpcQX_plugin_t* plugin, const char* folder) {
    if (plugin && folder) qrv::ReplaceText(plugin->DataFolder, folder);
}
char* qrv_getPluginID(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::ID); }
void qrv_setPluginID(OpcQX_plugin_t* plugin, const char* id) {
    if (plugin && !qrv::IsEmpty(id)) qrv::ReplaceText(plugin->ID, id);
}

}  // extern "C"
