#pragma once
// The texts of the IEC 61850 import: client error names, functional
// constraint letters, and the tag type and picture of an MMS type.
#include <optional>
#include <string>

namespace qrv::iecimport {

// "IED_ERROR_OK" .. ; "IED_ERROR_UNKNOWN" for 99 and any code not named.
std::string IecErrorName(int code);
// The two letters of a code, empty for a code without them.
std::string FcName(int fc);

struct TIecTagType {
    std::string dataType;  // "bool", "int32", "uint32", "float", "string", "datetime"
    int imageIndex = 4;
};

// The tag an MMS type gives, or none (arrays, structures, times other than
// UTC time, BCD, object identifiers, access errors, unknown codes).
std::optional<TIecTagType> IecTagTypeOf(int mmsType);
// "bool" 5; "string", "bytestring", "datetime" 6; any other 4.
int IecTagImageIndex(const std::string& dataType);

}  // namespace qrv::iecimport
