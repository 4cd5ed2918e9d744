#pragma once
// SetWriteTags: a script's device write, queued on the tag's own node thread
// under the write-request lock. The entry keeps value, quality, time stamp
// and the from-script mark as fields; a write the queue does not take
// (disabled or read-only tag, device or node off) is dropped silently.
#include "core/CoreTypes.h"
#include "core/WriteQueue.h"

namespace qrv {

void SetWriteTags(TTeg& tag, TWriteEntry entry);

}  // namespace qrv
