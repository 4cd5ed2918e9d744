/*
 * Converts between TagVariantValue, a union tagged by its Type, and plain C numbers, texts, file
 * times and bytes. Stores convert what they are given into the type the value already has and
 * leave that type as it is. Numeric arguments arrive packed in a SetterArgument, while texts, file
 * times and bytes have stores of their own. Reads go the other way, the 8-bit and 16-bit ones by
 * cutting down the result of a wider one. STRING and BYTESTRING values own C-heap memory, so their
 * stores pass through ClearValue before a new pointer is set.
 */
#include "TagValue.h"

#include <cstdlib>
#include <cstring>

#include "DateTimeText.h"
#include "NumberText.h"

namespace qrv {

namespace {

// The range test relies on the codes from BOOL to DATETIME being contiguous. A code outside it has
// to be listed here like BYTESTRING, or NewValue turns it into INT32 and StoreText refuses it.
bool IsKnownType(int32_t type) {
    return (type >= OPCQX_TYPE_BOOL && type <= OPCQX_TYPE_DATETIME) || type == OPCQX_TYPE_BYTESTRING;
}

bool IsRealType(int32_t type) { return type == OPCQX_TYPE_FLOAT || type == OPCQX_TYPE_DOUBLE; }

// Picks the truncation for a real argument; every code not listed counts as unsigned.
bool IsSignedTarget(int32_t type) {
    return type == OPCQX_TYPE_SBYTE || type == OPCQX_TYPE_INT16 || type == OPCQX_TYPE_INT32 ||
           type == OPCQX_TYPE_INT64;
}

// Releases the text or bytes the value owns and zeroes its value area.
void ClearValue(TagVariantValue& value) {
    // The frees must come before the memset, which wipes the pointers. Since free accepts null,
    // clearing an already empty value does nothing more.
    if (value.Type == OPCQX_TYPE_STRING) std::free(value.Value.String);
    if (value.Type == OPCQX_TYPE_BYTESTRING) std::free(value.Value.ByteString.Data);
    std::memset(&value.Value, 0, sizeof value.Value);
    // An empty bytestring is marked by length -1, the same answer ByteCount gives for it, rather
    // than by the 0 the memset leaves.
    if (value.Type == OPCQX_TYPE_BYTESTRING) value.Value.ByteString.Length = -1;
}

// Keeps the low bits that fit the target, without clamping: 300 stored in a BYTE becomes 44, and
// 200 in an SBYTE becomes -56. Negative inputs must already be sign-extended to 64 bits.
// Non-integer types are left alone.
void StoreIntegerBits(TagVariantValue& value, uint64_t bits) {
    switch (value.Type) {
        case OPCQX_TYPE_SBYTE: value.Value.SByte = int8_t(bits); break;
        case OPCQX_TYPE_BYTE: value.Value.Byte = uint8_t(bits); break;
        case OPCQX_TYPE_INT16: value.Value.Int16 = int16_t(bits); break;
        case OPCQX_TYPE_UINT16: value.Value.UInt16 = uint16_t(bits); break;
        case OPCQX_TYPE_INT32: value.Value.Int32 = int32_t(bits); break;
        case OPCQX_TYPE_UINT32: value.Value.UInt32 = uint32_t(bits); break;
        case OPCQX_TYPE_INT64: value.Value.Int64 = int64_t(bits); break;
        case OPCQX_TYPE_UINT64: value.Value.UInt64 = bits; break;
        default: break;
    }
}

// The signedness picks the 64-bit range used: -1.0 needs the signed one, while 1e19 is above the
// int64 maximum and fits only the unsigned one.
uint64_t TruncatedBits(double real, bool signedTarget) {
    return signedTarget ? uint64_t(TruncateToInt64(real)) : TruncateToUInt64(real);
}

// A UINT64 argument above the int64 maximum sits in the integer field as a negative number.
// Casting it back first makes a stored -1 come out as about 1.8e19 instead of -1.0.
double ArgumentReal(const SetterArgument& a) {
    if (IsRealType(a.type)) return a.real;
    if (a.type == OPCQX_TYPE_UINT64) return double(uint64_t(a.integer));
    return double(a.integer);
}

// Each cast matches its format, as variadic arguments require. The 32-bit unsigned case needs %u,
// because 4294967295 would not fit the int of the default branch, which serves BOOL, SBYTE, BYTE,
// INT16 and INT32. Reals get six decimals, so 1.5 becomes "1.500000".
CText ArgumentText(const SetterArgument& a) {
    switch (a.type) {
        case OPCQX_TYPE_UINT16:
        case OPCQX_TYPE_UINT32: return FormatC("%u", unsigned(a.integer));
        case OPCQX_TYPE_INT64: return FormatC("%lld", (long long)a.integer);
        case OPCQX_TYPE_UINT64: return FormatC("%llu", (unsigned long long)a.integer);
        case OPCQX_TYPE_FLOAT:
        case OPCQX_TYPE_DOUBLE: return FormatC("%f", a.real);
        default: return FormatC("%i", int(a.integer));
    }
}

// Reals are compared untruncated, so 0.25 counts as true; so does NaN, which is not equal to zero.
bool ArgumentIsTrue(const SetterArgument& a) {
    return IsRealType(a.type) ? !(a.real == 0.0) : a.integer != 0;
}

// Takes ownership of text, which must come from the C heap because ClearValue later frees it. A
// null text leaves the value without a string.
void StoreOwnedText(TagVariantValue& value, char* text) {
    ClearValue(value);
    value.Value.String = text;
}

// "true"/"True" read as "1", "false"/"False" as "0" (no other spellings).
const char* NumberWord(const char* text) {
    if (!std::strcmp(text, "true") || !std::strcmp(text, "True")) return "1";
    if (!std::strcmp(text, "false") || !std::strcmp(text, "False")) return "0";
    return text;
}

// For BOOL and numeric targets only. The text is parsed up front as a double and as both 32-bit
// kinds, and the target type then picks the result it needs.
void StoreNumberText(TagVariantValue& value, const char* text) {
    text = NumberWord(text);
    const double real = ReadDouble(text);
    const int32_t signed32 = ReadInt32(text);
    const uint32_t unsigned32 = ReadUInt32(text);
    switch (value.Type) {
        case OPCQX_TYPE_BOOL:
            // False needs all three readings to be zero; "0.5" is true through the double even
            // where an integer reading gives 0.
            value.Value.Boolean = (real == 0.0 && signed32 == 0 && unsigned32 == 0) ? 0 : 1;
            break;
        case OPCQX_TYPE_SBYTE:
        case OPCQX_TYPE_INT16:
        // The 8-bit and 16-bit targets take the 32-bit reading and keep its low bits, so "300" in
        // a BYTE becomes 44. The int64_t step carries the sign into the upper half.
        case OPCQX_TYPE_INT32: StoreIntegerBits(value, uint64_t(int64_t(signed32))); break;
        case OPCQX_TYPE_BYTE:
        case OPCQX_TYPE_UINT16:
        case OPCQX_TYPE_UINT32: StoreIntegerBits(value, unsigned32); break;
        // The 64-bit types parse the text again, since the 32-bit readings cannot span their
        // range.
        case OPCQX_TYPE_INT64: value.Value.Int64 = ReadInt64(text); break;
        case OPCQX_TYPE_UINT64: value.Value.UInt64 = ReadUInt64(text); break;
        case OPCQX_TYPE_FLOAT: value.Value.Float = float(real); break;
        case OPCQX_TYPE_DOUBLE: value.Value.Double = real; break;
        default: break;
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two characters make one byte, and an odd last character is dropped: "1FA" gives the single byte
// 0x1F.
void StoreHexText(TagVariantValue& value, const char* text) {
    ClearValue(value);
    const size_t count = std::strlen(text) / 2;
    // The value is already cleared here, so a text too short for one byte, or a failed allocation
    // below, leaves it without data and with length -1. The upper limit exists because Length is
    // an int32.
    if (count == 0 || count > size_t(INT32_MAX)) return;
    auto* bytes = static_cast<uint8_t*>(std::malloc(count));
    if (!bytes) return;
    for (size_t i = 0; i < count; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        // A pair with a non-hex character becomes 0 and the rest is still read: "1F" gives 1 * 16
        // + 15 = 31, "4G" gives 0.
        bytes[i] = (high < 0 || low < 0) ? 0 : uint8_t(high * 16 + low);
    }
    value.Value.ByteString.Data = bytes;
    value.Value.ByteString.Length = int32_t(count);
}

// Writes two upper-case digits per byte, a form StoreHexText reads back. A value without data
// gives null, not an empty text.
CText HexText(const TagVariantValue& value) {
    const int32_t count = ByteCount(value);
    if (count < 0) return nullptr;
    CText text(static_cast<char*>(std::malloc(size_t(count) * 2 + 1)));
    if (!text) return nullptr;
    static const char kDigits[] = "0123456789ABCDEF";
    const uint8_t* bytes = value.Value.ByteString.Data;
    for (int32_t i = 0; i < count; ++i) {
        text.get()[2 * i] = kDigits[bytes[i] >> 4];
        text.get()[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    text.get()[2 * count] = '\0';
    return text;
}

}  // namespace

// Only the field that matches the type code carries the number; the other is zero, so readers must
// check IsRealType before choosing one.
SetterArgument IntegerArgument(int32_t type, int64_t value) { return SetterArgument{type, value, 0.0}; }

SetterArgument RealArgument(int32_t type, double value) { return SetterArgument{type, 0, value}; }

TagVariantValue* NewValue(int32_t type) {
    // Zeroed memory matters: ClearValue frees the pointer of a STRING or BYTESTRING, and here it
    // must find null.
    auto* value = static_cast<TagVariantValue*>(std::calloc(1, sizeof(TagVariantValue)));
    if (!value) return nullptr;
    value->Type = IsKnownType(type) ? type : OPCQX_TYPE_INT32;
    // Runs after Type is set, so that a new bytestring gets its length of -1.
    ClearValue(*value);
    return value;
}

void FreeValue(TagVariantValue* value) {
    if (!value) return;
    // What the value owns must go first, as its pointer is reachable only through the value.
    ClearValue(*value);
    std::free(value);
}

bool StoreArgument(TagVariantValue& value, const SetterArgument& argument) {
    switch (value.Type) {
        case OPCQX_TYPE_BOOL:
            // A BOOL argument is stored as given, cast to OpcQX_Boolean; other types are first
            // reduced to zero or non-zero.
            value.Value.Boolean = argument.type == OPCQX_TYPE_BOOL ? OpcQX_Boolean(argument.integer)
                                                                  : ArgumentIsTrue(argument);
            return true;
        case OPCQX_TYPE_SBYTE:
        case OPCQX_TYPE_BYTE:
        case OPCQX_TYPE_INT16:
        case OPCQX_TYPE_UINT16:
        case OPCQX_TYPE_INT32:
        case OPCQX_TYPE_UINT32:
        case OPCQX_TYPE_INT64:
        case OPCQX_TYPE_UINT64:
            // Reals are truncated by the target's signedness, then cut to its width. Integers pass
            // as raw bits, so -1 stored in a UINT32 becomes 4294967295.
            StoreIntegerBits(value, IsRealType(argument.type)
                                        ? TruncatedBits(argument.real, IsSignedTarget(value.Type))
                                        : uint64_t(argument.integer));
            return true;
        case OPCQX_TYPE_FLOAT: value.Value.Float = float(ArgumentReal(argument)); return true;
        case OPCQX_TYPE_DOUBLE: value.Value.Double = ArgumentReal(argument); return true;
        case OPCQX_TYPE_STRING: StoreOwnedText(value, ArgumentText(argument).release()); return true;
        // DATETIME and BYTESTRING values take no number and stay unchanged.
        default: return false;
    }
}

bool StoreText(TagVariantValue& value, const char* text) {
    if (!text) return false;
    switch (value.Type) {
        // CopyText runs before StoreOwnedText frees the old string.
        case OPCQX_TYPE_STRING: StoreOwnedText(value, CopyText(text)); return true;
        case OPCQX_TYPE_DATETIME: return StoreFileTime(value, FileTimeFromText(text));
        case OPCQX_TYPE_BYTESTRING: StoreHexText(value, text); return true;
        default:
            // Only BOOL and the numeric types get past this test; a value with an unknown code
            // stays as it is.
            if (!IsKnownType(value.Type)) return false;
            StoreNumberText(value, text);
            return true;
    }
}

bool StoreFileTime(TagVariantValue& value, uint64_t fileTime) {
    // Writing the halves into another type would overwrite its union, including the pointer a
    // STRING or BYTESTRING owns.
    if (value.Type != OPCQX_TYPE_DATETIME) return false;
    value.Value.UInt64 = 0;
    // Split into 32-bit halves: 0x123456789 gives low 0x23456789 and high 1.
    value.Value.DateTime.dwLowDateTime = uint32_t(fileTime & 0xFFFFFFFFu);
    value.Value.DateTime.dwHighDateTime = uint32_t(fileTime >> 32);
    return true;
}

// Copies the bytes, so the caller keeps its buffer. The length must be positive, which
// qrv_setTagAsByteString checks.
bool StoreBytes(TagVariantValue& value, const uint8_t* bytes, int32_t length) {
    if (value.Type != OPCQX_TYPE_BYTESTRING) return false;
    ClearValue(value);
    auto* copy = static_cast<uint8_t*>(std::malloc(size_t(length)));
    // True means that the type accepts bytes. The old data is already gone here, so the value ends
    // up empty.
    if (!copy) return true;
    std::memcpy(copy, bytes, size_t(length));
    value.Value.ByteString.Data = copy;
    value.Value.ByteString.Length = length;
    return true;
}

// Types without a case, such as INT16 or INT64, read as false whatever they hold. A text is judged
// by its 32-bit integer reading, without the word mapping of NumberWord.
bool ReadBoolean(const TagVariantValue& value) {
    switch (value.Type) {
        case OPCQX_TYPE_BOOL: return value.Value.Boolean != 0;
        case OPCQX_TYPE_INT32: return value.Value.Int32 != 0;
        case OPCQX_TYPE_UINT32: return value.Value.UInt32 != 0;
        case OPCQX_TYPE_FLOAT: return !(value.Value.Float == 0.0f);
        case OPCQX_TYPE_DOUBLE: return !(value.Value.Double == 0.0);
        case OPCQX_TYPE_STRING: return value.Value.String && ReadInt32(value.Value.String) != 0;
        default: return false;
    }
}

// Returns the low 8 bits, so an INT32 of 300 reads as 44. The flag only affects reals, where it
// selects the signed or unsigned truncation.
uint8_t ReadByteBits(const TagVariantValue& value, bool unsignedResult) {
    switch (value.Type) {
        case OPCQX_TYPE_BOOL: return value.Value.Boolean;
        case OPCQX_TYPE_SBYTE:
        case OPCQX_TYPE_BYTE:
        case OPCQX_TYPE_INT16:
        case OPCQX_TYPE_UINT16:
        case OPCQX_TYPE_INT32:
        case OPCQX_TYPE_UINT32:
        case OPCQX_TYPE_INT64:
        case OPCQX_TYPE_UINT64: return uint8_t(ReadInt64Bits(value, unsignedResult));
        case OPCQX_TYPE_FLOAT:
        case OPCQX_TYPE_DOUBLE:
        case OPCQX_TYPE_STRING: return uint8_t(ReadInt32Bits(value, unsignedResult));
        default: return 0;
    }
}

// Cuts the 32-bit result to 16 bits. The 8-bit and 64-bit integer types have no conversion here
// and read as 0.
uint16_t ReadInt16Bits(const TagVariantValue& value, bool unsignedResult) {
    switch (value.Type) {
        case OPCQX_TYPE_BOOL:
        case OPCQX_TYPE_INT16:
        case OPCQX_TYPE_UINT16:
        case OPCQX_TYPE_INT32:
        case OPCQX_TYPE_UINT32:
        case OPCQX_TYPE_FLOAT:
        case OPCQX_TYPE_DOUBLE:
        case OPCQX_TYPE_STRING: return uint16_t(ReadInt32Bits(value, unsignedResult));
        default: return 0;
    }
}

uint32_t ReadInt32Bits(const TagVariantValue& value, bool unsignedResult) {
    switch (value.Type) {
        case OPCQX_TYPE_BOOL: return value.Value.Boolean != 0 ? 1 : 0;
        // Sign-extends first, so -2 becomes 0xFFFFFFFE and still reads as -2 when cast to int32.
        case OPCQX_TYPE_INT16: return uint32_t(int32_t(value.Value.Int16));
        case OPCQX_TYPE_UINT16: return value.Value.UInt16;
        case OPCQX_TYPE_INT32:
        // Both types share the same four bytes of the union, so one member serves for both.
        case OPCQX_TYPE_UINT32: return value.Value.UInt32;
        case OPCQX_TYPE_FLOAT:
        // Truncates to 64 bits, then keeps the low 32: -1.0 read as signed gives 0xFFFFFFFF.
        case OPCQX_TYPE_DOUBLE: return uint32_t(TruncatedBits(ReadReal(value), !unsignedResult));
        case OPCQX_TYPE_STRING: return uint32_t(ReadInt32(value.Value.String));
        default: return 0;
    }
}

uint64_t ReadInt64Bits(const TagVariantValue& value, bool unsignedResult) {
    switch (value.Type) {
        case OPCQX_TYPE_BOOL: return value.Value.Boolean != 0 ? 1 : 0;
        case OPCQX_TYPE_SBYTE: return uint64_t(int64_t(value.Value.SByte));
        case OPCQX_TYPE_BYTE: return value.Value.Byte;
        case OPCQX_TYPE_INT16: return uint64_t(int64_t(value.Value.Int16));
        case OPCQX_TYPE_UINT16: return value.Value.UInt16;
        case OPCQX_TYPE_INT32: return uint64_t(int64_t(value.Value.Int32));
        case OPCQX_TYPE_UINT32: return value.Value.UInt32;
        case OPCQX_TYPE_INT64:
        case OPCQX_TYPE_UINT64: return value.Value.UInt64;
        // This is the one integer read that gives a DATETIME's ticks; the narrower ones return 0.
        case OPCQX_TYPE_DATETIME: return ReadFileTime(value);
        case OPCQX_TYPE_FLOAT:
        case OPCQX_TYPE_DOUBLE: return TruncatedBits(ReadReal(value), !unsignedResult);
        case OPCQX_TYPE_STRING: return uint64_t(int64_t(ReadInt32(value.Value.String)));
        default: return 0;
    }
}

// The 8-bit and 64-bit integer types have no case and read as 0.0.
double ReadReal(const TagVariantValue& value) {
    switch (value.Type) {
        case OPCQX_TYPE_BOOL: return value.Value.Boolean != 0 ? 1.0 : 0.0;
        case OPCQX_TYPE_INT16: return value.Value.Int16;
        case OPCQX_TYPE_UINT16: return value.Value.UInt16;
        case OPCQX_TYPE_INT32: return value.Value.Int32;
        case OPCQX_TYPE_UINT32: return value.Value.UInt32;
        case OPCQX_TYPE_FLOAT: return value.Value.Float;
        case OPCQX_TYPE_DOUBLE: return value.Value.Double;
        case OPCQX_TYPE_STRING: return value.Value.String ? ReadDouble(value.Value.String) : 0.0;
        default: return 0.0;
    }
}

uint64_t ReadFileTime(const TagVariantValue& value) {
    if (value.Type != OPCQX_TYPE_DATETIME) return 0;
    // The high half must be widened before the shift, as shifting a 32-bit number by 32 is
    // undefined.
    return (uint64_t(value.Value.DateTime.dwHighDateTime) << 32) | value.Value.DateTime.dwLowDateTime;
}

// Returns a text of its own even for a STRING, so the result outlives later changes to the value.
// Reals print with six decimals, 0.1 as "0.100000".
CText ValueText(const TagVariantValue& value) {
    const auto& v = value.Value;
    switch (value.Type) {
        case OPCQX_TYPE_BOOL: return FormatC("%d", v.Boolean);
        case OPCQX_TYPE_SBYTE: return FormatC("%d", v.SByte);
        case OPCQX_TYPE_BYTE: return FormatC("%u", unsigned(v.Byte));
        case OPCQX_TYPE_INT16: return FormatC("%d", v.Int16);
        case OPCQX_TYPE_UINT16: return FormatC("%u", unsigned(v.UInt16));
        case OPCQX_TYPE_INT32: return FormatC("%d", v.Int32);
        case OPCQX_TYPE_UINT32: return FormatC("%u", v.UInt32);
        case OPCQX_TYPE_INT64: return FormatC("%lld", (long long)v.Int64);
        case OPCQX_TYPE_UINT64: return FormatC("%llu", (unsigned long long)v.UInt64);
        case OPCQX_TYPE_FLOAT: return FormatC("%lf", double(v.Float));
        case OPCQX_TYPE_DOUBLE: return FormatC("%lf", v.Double);
        case OPCQX_TYPE_STRING: return CText(CopyText(v.String));
        case OPCQX_TYPE_DATETIME: return FileTimeText(ReadFileTime(value));
        case OPCQX_TYPE_BYTESTRING: return HexText(value);
        default: return nullptr;
    }
}

// The result is never 0: it is a positive count with data behind it, or -1. HexText and the
// bytestring getter rely on that before touching Data.
int32_t ByteCount(const TagVariantValue& value) {
    if (value.Type != OPCQX_TYPE_BYTESTRING) return -1;
    const auto& bytes = value.Value.ByteString;
    return bytes.Data && bytes.Length > 0 ? bytes.Length : -1;
}

}  // namespace qrv
