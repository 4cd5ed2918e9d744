#pragma once
// A written value applied at once to its tag's request record, with the
// writer's quality and time stamp, before it goes out to the device.
#include <cstdint>
#include <string>

#include "core/CoreTypes.h"
#include "win/Time.h"

namespace qrv {

// Values of write-queue entries are already in engineering units and are
// taken unscaled; the scripts' local and history writes keep the KoffA/KoffB
// scaling of a reading.
enum class TWriteScaling { Unscaled, Scaled };

// ValueText = the value; WrittenByScript = fromScript; the previous quality
// and time stamp kept and the given ones set (TimeStampSet, no supplied
// stamp); then the typed conversion with the tag's bounds. A text that does
// not convert leaves the previous value with the new stamp.
void SetTagValueFromWrite(TTeg& tag, const std::string& value, int32_t quality,
                          const win::FILETIME& timeStamp, bool fromScript, TWriteScaling scaling);

}  // namespace qrv
