#pragma once
// The checks that decide whether a value is acceptable for a property of an
// import template, and the names the data-type and access properties take.
// Each check answers true when the value is rejected.
#include <array>
#include <string_view>

namespace qrv::import {

// "byte" comes before "sbyte" here, unlike the numbering of the tag types.
inline constexpr std::array<std::string_view, 14> kImportDataTypeNames = {
    "bool",   "byte",   "sbyte", "int16",  "uint16", "int32",      "uint32",
    "int64",  "uint64", "float", "double", "string", "bytestring", "datetime"};
inline constexpr std::array<std::string_view, 3> kImportAccessNames = {"ReadWrite", "ReadOnly", "WriteOnly"};

// Empty, "0", or holding a double quote or an ampersand.
bool CheckIdentValue(std::string_view value);
// Not exactly (letter case included) one of the data-type names.
bool CheckDataTypeValue(std::string_view value);
// Not exactly one of the access names.
bool CheckAccessValue(std::string_view value);
// Never.
bool CheckCommentValue(std::string_view value);
// The check of the property named exactly IDENT, DATATYPE, ACCESS or
// COMMENT; a value of any other property is taken as it is.
bool CheckConvertedValue(std::string_view property, std::string_view value);

}  // namespace qrv::import
