#pragma once
// The node side of queueing a write: a written value becomes an entry in the
// incoming writes of the node thread of the tag's node, where the latest
// value for a tag replaces a pending one. The write dispatch of the serving
// side and the write pass (to queue a failed write again) use it.
#include <string>

#include "core/CoreTypes.h"
#include "core/WriteQueue.h"

namespace qrv {

// Why a tag takes no write, for every side that writes: Off for a tag
// without request record, disabled, or of a missing or disabled device (or
// top-level device) or node or one without node thread; Rights for a
// read-only tag; Range for a value the tag cannot hold (WriteValueFits).
enum class TWriteRefusal { None, Rights, Off, Range };

// Who writes. A read-only tag of a "SCRIPT" device takes the writes of the
// server itself (its scripts, the operator, the repeat of a failed write):
// the script may take the value; no outside peer writes a read-only tag.
enum class TWriteOrigin { Server, Peer };

// The one rule every side asks before it answers its peer. A tag of a
// "SCRIPT" device with a write script passes the device and node tests too.
TWriteRefusal WriteRefusal(const TTeg& tag, const std::string& valueText, TWriteOrigin origin);

// The words of a refusal for the lines of the sides that have no answer of
// their own; empty for None.
std::string WriteRefusalText(TWriteRefusal refusal);

// With the write-request lock held: queues the entry for the tag (its Tag
// and Device fields are set here) and raises the thread's HasWrites.
// False when the write is not taken.
bool QueueTagWrite(TTeg& tag, TWriteEntry entry);

// Takes the write-request lock and queues the text as an operator's write:
// quality 192, stamped when processed, not from a script; the value is not
// checked (the node thread's repeat of a failed write queues what it had).
// False when the write is not taken.
bool QueueOperatorWrite(TTeg& tag, const std::string& valueText);

}  // namespace qrv
