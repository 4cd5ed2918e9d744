// libFuzzer target: arbitrary bytes from a server through every decoder of
// the client (frames, transport, session, presentation, ACSE, MMS and the
// layered TSDUs). Besides not crashing, whatever a decoder accepts must
// encode to bytes that decode to the same value.
#include <cstddef>
#include <cstdint>
#include <span>

#include "iec61850/client/AssociationPdus.h"
#include "iec61850/mms/MmsPdu.h"
#include "iec61850/osi/Acse.h"
#include "iec61850/osi/Cotp.h"
#include "iec61850/osi/Presentation.h"
#include "iec61850/osi/Session.h"
#include "iec61850/osi/Tpkt.h"

namespace {

using namespace iec61850;

template <typename Decode, typename Encode>
void RoundTrip(std::span<const uint8_t> bytes, Decode decode, Encode encode) {
    const auto first = decode(bytes);
    if (!first) return;
    const auto again = decode(encode(*first));
    if (!again || !(*again == *first)) __builtin_trap();
}

void EveryLayer(std::span<const uint8_t> bytes) {
    RoundTrip(bytes, osi::DecodeCotp, osi::EncodeCotp);
    RoundTrip(bytes, osi::DecodeSession, osi::EncodeSession);
    RoundTrip(bytes, osi::DecodePresentationConnect, osi::EncodePresentationConnect);
    RoundTrip(bytes, osi::DecodePresentationAccept, osi::EncodePresentationAccept);
    RoundTrip(bytes, osi::DecodeUserData, osi::EncodeUserData);
    RoundTrip(bytes, osi::DecodeAcse, osi::EncodeAcse);
    RoundTrip(bytes, mms::DecodeMmsPdu, mms::EncodeMmsPdu);
    client::DecodeConnectAnswer(bytes);
    client::DecodeDataTsdu(bytes);
    client::IsReleaseResponse(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> rest(data, size);
    EveryLayer(rest);
    while (!rest.empty()) {
        const osi::TpktDecode frame = osi::DecodeTpkt(rest);
        if (frame.status != osi::TpktStatus::Frame) break;
        if (frame.consumed == 0 || frame.consumed > rest.size()) __builtin_trap();
        EveryLayer(frame.payload);
        if (const auto tpdu = osi::DecodeCotp(frame.payload))
            if (const auto* dt = std::get_if<osi::CotpData>(&*tpdu)) EveryLayer(dt->data);
        rest = rest.subspan(frame.consumed);
    }
    return 0;
}
