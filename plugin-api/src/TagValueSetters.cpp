// Typed setters: convert under TagLock, then stamp the tag (Dirty, quality,
// time stamp) in a second locked step, whether or not the value changed.
#include <mutex>

#include "FileTimeValue.h"
#include "TagRecord.h"
#include "TagValue.h"

namespace {

// Shared path of the setters. The result of store is not passed on: a number sent to a DATETIME
// tag leaves the value alone, yet the tag is stamped.
template <class Store>
void SetValue(OpcQX_tag_t* tag, OpcQX_Int32 quality, const OpcQX_FILETIME* timeStamp, Store store) {
    if (!tag) return;
    {
        // The inner block ends this lock before StampTag takes its own step, so the code does not
        // depend on TagLock being recursive.
        std::lock_guard lock(tag->TagLock);
        store(*tag->Value);
    }
    qrv::StampTag(*tag, quality, timeStamp);
}

void SetArgument(OpcQX_tag_t* tag, const qrv::SetterArgument& argument, OpcQX_Int32 quality,
                 const OpcQX_FILETIME* timeStamp) {
    // Capturing by reference is enough, because SetValue runs the lambda before it returns.
    SetValue(tag, quality, timeStamp, [&](TagVariantValue& v) { qrv::StoreArgument(v, argument); });
}

void SetInteger(OpcQX_tag_t* tag, int32_t type, int64_t value, OpcQX_Int32 quality,
                const OpcQX_FILETIME* timeStamp) {
    // The type code travels with the number because 64 bits alone do not tell how to read it;
    // ArgumentReal and ArgumentText choose by it.
    SetArgument(tag, qrv::IntegerArgument(type, value), quality, timeStamp);
}

void SetReal(OpcQX_tag_t* tag, int32_t type, double value, OpcQX_Int32 quality,
             const OpcQX_FILETIME* timeStamp) {
    SetArgument(tag, qrv::RealArgument(type, value), quality, timeStamp);
}

}  // namespace

extern "C" {

void qrv_setTagAsBoolean(OpcQX_tag_t* tag, OpcQX_Boolean value, OpcQX_Int32 quality,
                         const OpcQX_FILETIME* timeStamp) {
    SetInteger(tag, OPCQX_TYPE_BOOL, value, quality, timeStamp);
}

void qrv_setTagAsSByte(OpcQX_tag_t* tag, int8_t value, OpcQX_Int32 quality, const OpcQX_FILETIME* timeStamp) {
    // Widening keeps the sign, so -1 arrives as the 64-bit -1.
    SetInteger(tag, OPCQX_TYPE_SBYTE, value, quality, timeStamp);
}

void qrv_setTagAsByte(OpcQX_tag_t* tag, uint8_t value, OpcQX_Int32 quality, const OpcQX_FILETIME* timeStamp) {
    SetInteger(tag, OPCQX_TYPE_BYTE, value, quality, timeStamp);
}

void qrv_setTagAsInt16(OpcQX_tag_t* tag, int16_t value, OpcQX_Int32 quality, const OpcQX_FILETIME* timeStamp) {
    SetInteger(tag, OPCQX_TYPE_INT16, value, quality, timeStamp);
}

void qrv_setTagAsUInt16(OpcQX_tag_t* tag, uint16_t value, OpcQX_Int32 quality,
                        const OpcQX_FILETIME* timeStamp) {
    SetInteger(tag, OPCQX_TYPE_UINT16, value, quality, timeStamp);
}

void qrv_setTagAsInt(OpcQX_tag_t* tag, OpcQX_Int32 value, OpcQX_Int32 quality, const OpcQX_FILETIME* timeStamp) {
    SetInteger(tag, OPCQX_TYPE_INT32, value, quality, timeStamp);
}

void qrv_setTagAsUInt(OpcQX_tag_t* tag, OpcQX_UInt32 value, OpcQX_Int32 quality,
                      const OpcQX_FILETIME* timeStamp) {
    // Widening an unsigned number adds zeros, so 4294967295 stays positive.
    SetInteger(tag, OPCQX_TYPE_UINT32, value, quality, timeStamp);
}

void qrv_setTagAsInt64(OpcQX_tag_t* tag, int64_t value, OpcQX_Int32 quality, const OpcQX_FILETIME* timeStamp) {
    SetInteger(tag, OPCQX_TYPE_INT64, value, quality, timeStamp);
}

void qrv_setTagAsUInt64(OpcQX_tag_t* tag, uint64_t value, OpcQX_Int32 quality,
                        const OpcQX_FILETIME* timeStamp) {
    // The cast keeps all 64 bits; the largest uint64 travels as -1 and is turned back wherever the
    // UINT64 code is checked.
    SetInteger(tag, OPCQX_TYPE_UINT64, int64_t(value), quality, timeStamp);
}

void qrv_setTagAsFloat(OpcQX_tag_t* tag, OpcQX_Float value, OpcQX_Int32 quality,
                       const OpcQX_FILETIME* timeStamp) {
    // Every float fits a double exactly, so the widening loses nothing.
    SetReal(tag, OPCQX_TYPE_FLOAT, value, quality, timeStamp);
}

void qrv_setTagAsDouble(OpcQX_tag_t* tag, OpcQX_Double value, OpcQX_Int32 quality,
                        const OpcQX_FILETIME* timeStamp) {
    SetReal(tag, OPCQX_TYPE_DOUBLE, value, quality, timeStamp);
}

void qrv_setTagAsString(OpcQX_tag_t* tag, const char* text, OpcQX_Int32 quality,
                        const OpcQX_FILETIME* timeStamp) {
    // With a null text StoreText changes nothing, but the tag is still stamped.
    SetValue(tag, quality, timeStamp, [&](TagVariantValue& v) { qrv::StoreText(v, text); });
}

bool qrv_setTagAsDateTime(OpcQX_tag_t* tag, const OpcQX_FILETIME* value, OpcQX_Int32 quality,
                          const OpcQX_FILETIME* timeStamp) {
    // Unlike a null text in the string setter, a missing value returns before any stamp.
    if (!tag || !value) return false;
    const uint64_t fileTime = qrv::ToUInt64(*value);
    SetValue(tag, quality, timeStamp, [&](TagVariantValue& v) { qrv::StoreFileTime(v, fileTime); });
    // True says that both pointers were given. The result of StoreFileTime is not reported, so a
    // tag of another type also gives true.
    return true;
}

void qrv_setTagAsByteString(OpcQX_tag_t* tag, const uint8_t* bytes, OpcQX_Int32 length,
                            OpcQX_Int32 quality, const OpcQX_FILETIME* timeStamp) {
    // Null or empty input leaves the tag wholly untouched, stamp included, and guarantees
    // StoreBytes a positive length.
    if (!bytes || length <= 0) return;
    SetValue(tag, quality, timeStamp, [&](TagVariantValue& v) { qrv::StoreBytes(v, bytes, length); });
}

}  // extern "C"
