// Entry-point and callback slots of a plug-in record: stored and returned,
// never looked into.
#include "FieldAccess.h"
#include "PluginRecord.h"

using qrv::GetField;
using qrv::SetField;
using Plugin = OpcQX_plugin_s;

extern "C" {

void qrv_setPluginMethodRead(OpcQX_plugin_t* plugin, OpcQX_EntryPoint method) {
    SetField(plugin, &Plugin::MethodRead, method);
}
OpcQX_EntryPoint qrv_getPluginMethodRead(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::MethodRead); }
void qrv_setPluginMethodWrite(OpcQX_plugin_t* plugin, OpcQX_EntryPoint method) {
    SetField(plugin, &Plugin::MethodWrite, method);
}
OpcQX_EntryPoint qrv_getPluginMethodWrite(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::MethodWrite); }
void qrv_setPluginMethodClose(OpcQX_plugin_t* plugin, OpcQX_EntryPoint method) {
    SetField(plugin, &Plugin::MethodClose, method);
}
OpcQX_EntryPoint qrv_getPluginMethodClose(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::MethodClose); }
void qrv_setPluginMethodSlaveProcessing(OpcQX_plugin_t* plugin, OpcQX_EntryPoint method) {
    SetField(plugin, &Plugin::MethodSlaveProcessing, method);
}
OpcQX_EntryPoint qrv_getPluginMethodSlaveProcessing(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::MethodSlaveProcessing);
}

void qrv_setPluginMethodSleep(OpcQX_plugin_t* plugin, OpcQX_SleepMethod method) {
    SetField(plugin, &Plugin::MethodSleep, method);
}
OpcQX_SleepMethod qrv_getPluginMethodSleep(OpcQX_plugin_t* plugin) { return GetField(plugin, &Plugin::MethodSleep); }
void qrv_setPluginMethodSendAndReceive(OpcQX_plugin_t* plugin, OpcQX_SendAndReceiveMethod method) {
    SetField(plugin, &Plugin::MethodSendAndReceive, method);
}
OpcQX_SendAndReceiveMethod qrv_getSendAndReceive(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::MethodSendAndReceive);
}
void qrv_setPluginMethodDataReady(OpcQX_plugin_t* plugin, OpcQX_DataReadyMethod method) {
    SetField(plugin, &Plugin::MethodDataReady, method);
}
OpcQX_DataReadyMethod qrv_getPluginMethodDataReady(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::MethodDataReady);
}
void qrv_setPluginMethodMessage(OpcQX_plugin_t* plugin, OpcQX_MessageMethod method) {
    SetField(plugin, &Plugin::MethodMessage, method);
}
void qrv_setPluginMethodIsTerminated(OpcQX_plugin_t* plugin, OpcQX_IsTerminatedMethod method) {
    SetField(plugin, &Plugin::MethodIsTerminated, method);
}
OpcQX_IsTerminatedMethod qrv_getPluginMethodIsTerminated(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::MethodIsTerminated);
}
void qrv_setPluginMethodSyncDriverData(OpcQX_plugin_t* plugin, OpcQX_SyncDriverDataMethod method) {
    SetField(plugin, &Plugin::MethodSyncDriverData, method);
}
OpcQX_SyncDriverDataMethod qrv_getPluginMethodSyncDriverData(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::MethodSyncDriverData);
}
void qrv_setPluginMethodWriteToHda(OpcQX_plugin_t* plugin, OpcQX_WriteToHdaMethod method) {
    SetField(plugin, &Plugin::MethodWriteToHda, method);
}
OpcQX_WriteToHdaMethod qrv_getPluginMethodWriteToHda(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::MethodWriteToHda);
}
OpcQX_WriteToHdaMethod qrv_getWriteToHda(OpcQX_plugin_t* plugin) { return qrv_getPluginMethodWriteToHda(plugin); }
void qrv_setPluginMethodSendToBuffer(OpcQX_plugin_t* plugin, OpcQX_SendToBufferMethod method) {
    SetField(plugin, &Plugin::MethodSendToBuffer, method);
}
OpcQX_SendToBufferMethod qrv_getPluginMethodSendToBuffer(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::MethodSendToBuffer);
}
void qrv_setPluginMethodGetFromBuffer(OpcQX_plugin_t* plugin, OpcQX_GetFromBufferMethod method) {
    SetField(plugin, &Plugin::MethodGetFromBuffer, method);
}
OpcQX_GetFromBufferMethod qrv_getPluginMethodGetFromBuffer(OpcQX_plugin_t* plugin) {
    return GetField(plugin, &Plugin::MethodGetFromBuffer);
}
void qrv_setPluginMethodSetPortOptions(OpcQX_plugin_t* plugin, OpcQX_SetPortOptionsMethod method) {
    SetField(plugin, &Plugin::MethodSetPortOptions, method);
}
void qrv_setPluginMethodGetPortOptions(OpcQX_plugin_t* plugin, OpcQX_GetPortOptionsMethod method) {
    SetField(plugin, &Plugin::MethodGetPortOptions, method);
}

}  // extern "C"
