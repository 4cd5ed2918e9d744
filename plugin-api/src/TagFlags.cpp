// The Dirty and Writing flags of a tag record and its type queries.
#include <mutex>

#include "FileTimeValue.h"
#include "TagRecord.h"

namespace {

constexpr int32_t kGoodQuality = 192;

// The value's type code without taking the lock.
int32_t TypeOf(const OpcQX_tag_t* tag) { return tag ? tag->Value->Type : 0; }

int32_t LockedTypeOf(const OpcQX_tag_t* tag) {
    if (!tag) return 0;
    std::lock_guard lock(tag->TagLock);
    return tag->Value->Type;
}

void SetWriting(OpcQX_tag_t* tag, bool writing) {
    std::lock_guard lock(tag->TagLock);
    tag->Writing = writing;
}

}  // namespace

extern "C" {

bool qrv_isTagDirty(OpcQX_tag_t* tag) {
    if (!tag) return false;
    std::lock_guard lock(tag->TagLock);
    return tag->Dirty;
}

void qrv_setTagDirty(OpcQX_tag_t* tag, bool dirty) {
    if (!tag) return;
    std::lock_guard lock(tag->TagLock);
    tag->Dirty = dirty;
}

void qrv_setTagIBW(OpcQX_tag_t* tag) {
    if (tag) SetWriting(tag, true);
}

void qrv_setTagHBW(OpcQX_tag_t* tag) {
    if (!tag) return;
    SetWriting(tag, false);
    tag->Qwality = kGoodQuality;
    tag->TimeStamp = qrv::NowFileTime();
}

bool qrv_isTagHBW(OpcQX_tag_t* tag) {
    if (!tag) return false;
    std::lock_guard lock(tag->TagLock);
    return !tag->Writing;
}

OpcQX_Int32 qrv_getTagDataType(OpcQX_tag_t* tag) { return LockedTypeOf(tag); }
bool qrv_isTagTypeString(OpcQX_tag_t* tag) { return LockedTypeOf(tag) == OPCQX_TYPE_STRING; }
bool qrv_isTagTypeBoolean(OpcQX_tag_t* tag) { return TypeOf(tag) == OPCQX_TYPE_BOOL; }
bool qrv_isTagTypeInt(OpcQX_tag_t* tag) { return TypeOf(tag) == OPCQX_TYPE_INT32; }
bool qrv_isTagTypeUInt(OpcQX_tag_t* tag) { return TypeOf(tag) == OPCQX_TYPE_UINT32; }
bool qrv_isTagTypeFloat(OpcQX_tag_t* tag) { return TypeOf(tag) == OPCQX_TYPE_FLOAT; }
bool qrv_isTagTypeDouble(OpcQX_tag_t* tag) { return TypeOf(tag) == OPCQX_TYPE_DOUBLE; }

void qrv_getTag(void) {}

}  // extern "C"
