#pragma once
// A raw history read of one tag as texts, for the OPC UA server: five
// entries per record, objects 0: the value text, the time stamp's high and
// low 32 bits, the quality and the data-type code, all decimal. Texts are
// UTF-8; numbers use "." whatever the locale.
#include <cstdint>
#include <string>

#include "USStringList.h"
#include "win/Time.h"

namespace qrv {
class TCoreContext;
struct HDARecord;
}

namespace qrv::serving {

// The tag by its full name; no start or end means the first or the last
// record. `continuation` (null: none) is read and rewritten as by the raw
// read of the history access. False, with an emptied continuation, for a
// name that is no tag or a tag without history.
bool ReadTagHistoryTexts(TCoreContext& core, const std::string& name, const win::FILETIME* start,
                         const win::FILETIME* end, bool bounds, uint32_t maximum, std::string* continuation,
                         USStringList& list);

// The value text of a record by its type code; empty for a code without one.
std::string HdaRecordValueText(const HDARecord& record);

}  // namespace qrv::serving
