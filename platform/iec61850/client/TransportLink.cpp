/*
 * Carries whole TSDUs over a TCP socket by cutting them into COTP data TPDUs, each in a TPKT
 * frame, and joining them again on receipt. Open must come first: it agrees the TPDU size that
 * Send cuts by and stores the time-out that later writes and frame bodies use. Open does not close
 * the socket when it fails, which is left to the caller.
 */
#include "TransportLink.h"

#include <algorithm>

#include "iec61850/osi/Cotp.h"
#include "iec61850/osi/Tpkt.h"

namespace iec61850::client {
namespace {

using namespace osi;

constexpr uint8_t kProposedTpduSize = 11;  // 2048 octets, the most class 0 allows
constexpr uint16_t kSourceReference = 1;
constexpr size_t kMaxTsduSize = 1 << 22;
const Bytes kTsel{0x00, 0x01};

LinkStatus FromIo(opcua::net::IoResult r) {
    switch (r) {
        case opcua::net::IoResult::Ok: return LinkStatus::Ok;
        case opcua::net::IoResult::Timeout: return LinkStatus::Timeout;
        // Everything but success and time-out counts as the end of the connection.
        default: return LinkStatus::Closed;
    }
}

}  // namespace

LinkStatus TransportLink::Open(const std::string& host, uint16_t port, int timeoutMs) {
    timeoutMs_ = timeoutMs;
    const auto connected = opcua::net::Connect(host, port, timeoutMs, socket_);
    if (connected == opcua::net::IoResult::Timeout) return LinkStatus::Timeout;
    if (connected != opcua::net::IoResult::Ok) return LinkStatus::Refused;
    CotpConnect cr;
    cr.srcRef = kSourceReference;
    cr.tpduSizeCode = kProposedTpduSize;
    cr.callingTsel = kTsel;
    cr.calledTsel = kTsel;
    const Bytes frame = EncodeTpkt(EncodeCotp(cr));
    if (opcua::net::WriteAll(socket_, frame, timeoutMs) != opcua::net::IoResult::Ok) return LinkStatus::Refused;
    Bytes payload;
    const LinkStatus read = ReadFrame(payload, timeoutMs);
    if (read == LinkStatus::Closed) return LinkStatus::Refused;
    if (read != LinkStatus::Ok) return read;
    const auto tpdu = DecodeCotp(payload);
    if (tpdu && std::holds_alternative<CotpDisconnect>(*tpdu)) return LinkStatus::Refused;
    const auto* cc = tpdu ? std::get_if<CotpConnect>(&*tpdu) : nullptr;
    // The same type stands for connect request and confirm, so the flag must be tested too.
    if (!cc || !cc->confirm) return LinkStatus::Malformed;
    // A peer that names no size gets the minimum, and none gets more than was proposed. The code
    // is a power of two: 10 gives 1024 octets and 11 gives 2048.
    const uint8_t size = std::min(cc->tpduSizeCode.value_or(kMinTpduSizeCode), kProposedTpduSize);
    maxTpduSize_ = size_t(1) << size;
    return LinkStatus::Ok;
}

LinkStatus TransportLink::Send(std::span<const uint8_t> tsdu) {
    // The agreed size includes the data header, so it is taken off the room for user data.
    const size_t chunk = maxTpduSize_ - kCotpDataHeaderSize;
    size_t at = 0;
    // The body runs at least once, so an empty TSDU still goes out as one TPDU with the end mark.
    // A TSDU one octet longer than chunk goes as two, and only the second is marked.
    do {
        const size_t n = std::min(chunk, tsdu.size() - at);
        const CotpData dt{at + n == tsdu.size(), Bytes(tsdu.begin() + long(at), tsdu.begin() + long(at + n))};
        const Bytes frame = EncodeTpkt(EncodeCotp(dt));
        // A write that timed out may have sent part of a frame, so it is reported as closed too.
        if (opcua::net::WriteAll(socket_, frame, timeoutMs_) != opcua::net::IoResult::Ok) return LinkStatus::Closed;
        at += n;
    } while (at < tsdu.size());
    return LinkStatus::Ok;
}

LinkStatus TransportLink::ReadFrame(Bytes& payload, int timeoutMs) {
    uint8_t header[kTpktHeaderSize];
    const LinkStatus head = FromIo(opcua::net::ReadExact(socket_, header, timeoutMs));
    if (head != LinkStatus::Ok) return head;
    const auto length = TpktFrameLength(header);
    if (!length) return LinkStatus::Malformed;
    payload.resize(*length - kTpktHeaderSize);
    // Once a header is in, the body gets the full stored time-out, as the caller's wait may be
    // nearly used up.
    const LinkStatus body = FromIo(opcua::net::ReadExact(socket_, payload, timeoutMs_));
    // After a time-out inside a frame the next read would start in its middle, so the link counts
    // as closed.
    return body == LinkStatus::Timeout ? LinkStatus::Closed : body;
}

LinkStatus TransportLink::Receive(Bytes& tsdu, int timeoutMs) {
    tsdu.clear();
    // The caller's wait covers the start of the first frame only, and each further one gets the
    // stored time-out. A TSDU in many pieces can therefore take longer than timeoutMs.
    for (int wait = timeoutMs;; wait = timeoutMs_) {
        Bytes payload;
        const LinkStatus read = ReadFrame(payload, wait);
        if (read != LinkStatus::Ok) return read;
        const auto tpdu = DecodeCotp(payload);
        if (!tpdu) return LinkStatus::Malformed;
        if (std::holds_alternative<CotpDisconnect>(*tpdu) || std::holds_alternative<CotpError>(*tpdu))
            return LinkStatus::Closed;
        const auto* dt = std::get_if<CotpData>(&*tpdu);
        // Tested before appending, so a peer that never sets the end mark cannot grow the buffer
        // past 4194304 octets.
        if (!dt || tsdu.size() + dt->data.size() > kMaxTsduSize) return LinkStatus::Malformed;
        tsdu.insert(tsdu.end(), dt->data.begin(), dt->data.end());
        if (dt->endOfTsdu) return LinkStatus::Ok;
    }
}

}  // namespace iec61850::client
