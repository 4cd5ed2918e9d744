#pragma once
// Values of the tags' records set from text when the OPC DA side is reset:
// the previous value, time and quality are kept, then the text becomes the
// value in the slot of the item's variant type.
#include <cstdint>
#include <string>

#include "runtime/RunTimeLists.h"

namespace qrv {

struct _ZaprosFT;

// Takes the record's lock. A text that gives no value of the type leaves
// the typed value as it was; VT_I2, VT_UI2 and other types keep theirs.
void SetDATagValue(_ZaprosFT& record, uint16_t varType, const std::string& text,
                   int32_t quality);

// Every tag of the lists: "0" with quality 0 (ResetDATagValues) or with
// 0xFFFE, never read (ResetDATagValuesUnset).
void ResetDATagValues(TRunTimeLists& lists);
void ResetDATagValuesUnset(TRunTimeLists& lists);

}  // namespace qrv
