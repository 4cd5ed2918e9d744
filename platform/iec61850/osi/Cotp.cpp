/*
 * Builds and parses the class 0 transport units that carry connection set-up, data, disconnect and
 * error. Each unit is a length octet, a header whose first octet is the type code, and for data
 * units the payload. EncodeCotp assembles the header and lets WithLengthIndicator put the length
 * in front; DecodeCotp splits the input at that length and dispatches on the code.
 */
#include "Cotp.h"

namespace iec61850::osi {
namespace {

constexpr uint8_t kCr = 0xE0;
constexpr uint8_t kCc = 0xD0;
constexpr uint8_t kDr = 0x80;
constexpr uint8_t kDt = 0xF0;
constexpr uint8_t kEr = 0x70;
constexpr uint8_t kEot = 0x80;
constexpr uint8_t kTpduSize = 0xC0;
constexpr uint8_t kCallingTsel = 0xC1;
constexpr uint8_t kCalledTsel = 0xC2;
// Code, two references of two octets each, and the class octet: 1 + 2 + 2 + 1.
constexpr size_t kConnectFixed = 6;

void PutRef(Bytes& out, uint16_t ref) {
    out.push_back(uint8_t(ref >> 8));
    out.push_back(uint8_t(ref));
}

// Big-endian read without a bounds check; callers test the header size first.
uint16_t Ref(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

void PutParameter(Bytes& out, uint8_t code, std::span<const uint8_t> value) {
    out.push_back(code);
    out.push_back(uint8_t(value.size()));
    out.insert(out.end(), value.begin(), value.end());
}

// The header (length indicator first) and what follows it.
Bytes WithLengthIndicator(Bytes header, std::span<const uint8_t> data = {}) {
    Bytes out;
    out.reserve(1 + header.size() + data.size());
    // The length counts the header without itself and without the data, so a data unit starts 02
    // F0 80 whatever its payload size.
    out.push_back(uint8_t(header.size()));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes EncodeConnect(const CotpConnect& c) {
    Bytes h{c.confirm ? kCc : kCr};
    PutRef(h, c.dstRef);
    PutRef(h, c.srcRef);
    h.push_back(c.classOption);
    // The span points at the optional's own octet, which lives as long as c does.
    if (c.tpduSizeCode) PutParameter(h, kTpduSize, {&*c.tpduSizeCode, 1});
    if (c.callingTsel) PutParameter(h, kCallingTsel, *c.callingTsel);
    if (c.calledTsel) PutParameter(h, kCalledTsel, *c.calledTsel);
    return WithLengthIndicator(std::move(h));
}

std::optional<CotpTpdu> DecodeConnect(std::span<const uint8_t> h) {
    // The low four bits of the code octet must be zero, so E0 is accepted and E1 is not.
    if (h.size() < kConnectFixed || (h[0] & 0x0F) != 0) return std::nullopt;
    CotpConnect c;
    c.confirm = (h[0] & 0xF0) == kCc;
    c.dstRef = Ref(h, 1);
    c.srcRef = Ref(h, 3);
    c.classOption = h[5];
    for (size_t at = kConnectFixed; at < h.size();) {
        // The first test guards the read of the length octet in the second. For C0 01 0A the value
        // is the single octet 0A, a size of 1024, and the position moves on by 3. Unknown codes
        // are skipped by the same step.
        if (at + 2 > h.size() || at + 2 + h[at + 1] > h.size()) return std::nullopt;
        const uint8_t code = h[at];
        const auto value = h.subspan(at + 2, h[at + 1]);
        at += 2 + value.size();
        if (code == kTpduSize) {
            if (value.size() != 1 || value[0] < kMinTpduSizeCode || value[0] > kMaxTpduSizeCode) return std::nullopt;
            c.tpduSizeCode = value[0];
        } else if (code == kCallingTsel) {
            c.callingTsel = Bytes(value.begin(), value.end());
        } else if (code == kCalledTsel) {
            c.calledTsel = Bytes(value.begin(), value.end());
        }
    }
    return c;
}

}  // namespace

Bytes EncodeCotp(const CotpTpdu& tpdu) {
    if (const auto* c = std::get_if<CotpConnect>(&tpdu)) return EncodeConnect(*c);
    if (const auto* d = std::get_if<CotpData>(&tpdu))
        return WithLengthIndicator({kDt, uint8_t(d->endOfTsdu ? kEot : 0)}, d->data);
    if (const auto* r = std::get_if<CotpDisconnect>(&tpdu)) {
        Bytes h{kDr};
        PutRef(h, r->dstRef);
        PutRef(h, r->srcRef);
        h.push_back(r->reason);
        return WithLengthIndicator(std::move(h));
    }
    const auto& e = std::get<CotpError>(tpdu);
    Bytes h{kEr};
    PutRef(h, e.dstRef);
    h.push_back(e.cause);
    return WithLengthIndicator(std::move(h));
}

std::optional<CotpTpdu> DecodeCotp(std::span<const uint8_t> bytes) {
    // A zero length is refused because header[0] is read below. The size_t sum keeps the length
    // octet itself in the count.
    if (bytes.size() < 2 || bytes[0] == 0 || size_t(bytes[0]) + 1 > bytes.size()) return std::nullopt;
    const auto header = bytes.subspan(1, bytes[0]);
    const auto data = bytes.subspan(size_t(bytes[0]) + 1);
    const uint8_t code = header[0];
    if (code == kDt) {
        // The top bit marks the last unit of a message; the other seven must be zero.
        if (header.size() != 2 || (header[1] & 0x7F) != 0) return std::nullopt;
        return CotpData{(header[1] & kEot) != 0, Bytes(data.begin(), data.end())};
    }
    // Only data units may carry bytes beyond the header, so this check has to follow the data
    // branch.
    if (!data.empty()) return std::nullopt;
    if ((code & 0xF0) == kCr || (code & 0xF0) == kCc) return DecodeConnect(header);
    if (code == kDr) {
        // Covers every fixed index read below; further header octets are ignored.
        if (header.size() < 6) return std::nullopt;
        return CotpDisconnect{Ref(header, 1), Ref(header, 3), header[5]};
    }
    if (code == kEr) {
        if (header.size() < 4) return std::nullopt;
        return CotpError{Ref(header, 1), header[3]};
    }
    return std::nullopt;
}

}  // namespace iec61850::osi
