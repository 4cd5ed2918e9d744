/*
 * Turns the type and access texts of a tag into codes by exact, case-sensitive comparison, with no
 * state kept. The two 64-bit types branch off before the table is searched, because their variant
 * type also depends on the conversion text.
 */
#include "runtime/TagTypes.h"

#include <array>

namespace qrv {

namespace {

struct TTypeRow {
    std::string_view Text;
    int32_t Code;
    uint16_t Var;
};

// 8 and 9 are left out because Int64Type gives them. A "bytestring" shares its variant type with
// "string", so just the code tells the two apart.
constexpr std::array<TTypeRow, 12> kPlainTypes{{
    {"bool", 1, VarType::Bool},     {"sbyte", 2, VarType::I1},   {"byte", 3, VarType::UI1},
    {"int16", 4, VarType::I2},      {"uint16", 5, VarType::UI2}, {"int32", 6, VarType::I4},
    {"uint32", 7, VarType::UI4},    {"float", 10, VarType::R4},  {"double", 11, VarType::R8},
    {"string", 12, VarType::BStr},  {"datetime", 13, VarType::Date},
    {"bytestring", 15, VarType::BStr},
}};

TTagTypeInfo Int64Type(bool isSigned, std::string_view conversion) {
    TTagTypeInfo info;
    info.TypeCode = isSigned ? 8 : 9;
    if (conversion == "string") {
        info.Int64Conversion = 1;
        // A signed 64-bit value keeps its own variant type even here.
        info.VarType = isSigned ? VarType::I8 : VarType::BStr;
    } else if (conversion == "int32") {
        // Both signs share conversion 2, while the native case uses 4 or 5: "uint64" with "int32"
        // gives code 9, conversion 2 and UI4.
        info.Int64Conversion = 2;
        info.VarType = isSigned ? VarType::I4 : VarType::UI4;
    } else {
        info.Int64Conversion = isSigned ? 4 : 5;
        info.VarType = isSigned ? VarType::I8 : VarType::UI8;
    }
    return info;
}

}  // namespace

TTagTypeInfo TagTypeFromText(std::string_view type, std::string_view int64Conversion) {
    if (type == "int64") return Int64Type(true, int64Conversion);
    if (type == "uint64") return Int64Type(false, int64Conversion);
    // BooleanPoint is set for code 1 alone, which is "bool".
    for (const TTypeRow& row : kPlainTypes)
        if (row.Text == type) return TTagTypeInfo{row.Code, row.Var, row.Code == 1, 0};
    return TTagTypeInfo{};
}

TTagAccessInfo TagAccessFromText(std::string_view access) {
    if (access == "ReadOnly") return {1, 1};
    if (access == "WriteOnly") return {2, 2};
    return {0, 3};
}

}  // namespace qrv
