#pragma once
// The data type and access texts of a tag element and what they give the
// run-time tag and its OPC DA item.
#include <cstdint>
#include <string_view>

namespace qrv {

// OPC DA variant types of tags.
namespace VarType {
inline constexpr uint16_t Empty = 0;
inline constexpr uint16_t I2 = 2;
inline constexpr uint16_t I4 = 3;
inline constexpr uint16_t R4 = 4;
inline constexpr uint16_t R8 = 5;
inline constexpr uint16_t Date = 7;
inline constexpr uint16_t BStr = 8;
inline constexpr uint16_t Bool = 11;
inline constexpr uint16_t I1 = 16;
inline constexpr uint16_t UI1 = 17;
inline constexpr uint16_t UI2 = 18;
inline constexpr uint16_t UI4 = 19;
inline constexpr uint16_t I8 = 20;
inline constexpr uint16_t UI8 = 21;
}  // namespace VarType

struct TTagTypeInfo {
    int32_t TypeCode = 12;
    uint16_t VarType = VarType::BStr;
    bool BooleanPoint = false;
    int32_t Int64Conversion = 0;
};

// By the exact `Type` text; 64-bit types follow ConversionOPCDAInt64
// ("string", "int32", anything else native). An unknown text is "string".
TTagTypeInfo TagTypeFromText(std::string_view type, std::string_view int64Conversion);

struct TTagAccessInfo {
    int32_t Code = 0;          // 0 ReadWrite, 1 ReadOnly, 2 WriteOnly
    int32_t AccessRights = 3;  // bit 1 readable, bit 2 writable
};

// By the exact `Access` text; an unknown text is ReadWrite.
TTagAccessInfo TagAccessFromText(std::string_view access);

}  // namespace qrv
