#include "TagRecord.h"

#include <cstdlib>
#include <mutex>
#include <new>

#include "FileTimeValue.h"
#include "TagValue.h"
#include "Texts.h"

namespace qrv {

int32_t StoredAccess(int32_t access) {
    if (access == 0) return 3;
    if (access == 2) return 2;
    return 1;
}

OpcQX_tag_t* NewTag(int32_t access, int32_t type) {
    auto* tag = new (std::nothrow) OpcQX_tag_s;
    if (!tag) return nullptr;
    tag->Value = NewValue(type);
    if (!tag->Value) {
        delete tag;
        return nullptr;
    }
    tag->Access = StoredAccess(access);
    return tag;
}

void FreeTag(OpcQX_tag_t* tag) {
    if (!tag) return;
    FreeValue(tag->Value);
    for (char* text : {tag->FullName, tag->Name, tag->DeviceID, tag->SubDeviceID, tag->GroupID, tag->ID})
        std::free(text);
    delete tag;
}

void StampTag(OpcQX_tag_t& tag, int32_t quality, const OpcQX_FILETIME* timeStamp) {
    std::lock_guard lock(tag.TagLock);
    tag.Dirty = true;
    tag.Qwality = quality;
    tag.TimeStamp = StampOrNow(timeStamp);
}

}  // namespace qrv

namespace {

void CopyIdentifier(char*& field, const char* id) {
    if (!qrv::IsEmpty(id)) qrv::ReplaceText(field, id);
}

}  // namespace

extern "C" {

OpcQX_tag_t* qrv_createPluginTag(OpcQX_plugin_t* plugin, OpcQX_Int32 access, OpcQX_Int32 dataType) {
    if (!plugin) return nullptr;
    return qrv::NewTag(access, dataType);
}

OpcQX_tag_t* qrv_createPluginTagNew(OpcQX_plugin_t* plugin, OpcQX_Int32 access, OpcQX_Int32 dataType,
                                    OpcQX_Int32 internalNumber, OpcQX_Int32 quality,
                                    const char* fullName, const char* name, const char* deviceID,
                                    const char* subDeviceID, const char* groupID, const char* id,
                                    bool readAfterWrite, OpcQX_Int32 maxRepeatCountForWrite,
                                    OpcQX_Int32 repeatCountForWrite, bool isHDA,
                                    bool hdaSaveAutomatic, bool hdaSaveIfChange,
                                    OpcQX_Int32 hdaCountRecords) {
    OpcQX_tag_t* tag = qrv_createPluginTag(plugin, access, dataType);
    if (!tag) return nullptr;
    tag->InternalNumber = internalNumber;
    tag->Qwality = quality;
    if (fullName) qrv::ReplaceText(tag->FullName, fullName);
    if (name) qrv::ReplaceText(tag->Name, name);
    CopyIdentifier(tag->DeviceID, deviceID);
    CopyIdentifier(tag->SubDeviceID, subDeviceID);
    CopyIdentifier(tag->GroupID, groupID);
    CopyIdentifier(tag->ID, id);
    tag->ReadAfterWrite = readAfterWrite;
    tag->MaxRepeatCountForWrite = maxRepeatCountForWrite;
    tag->RepeatCountForWrite = repeatCountForWrite;
    tag->IsHDA = isHDA;
    tag->HDASaveAutomatic = hdaSaveAutomatic;
    tag->HDASaveIfChange = hdaSaveIfChange;
    tag->HDACountRecords = hdaCountRecords;
    return tag;
}

}  // extern "C"
