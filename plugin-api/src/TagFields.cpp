// Plain fields of a tag record: names, access, counters, history settings,
// quality and time stamp. None takes TagLock except the value pointer's
// setter.
#include <mutex>

#include "FieldAccess.h"
#include "FileTimeValue.h"
#include "TagRecord.h"
#include "Texts.h"

using qrv::GetField;
using qrv::SetField;
using Tag = OpcQX_tag_s;

namespace {

void SetName(OpcQX_tag_t* tag, char* Tag::*field, const char* text) {
    if (tag && text) qrv::ReplaceText(tag->*field, text);
}

void SetIdentifier(OpcQX_tag_t* tag, char* Tag::*field, const char* text) {
    if (tag && !qrv::IsEmpty(text)) qrv::ReplaceText(tag->*field, text);
}

bool HasAccess(OpcQX_tag_t* tag, int32_t access) { return tag && tag->Access == access; }

}  // namespace

extern "C" {

char* qrv_getTagFullName(OpcQX_tag_t* tag) { return GetField(tag, &Tag::FullName); }
void qrv_setTagFullName(OpcQX_tag_t* tag, const char* fullName) { SetName(tag, &Tag::FullName, fullName); }
char* qrv_getTagName(OpcQX_tag_t* tag) { return GetField(tag, &Tag::Name); }
void qrv_setTagName(OpcQX_tag_t* tag, const char* name) { SetName(tag, &Tag::Name, name); }
char* qrv_getTagDeviceID(OpcQX_tag_t* tag) { return GetField(tag, &Tag::DeviceID); }
void qrv_setTagDeviceID(OpcQX_tag_t* tag, const char* id) { SetIdentifier(tag, &Tag::DeviceID, id); }
char* qrv_getTagSubDeviceID(OpcQX_tag_t* tag) { return GetField(tag, &Tag::SubDeviceID); }
void qrv_setTagSubDeviceID(OpcQX_tag_t* tag, const char* id) { SetIdentifier(tag, &Tag::SubDeviceID, id); }
char* qrv_getTagGroupID(OpcQX_tag_t* tag) { return GetField(tag, &Tag::GroupID); }
void qrv_setTagGroupID(OpcQX_tag_t* tag, const char* id) { SetIdentifier(tag, &Tag::GroupID, id); }
char* qrv_getTagID(OpcQX_tag_t* tag) { return GetField(tag, &Tag::ID); }
void qrv_setTagID(OpcQX_tag_t* tag, const char* id) { SetIdentifier(tag, &Tag::ID, id); }

OpcQX_Int32 qrv_getTagAccessType(OpcQX_tag_t* tag) { return GetField(tag, &Tag::Access); }
void qrv_setTagAccessReadOnly(OpcQX_tag_t* tag) { SetField(tag, &Tag::Access, 1); }
void qrv_setTagAccessWriteOnly(OpcQX_tag_t* tag) { SetField(tag, &Tag::Access, 2); }
void qrv_setTagAccessReadWrite(OpcQX_tag_t* tag) { SetField(tag, &Tag::Access, 3); }
bool qrv_isTagReadOnly(OpcQX_tag_t* tag) { return HasAccess(tag, 1); }
bool qrv_isTagWriteOnly(OpcQX_tag_t* tag) { return HasAccess(tag, 2); }
bool qrv_isTagReadWrite(OpcQX_tag_t* tag) { return HasAccess(tag, 3); }

OpcQX_Int32 qrv_getTagMaxRepeatCount(OpcQX_tag_t* tag) { return GetField(tag, &Tag::MaxRepeatCount); }
void qrv_setTagMaxRepeatCount(OpcQX_tag_t* tag, OpcQX_Int32 count) { SetField(tag, &Tag::MaxRepeatCount, count); }
OpcQX_Int32 qrv_getTagMaxRepeatCountForWrite(OpcQX_tag_t* tag) {
    return GetField(tag, &Tag::MaxRepeatCountForWrite);
}
void qrv_setTagMaxRepeatCountForWrite(OpcQX_tag_t* tag, OpcQX_Int32 count) {
    SetField(tag, &Tag::MaxRepeatCountForWrite, count);
}
OpcQX_Int32 qrv_getTagRepeatCount(OpcQX_tag_t* tag) { return GetField(tag, &Tag::RepeatCount); }
void qrv_setTagRepeatCount(OpcQX_tag_t* tag, OpcQX_Int32 count) { SetField(tag, &Tag::RepeatCount, count); }
OpcQX_Int32 qrv_getTagRepeatCountForWrite(OpcQX_tag_t* tag) { return GetField(tag, &Tag::RepeatCountForWrite); }
void qrv_setTagRepeatCountForWrite(OpcQX_tag_t* tag, OpcQX_Int32 count) {
    SetField(tag, &Tag::RepeatCountForWrite, count);
}

OpcQX_Int32 qrv_getTagInternalNumber(OpcQX_tag_t* tag) { return GetField(tag, &Tag::InternalNumber, -1); }
void qrv_setTagInternalNumber(OpcQX_tag_t* tag, OpcQX_Int32 internalNumber) {
    SetField(tag, &Tag::InternalNumber, internalNumber);
}
void* qrv_getTagData(OpcQX_tag_t* tag) { return GetField(tag, &Tag::Data); }
void qrv_setTagData(OpcQX_tag_t* tag, void* data) { SetField(tag, &Tag::Data, data); }
bool qrv_getTagNeedScan(OpcQX_tag_t* tag) { return GetField(tag, &Tag::NeedScan); }
void qrv_setTagNeedScan(OpcQX_tag_t* tag, bool needScan) { SetField(tag, &Tag::NeedScan, needScan); }
bool qrv_getTagReadAfterWrite(OpcQX_tag_t* tag) { return GetField(tag, &Tag::ReadAfterWrite); }
bool qrv_setTagReadAfterWrite(OpcQX_tag_t* tag, bool readAfterWrite) {
    SetField(tag, &Tag::ReadAfterWrite, readAfterWrite);
    return tag != nullptr;
}

TagVariantValue* qrv_getTagVariantValue(OpcQX_tag_t* tag) { return GetField(tag, &Tag::Value); }

void qrv_setTagVariantValue(OpcQX_tag_t* tag, TagVariantValue* value) {
    if (!tag || !value) return;
    std::lock_guard lock(tag->TagLock);
    tag->Value = value;
}

OpcQX_Int32 qrv_getTagQwality(OpcQX_tag_t* tag) { return tag ? tag->Qwality.load() : 0; }

void qrv_setTagQwality(OpcQX_tag_t* tag, OpcQX_Int32 quality) {
    if (!tag) return;
    tag->Qwality = quality;
    tag->TimeStamp = qrv::NowFileTime();
}

bool qrv_getTagTimeStamp(OpcQX_tag_t* tag, OpcQX_FILETIME* timeStamp) {
    if (!tag || !timeStamp) return false;
    *timeStamp = qrv::ToFileTime(tag->TimeStamp);
    return true;
}

bool qrv_setTagTimeStamp(OpcQX_tag_t* tag, const OpcQX_FILETIME* timeStamp) {
    if (!tag) return false;
    tag->TimeStamp = qrv::StampOrNow(timeStamp);
    return true;
}

bool qrv_getTagHDA(OpcQX_tag_t* tag, bool* saveAutomatic, bool* saveIfChange, OpcQX_Int32* countRecords) {
    if (!tag || !tag->IsHDA) return false;
    if (saveAutomatic) *saveAutomatic = tag->HDASaveAutomatic;
    if (saveIfChange) *saveIfChange = tag->HDASaveIfChange;
    if (countRecords) *countRecords = tag->HDACountRecords;
    return true;
}

bool qrv_setTagHDA(OpcQX_tag_t* tag, bool isHDA, bool saveAutomatic, bool saveIfChange,
                   OpcQX_Int32 countRecords) {
    if (!tag) return false;
    tag->IsHDA = isHDA;
    tag->HDASaveAutomatic = saveAutomatic;
    tag->HDASaveIfChange = saveIfChange;
    tag->HDACountRecords = countRecords;
    return true;
}

}  // extern "C"
