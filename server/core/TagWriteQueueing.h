#pragma once
// The node side of queueing a write: a written value becomes an entry in the
// incoming writes of the node thread of the tag's node, where the latest
// value for a tag replaces a pending one. The write dispatch of the serving
// side and the write pass (to queue a failed write again) use it.
#include <string>

#include "core/CoreTypes.h"
#include "core/WriteQueue.h"

namespace qrv {

// A write is taken only for a tag with a request record that is enabled and
// not read-only, of an enabled device (and top-level device) of an enabled
// node with a node thread. A tag of a "SCRIPT" device counts as writable,
// and with a write script it passes the device and node tests too.
bool CanQueueTagWrite(const TTeg& tag);

// With the write-request lock held: queues the entry for the tag (its Tag
// and Device fields are set here) and raises the thread's HasWrites.
// False when the write is not taken.
bool QueueTagWrite(TTeg& tag, TWriteEntry entry);

// Takes the write-request lock and queues the text as an operator's write:
// quality 192, stamped when processed, not from a script.
bool QueueOperatorWrite(TTeg& tag, const std::string& valueText);

}  // namespace qrv
