#pragma once
// The failure state a node driver keeps per device across transactions:
// consecutive transactions without an answer are counted; at the device's
// RepeatCount the count starts again, the next scan is put off by
// RepeatConnection seconds and the device reports an error until its next
// answer. Shared by the node drivers; node thread only. A null device (a
// transaction before any device was handled) counts nothing.
namespace qrv {
class TBaseDevice;
}

namespace qrv::drivers {

// An answer came: the failure state is cleared.
void NoteAnswer(TBaseDevice* device);

enum class TMissedAnswer { Retry, GiveUp };
// No answer: Retry while the count is below RepeatCount; GiveUp when it
// reached it (the scan is then put off and the error flag set).
TMissedAnswer NoteMissedAnswer(TBaseDevice* device);

}  // namespace qrv::drivers
