// libFuzzer target: arbitrary bytes from a master through the frame
// decoder, the link session and the ASDU decoder. Besides not crashing,
// every ASDU the decoder accepts must encode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "iec104/ApciCodec.h"
#include "iec104/ApciSession.h"
#include "iec104/AsduCodec.h"

namespace {

// Reads each element through getters of several types, whatever the ASDU's own type is. An
// accepted ASDU must yield an object for each index below numberOfElements, so a null is a
// finding.
void readEveryElement(sCS101_ASDU& asdu) {
    for (int i = 0; i < asdu.numberOfElements; ++i) {
        InformationObject io = CS101_ASDU_getElement(&asdu, i);
        if (io == nullptr) __builtin_trap();
        // The volatile sink keeps the compiler from dropping the reads.
        volatile int sink = InformationObject_getObjectAddress(io) + SingleCommand_getState(io) +
                            static_cast<int>(SetpointCommandShort_getValue(io) == 0.0f);
        (void)sink;
        InformationObject_destroy(io);
    }
}

// The round trip holds for each status but Malformed, so an ASDU that decodes without being Ok
// must encode back too; its elements are left unread.
void checkAsdu(const std::vector<uint8_t>& bytes) {
    iec104::AsduDecodeResult decoded = iec104::decodeAsdu(bytes);
    if (decoded.status == iec104::AsduDecodeStatus::Malformed) return;
    std::vector<uint8_t> again;
    iec104::encodeAsdu(decoded.asdu, again);
    if (again != bytes) __builtin_trap();
    if (decoded.status == iec104::AsduDecodeStatus::Ok) readEveryElement(decoded.asdu);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sCS104_APCIParameters parameters;
    parameters.k = 3;
    parameters.w = 2;
    iec104::ApciSession session(parameters, 0);
    iec104::SessionOutput start;
    // Feeds STARTDT act in before the input, so the fuzzer need not find that frame first to reach
    // a started link.
    iec104::ApciFrame startDt;
    startDt.function = iec104::UFunction::StartDtAct;
    session.onFrame(startDt, 0, start);

    std::span<const uint8_t> rest(data, size);
    int64_t now = 0;
    while (!rest.empty()) {
        const iec104::FrameDecodeResult frame = iec104::decodeFrame(rest);
        if (frame.status != iec104::FrameDecodeStatus::Frame) break;
        // A consumed count of 0 would loop forever, and one beyond rest would make subspan
        // undefined.
        if (frame.consumed == 0 || frame.consumed > rest.size()) __builtin_trap();
        iec104::SessionOutput out;
        session.onFrame(frame.frame, now, out);
        for (const auto& event : out.events)
            if (event.kind == iec104::SessionEventKind::Asdu) checkAsdu(event.asdu);
        if (!out.closeReason.empty()) break;
        if (session.canSend()) session.sendAsdu(frame.frame.asdu, now, out);
        // Time comes from the input, not from a real clock, so the same bytes repeat the same run.
        // It must be read before rest moves on.
        now += rest[0] * 100;
        session.onTime(now, out);
        rest = rest.subspan(frame.consumed);
    }
    return 0;
}
