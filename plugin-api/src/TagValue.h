#pragma once
// The value object of a tag record and its conversion rules: what a typed
// setter stores into a value of each type, and what a typed getter reads
// from one. Callers hold the tag's lock.
#include <cstdint>

#include "Texts.h"
#include "qrvPlugin.h"

namespace qrv {

// A typed setter's argument, tagged with the setter's own type code
// (OPCQX_TYPE_BOOL .. OPCQX_TYPE_DOUBLE).
struct SetterArgument {
    int32_t type;
    int64_t integer;  // bool and integer arguments, widened by their own signedness
    double real;      // float and double arguments
};

SetterArgument IntegerArgument(int32_t type, int64_t value);
SetterArgument RealArgument(int32_t type, double value);

// A zero value of the type (an int32 value for an unknown code); null when
// memory is exhausted. Made in the C heap, like values callers hand in.
TagVariantValue* NewValue(int32_t type);
// Releases the value with its text or bytes.
void FreeValue(TagVariantValue* value);

// Setters: false, the value unchanged, when the rules give no conversion.
bool StoreArgument(TagVariantValue& value, const SetterArgument& argument);
bool StoreText(TagVariantValue& value, const char* text);
bool StoreFileTime(TagVariantValue& value, uint64_t fileTime);
bool StoreBytes(TagVariantValue& value, const uint8_t* bytes, int32_t length);

// Getters.
bool ReadBoolean(const TagVariantValue& value);
uint8_t ReadByteBits(const TagVariantValue& value, bool unsignedResult);
uint16_t ReadInt16Bits(const TagVariantValue& value, bool unsignedResult);
uint32_t ReadInt32Bits(const TagVariantValue& value, bool unsignedResult);
uint64_t ReadInt64Bits(const TagVariantValue& value, bool unsignedResult);
double ReadReal(const TagVariantValue& value);
uint64_t ReadFileTime(const TagVariantValue& value);
// The value's text; null when it has none (or memory is exhausted).
CText ValueText(const TagVariantValue& value);
// Bytes of a bytestring value with data, else -1 and null.
int32_t ByteCount(const TagVariantValue& value);

}  // namespace qrv
