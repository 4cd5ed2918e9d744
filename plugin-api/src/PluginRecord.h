#pragma once
// The plug-in record behind OpcQX_plugin_t: one device or subdevice.
#include <cstdint>

#include "USList.h"
#include "qrvPlugin.h"
#include "win/Sync.h"

struct OpcQX_plugin_s {
    USList* SubDevices = nullptr;  // subdevice records, not owned
    bool EnableDebugMessages = false;
    void* Device = nullptr;
    void* SubDevice = nullptr;  // null in a device's own record
    qrv_Object* DeviceProperties = nullptr;
    qrv_Object* TagsProperties = nullptr;
    USList* Tags = nullptr;
    USList* AllTags = nullptr;  // owns its tag records in a device's record
    USList* ReadTags = nullptr;
    USList* WriteTags = nullptr;
    // Tag records of AllTags lists that qrv_initPluginTags replaced in a
    // device's record; released with the record, since others may still
    // point at them.
    USList* RetiredTags = nullptr;

    OpcQX_EntryPoint MethodRead = nullptr;
    OpcQX_EntryPoint MethodSlaveProcessing = nullptr;
    OpcQX_EntryPoint MethodWrite = nullptr;
    OpcQX_EntryPoint MethodClose = nullptr;
    OpcQX_SetPortOptionsMethod MethodSetPortOptions = nullptr;
    OpcQX_GetPortOptionsMethod MethodGetPortOptions = nullptr;
    OpcQX_DataReadyMethod MethodDataReady = nullptr;
    OpcQX_SleepMethod MethodSleep = nullptr;
    OpcQX_SendAndReceiveMethod MethodSendAndReceive = nullptr;
    OpcQX_SendToBufferMethod MethodSendToBuffer = nullptr;
    OpcQX_GetFromBufferMethod MethodGetFromBuffer = nullptr;
    OpcQX_MessageMethod MethodMessage = nullptr;
    OpcQX_IsTerminatedMethod MethodIsTerminated = nullptr;
    OpcQX_SyncDriverDataMethod MethodSyncDriverData = nullptr;
    OpcQX_WriteToHdaMethod MethodWriteToHda = nullptr;

    void* Data = nullptr;  // the plug-in's, never touched here
    OpcQX_plugin_t* DevicePlugin = nullptr;

    win::TCriticalSection PluginLock;   // the plug-in's own (qrv_mutex_lock)
    win::TCriticalSection MessageLock;  // around the message callback
    win::TCriticalSection SpareLock;    // taken by nothing
    win::TCriticalSection MemoryLock;   // around qrv_malloc/realloc/free

    char* DllName = nullptr;
    char* DataFolder = nullptr;
    char* ID = nullptr;
    int32_t AnswerTimeOut = 1000;
    int32_t RepeatCount = 3;
    int32_t RepeatCountForWrite = 3;
    int32_t RepeatConnection = 0;
    bool ReinitNode = false;
    int32_t NodeType = 0;
    bool NeedScan = false;
    bool NeedWrite = false;
    int32_t SamplingInterval = 1000;

    // A device's own record owns the tag records of its AllTags.
    bool OwnsTags() const { return SubDevice == nullptr; }
};

namespace qrv {

// Releases the tag records a list holds (the list itself stays).
void FreeTagsOf(USList* list);

}  // namespace qrv
