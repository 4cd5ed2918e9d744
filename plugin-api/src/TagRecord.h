#pragma once
// The tag record behind OpcQX_tag_t.
#include <atomic>
#include <cstdint>

#include "qrvPlugin.h"
#include "win/Sync.h"

struct OpcQX_tag_s {
    bool ReadAfterWrite = false;
    int32_t Access = 0;  // 1 ReadOnly, 2 WriteOnly, 3 ReadWrite
    int32_t MaxRepeatCount = 0;
    int32_t MaxRepeatCountForWrite = 0;
    int32_t RepeatCount = 0;
    int32_t RepeatCountForWrite = 0;
    int32_t InternalNumber = 0;
    void* Data = nullptr;
    char* FullName = nullptr;
    char* Name = nullptr;
    char* DeviceID = nullptr;
    char* SubDeviceID = nullptr;
    char* GroupID = nullptr;
    char* ID = nullptr;
    bool IsHDA = false;
    bool HDASaveIfChange = false;
    bool HDASaveAutomatic = false;
    int32_t HDACountRecords = 0;
    bool NeedScan = false;

    // Read by other threads without TagLock.
    std::atomic<int32_t> Qwality{0};
    std::atomic<uint64_t> TimeStamp{0};

    // Guarded by TagLock.
    mutable win::TCriticalSection TagLock;
    TagVariantValue* Value = nullptr;
    bool Dirty = false;
    bool Writing = false;
};

namespace qrv {

// Access code of the creation functions: 0 ReadWrite, 2 WriteOnly, else
// ReadOnly.
int32_t StoredAccess(int32_t access);
// A tag with a zero value of the type; null when memory is exhausted.
OpcQX_tag_t* NewTag(int32_t access, int32_t type);
// Releases the value, the texts, the lock and the record.
void FreeTag(OpcQX_tag_t* tag);
// Dirty, quality and time stamp after a typed setter.
void StampTag(OpcQX_tag_t& tag, int32_t quality, const OpcQX_FILETIME* timeStamp);

}  // namespace qrv
