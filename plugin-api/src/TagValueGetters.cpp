// Typed getters: each converts under TagLock.
#include <cstring>
#include <mutex>

#include "FileTimeValue.h"
#include "TagRecord.h"
#include "TagValue.h"

namespace {

// A null tag gives T{}: false, 0 or a null pointer. The conversion finishes before the lock is
// released, so a text result is already a separate copy when the caller gets it.
template <class T, class Read>
T GetValue(OpcQX_tag_t* tag, Read read) {
    if (!tag) return T{};
    std::lock_guard lock(tag->TagLock);
    // The cast gives the raw bits their sign: 0xFF from ReadByteBits becomes -1 for int8_t and 255
    // for uint8_t.
    return T(read(*tag->Value));
}

// Either output may be null when the caller does not want it.
void WriteStamp(const OpcQX_tag_t& tag, OpcQX_Int32* quality, OpcQX_FILETIME* timeStamp) {
    if (quality) *quality = tag.Qwality;
    if (timeStamp) *timeStamp = qrv::ToFileTime(tag.TimeStamp);
}

}  // namespace

extern "C" {

bool qrv_getTagAsBoolean(OpcQX_tag_t* tag) { return GetValue<bool>(tag, qrv::ReadBoolean); }

int8_t qrv_getTagAsSByte(OpcQX_tag_t* tag) {
    return GetValue<int8_t>(tag, [](const TagVariantValue& v) { return qrv::ReadByteBits(v, false); });
}

uint8_t qrv_getTagAsByte(OpcQX_tag_t* tag) {
    return GetValue<uint8_t>(tag, [](const TagVariantValue& v) { return qrv::ReadByteBits(v, true); });
}

int16_t qrv_getTagAsInt16(OpcQX_tag_t* tag) {
    return GetValue<int16_t>(tag, [](const TagVariantValue& v) { return qrv::ReadInt16Bits(v, false); });
}

uint16_t qrv_getTagAsUInt16(OpcQX_tag_t* tag) {
    return GetValue<uint16_t>(tag, [](const TagVariantValue& v) { return qrv::ReadInt16Bits(v, true); });
}

OpcQX_Int32 qrv_getTagAsInt(OpcQX_tag_t* tag) {
    return GetValue<int32_t>(tag, [](const TagVariantValue& v) { return qrv::ReadInt32Bits(v, false); });
}

OpcQX_UInt32 qrv_getTagAsUInt(OpcQX_tag_t* tag) {
    return GetValue<uint32_t>(tag, [](const TagVariantValue& v) { return qrv::ReadInt32Bits(v, true); });
}

int64_t qrv_getTagAsInt64(OpcQX_tag_t* tag) {
    return GetValue<int64_t>(tag, [](const TagVariantValue& v) { return qrv::ReadInt64Bits(v, false); });
}

uint64_t qrv_getTagAsUInt64(OpcQX_tag_t* tag) {
    return GetValue<uint64_t>(tag, [](const TagVariantValue& v) { return qrv::ReadInt64Bits(v, true); });
}

OpcQX_Float qrv_getTagAsFloat(OpcQX_tag_t* tag) { return GetValue<float>(tag, qrv::ReadReal); }

OpcQX_Double qrv_getTagAsDouble(OpcQX_tag_t* tag) { return GetValue<double>(tag, qrv::ReadReal); }

// release() gives up ownership, so the caller must free the text with qrv_free. Null means no tag
// or no text.
char* qrv_getTagAsString(OpcQX_tag_t* tag) {
    return GetValue<char*>(tag, [](const TagVariantValue& v) { return qrv::ValueText(v).release(); });
}

bool qrv_getTagAsStringToBuffer(OpcQX_tag_t* tag, char* buffer, OpcQX_Int32 size, OpcQX_Int32* quality,
                                OpcQX_FILETIME* timeStamp) {
    if (!tag || !buffer || size <= 0) return false;
    qrv::CText text = GetValue<qrv::CText>(tag, qrv::ValueText);
    const size_t length = text ? std::strlen(text.get()) : 0;
    // Leaves room for the terminator: with size 4, "12345" keeps 3 characters and the buffer holds
    // "123".
    const size_t kept = length < size_t(size) ? length : size_t(size) - 1;
    // A value without text leaves kept at 0, so the null pointer is never read; the buffer becomes
    // an empty string and the call still returns true.
    if (kept > 0) std::memcpy(buffer, text.get(), kept);
    buffer[kept] = '\0';
    WriteStamp(*tag, quality, timeStamp);
    return true;
}

bool qrv_getTagAsDateTime(OpcQX_tag_t* tag, OpcQX_FILETIME* value, OpcQX_Int32* quality,
                          OpcQX_FILETIME* timeStamp) {
    // Only missing pointers give false. A tag of another type yields file time 0 and true.
    if (!tag || !value) return false;
    *value = qrv::ToFileTime(GetValue<uint64_t>(tag, qrv::ReadFileTime));
    WriteStamp(*tag, quality, timeStamp);
    return true;
}

bool qrv_getTagAsByteString(OpcQX_tag_t* tag, uint8_t* buffer, OpcQX_Int32* length) {
    if (!tag || !length) return false;
    // One lock spans the count and the copy, so both describe the same data.
    std::lock_guard lock(tag->TagLock);
    *length = qrv::ByteCount(*tag->Value);
    // Comes after *length is set, so a call with a null buffer asks for the size: it returns false
    // with the count filled in. The buffer of the next call must hold that many bytes, since the
    // incoming *length is not read.
    if (!buffer) return false;
    if (*length > 0) std::memcpy(buffer, tag->Value->Value.ByteString.Data, size_t(*length));
    return true;
}

}  // extern "C"
