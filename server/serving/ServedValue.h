#pragma once
// A record's value as OPC DA serves it and as the run-time view shows it,
// by the tag's VARIANT type.
#include <cstdint>
#include <string>

#include "com/Variant.h"

namespace qrv {
struct _ZaprosFT;
}

namespace qrv::serving {

// The value text; with a row, the row's VARIANT gets the value too (its
// previous text released first). int64Conversion: 1 "string", 2 "int32".
// A type without a slot leaves the row as it is and gives "".
std::string ServedValue(const _ZaprosFT& record, uint16_t varType, int32_t int64Conversion, int precision,
                        com::VARIANT* row);

}  // namespace qrv::serving
