#pragma once
// Stamp searches in the history of a historized tag's line of HDATagList;
// each takes the history lock. False without a line; a tag without history
// or with an empty one has no stamps.
#include <cstdint>
#include <optional>

#include "win/Time.h"

namespace qrv {
class TCoreContext;
struct THDATagLine;
}

namespace qrv::serving {

// From start to end (none: the first or the last record), ascending when
// start is not later than end, else descending; without `bounds` the end is
// excluded. At most `maximum` stamps (0: all); `count` gets their number,
// and `stamps`, when given, the stamps themselves.
bool CollectHdaTimeStamps(TCoreContext& core, const THDATagLine* line, const win::FILETIME* start,
                          const win::FILETIME* end, uint32_t maximum, bool bounds, win::FILETIME* stamps,
                          size_t& count);
// The latest stamp before the time.
bool PreviousHdaTimeStamp(TCoreContext& core, const THDATagLine* line,
                          const win::FILETIME& time, std::optional<win::FILETIME>& found);
// The earliest stamp after the time.
bool NextHdaTimeStamp(TCoreContext& core, const THDATagLine* line,
                      const win::FILETIME& time, std::optional<win::FILETIME>& found);

}  // namespace qrv::serving
