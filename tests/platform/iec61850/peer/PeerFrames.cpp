/*
 * Takes apart and builds the transport, session, presentation and ACSE layers around an MMS PDU.
 * Incoming data passes ReadTransport frame by frame and, once the caller has joined a whole TSDU,
 * ReadSession, which digs down to the PDU. Outgoing TSDUs are built from the inside out, since
 * each layer's length depends on what it encloses, and DataFrames then cuts them into frames. The
 * functions keep no state; joining the units and remembering the unit size is the caller's work.
 */
#include "PeerFrames.h"

#include "iec61850/ber/BerReader.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::peer {
namespace {

using namespace ber;

constexpr uint8_t kUserData = 0xC1;
constexpr uint8_t kExtendedUserData = 0xC2;
constexpr int64_t kAcse = 1;
constexpr int64_t kMms = 3;

// Session parameters: code, length (one octet, or 0xFF and two), value.
struct Parameter {
    uint8_t code;
    std::span<const uint8_t> value;
};

// Takes one parameter off the front of rest. On failure rest is left unchanged, and an empty input
// and a truncated parameter both give nothing, so callers that must tell them apart test for empty
// first. Lengths FF 01 2C mean 300 octets.
std::optional<Parameter> NextParameter(std::span<const uint8_t>& rest) {
    if (rest.size() < 2) return std::nullopt;
    size_t head = 2, length = rest[1];
    if (length == 0xFF) {
        if (rest.size() < 4) return std::nullopt;
        length = size_t(rest[2]) << 8 | rest[3];
        head = 4;
    }
    if (rest.size() - head < length) return std::nullopt;
    Parameter p{rest[0], rest.subspan(head, length)};
    rest = rest.subspan(head + length);
    return p;
}

// The element with the tag among the elements of the bytes.
std::optional<Element> Find(std::span<const uint8_t> bytes, const Tag& tag) {
    Reader r(bytes);
    while (auto e = r.Next())
        if (e->tag == tag) return e;
    return std::nullopt;
}

// Fully encoded user data: the single value of its first PDV.
std::optional<Bytes> PdvValue(std::span<const uint8_t> userData) {
    // Each step searches the content of the element found before, and a missing level makes all
    // later ones empty, so a single check at the end is enough.
    const auto data = Find(userData, Application(1));
    const auto pdv = data ? Find(data->content, kSequenceTag) : std::nullopt;
    const auto value = pdv ? Find(pdv->content, Context(0, true)) : std::nullopt;
    if (!value) return std::nullopt;
    return Copy(value->content);
}

// The MMS PDU in the AARQ of a CP.
std::optional<Bytes> InitiateOf(std::span<const uint8_t> cp) {
    // Descends from the CP's set through its normal-mode parameters and the first PDV to the AARQ,
    // then through the user information and its EXTERNAL to the PDU itself. As in PdvValue, a gap
    // at any level ends in nothing.
    const auto set = Find(cp, kSetTag);
    const auto normal = set ? Find(set->content, Context(2, true)) : std::nullopt;
    const auto aarqBytes = normal ? PdvValue(normal->content) : std::nullopt;
    const auto aarq = aarqBytes ? Find(*aarqBytes, Application(0)) : std::nullopt;
    const auto info = aarq ? Find(aarq->content, Context(30, true)) : std::nullopt;
    // The result is copied because aarqBytes, which these spans point into, is local.
    const auto external = info ? Find(info->content, Universal(universal::kExternal, true)) : std::nullopt;
    const auto value = external ? Find(external->content, Context(0, true)) : std::nullopt;
    if (!value) return std::nullopt;
    return Copy(value->content);
}

// Distinguishes two cases: parameters that are well formed but carry no user data give an empty
// value, while a malformed parameter gives nothing. ReadSession rejects the TSDU just for the
// second.
std::optional<Bytes> UserDataOf(std::span<const uint8_t> parameters) {
    while (!parameters.empty()) {
        const auto p = NextParameter(parameters);
        if (!p) return std::nullopt;
        if (p->code == kUserData || p->code == kExtendedUserData) return Copy(p->value);
    }
    return Bytes{};
}

// The head octets, then the tail.
Bytes Prefixed(std::initializer_list<uint8_t> head, std::span<const uint8_t> tail) {
    Bytes out;
    out.reserve(head.size() + tail.size());
    out.insert(out.end(), head);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

Bytes Spdu(uint8_t type, std::span<const uint8_t> parameters) {
    const size_t n = parameters.size();
    // 254 octets still fit the short form. 255 needs the long one, FF 00 FF, because FF in the
    // length octet announces two more.
    if (n < 255) return Prefixed({type, uint8_t(n)}, parameters);
    return Prefixed({type, 0xFF, uint8_t(n >> 8), uint8_t(n)}, parameters);
}

// A parameter has the same code, length and value layout as an SPDU, so the same encoder serves
// both.
Bytes UserDataParameter(std::span<const uint8_t> data) { return Spdu(kUserData, data); }

Bytes FullyEncoded(int64_t context, std::span<const uint8_t> pdu) {
    return Tlv(Application(1), Constructed(kSequenceTag, {Integer(Universal(universal::kInteger), context),
                                                          Tlv(Context(0, true), pdu)}));
}

Bytes Frame(std::span<const uint8_t> cotp) {
    // The length counts its own four header octets: 128 octets of COTP give 132.
    const size_t length = cotp.size() + 4;
    return Prefixed({3, 0, uint8_t(length >> 8), uint8_t(length)}, cotp);
}

// Shared by accept, with result 0, and refuse, with result 1; the mms argument becomes the content
// of the EXTERNAL in the user information.
Bytes Aare(int64_t result, std::span<const uint8_t> mms) {
    const Bytes context = ObjectIdentifier(Universal(universal::kObjectIdentifier), "1.0.9506.2.3");
    const Bytes external = Constructed(Universal(universal::kExternal, true),
                                       {ObjectIdentifier(Universal(universal::kObjectIdentifier), "2.1.1"),
                                        Integer(Universal(universal::kInteger), kMms), Tlv(Context(0, true), mms)});
    return Constructed(Application(1),
                       {Tlv(Context(1, true), context),
                        Tlv(Context(2, true), Integer(Universal(universal::kInteger), result)),
                        Tlv(Context(3, true), Tlv(Context(1, true), Integer(Universal(universal::kInteger), 0))),
                        Tlv(Context(30, true), external)});
}

Bytes ContextResults() {
    const Bytes accepted = Constructed(kSequenceTag, {Integer(Context(0), 0), ObjectIdentifier(Context(1), "2.1.1")});
    // Two equal results, one for each of the contexts used here, kAcse and kMms. Results are
    // matched to the proposed contexts by position.
    return Tlv(Context(5, true), Join({accepted, accepted}));
}

}  // namespace

std::optional<TransportUnit> ReadTransport(std::span<const uint8_t> payload) {
    // The length indicator does not count itself, hence the added one.
    if (payload.size() < 2 || payload[0] + 1u > payload.size()) return std::nullopt;
    TransportUnit unit;
    const uint8_t code = payload[1] & 0xF0;
    // A header length of 2 together with the check above guarantees that octet 2 exists. A data
    // unit with any other header length stays Other, on which Serve ends the connection.
    if (code == 0xF0 && payload[0] == 2) {
        unit.kind = TransportKind::Data;
        unit.last = (payload[2] & 0x80) != 0;
        unit.data.assign(payload.begin() + 3, payload.end());
    } else if (code == 0xE0) {
        unit.kind = TransportKind::ConnectRequest;
    } else if (code == 0x80) {
        unit.kind = TransportKind::Disconnect;
    }
    return unit;
}

Bytes ConnectConfirm(std::span<const uint8_t> request) {
    // The request's source reference becomes the destination; the TPDU
    // size is taken as proposed.
    Bytes cc{0xD0, 0x00, 0x00, 0x00, 0x02, 0x00};
    if (request.size() < 7) return Frame(Prefixed({uint8_t(cc.size())}, cc));
    cc[1] = request[4];
    cc[2] = request[5];
    // The bounds are checked before a parameter is used, and unknown ones are stepped over without
    // being echoed. The three octets copied are code, length and the size itself.
    for (size_t at = 7; at + 1 < request.size() && at + 2 + request[at + 1] <= request.size();
         at += 2u + request[at + 1])
        if (request[at] == 0xC0) cc.insert(cc.end(), request.begin() + long(at), request.begin() + long(at + 3));
    // The length octet is added last because the size parameter changes it: 6 without, 9 with.
    return Frame(Prefixed({uint8_t(cc.size())}, cc));
}

Bytes DataFrames(std::span<const uint8_t> tsdu, size_t unitSize) {
    Bytes out;
    size_t at = 0;
    do {
        // Three octets of each unit are header. With a unit size of 128, a TSDU of 300 octets goes
        // out as 125, 125 and 50, and just the last one carries 0x80. The loop runs at least once,
        // so an empty TSDU still produces a frame.
        const size_t n = std::min(unitSize - 3, tsdu.size() - at);
        const Bytes dt = Prefixed({0x02, 0xF0, uint8_t(at + n == tsdu.size() ? 0x80 : 0x00)}, tsdu.subspan(at, n));
        const Bytes frame = Frame(dt);
        out.insert(out.end(), frame.begin(), frame.end());
        at += n;
    } while (at < tsdu.size());
    return out;
}

std::optional<SessionUnit> ReadSession(std::span<const uint8_t> tsdu) {
    if (tsdu.empty()) return std::nullopt;
    std::span<const uint8_t> rest = tsdu;
    const auto spdu = NextParameter(rest);
    if (!spdu) return std::nullopt;
    SessionUnit unit;
    // A data TSDU is two SPDUs in a row, both without parameters here, followed directly by the
    // user data. That is why the PDV is looked for in rest and not inside a parameter as for the
    // other kinds.
    if (spdu->code == 0x01) {
        const auto data = NextParameter(rest);
        const auto pdu = data ? PdvValue(rest) : std::nullopt;
        if (!pdu) return std::nullopt;
        return SessionUnit{SessionKind::Data, *pdu};
    }
    const auto userData = UserDataOf(spdu->value);
    if (!userData) return std::nullopt;
    if (spdu->code == 0x0D) {
        const auto initiate = InitiateOf(*userData);
        if (!initiate) return std::nullopt;
        return SessionUnit{SessionKind::Connect, *initiate};
    }
    // A finish is accepted even without a readable APDU, unlike a connect, which needs its
    // initiate PDU.
    if (spdu->code == 0x09) return SessionUnit{SessionKind::Finish, PdvValue(*userData).value_or(Bytes{})};
    if (spdu->code == 0x19) return SessionUnit{SessionKind::Abort, {}};
    // Still of kind Other, which OnTsdu turns into the end of the connection.
    return unit;
}

Bytes AcceptTsdu(std::span<const uint8_t> initiateResponse) {
    const Bytes cpa = Constructed(
        kSetTag, {Tlv(Context(0, true), Integer(Context(0), 1)),
                  Constructed(Context(2, true), {Tlv(Context(3), Bytes{0, 0, 0, 1}), ContextResults(),
                                                 FullyEncoded(kAcse, Aare(0, initiateResponse))})});
    const Bytes item = Join({Bytes{0x13, 0x01, 0x00}, Bytes{0x16, 0x01, 0x02}});
    return Spdu(0x0E, Join({Spdu(0x05, item), Bytes{0x14, 0x02, 0x00, 0x02}, Bytes{0x34, 0x02, 0x00, 0x01},
                            UserDataParameter(cpa)}));
}

// A refusal is complete down to the AARE with result 1, and is carried by a different SPDU whose
// reason parameter holds one octet followed by the CPR.
Bytes RefuseTsdu() {
    const Bytes cpr = Constructed(kSequenceTag, {Tlv(Context(3), Bytes{0, 0, 0, 1}), ContextResults(),
                                                 FullyEncoded(kAcse, Aare(1, Tlv(Context(10, true), Tlv(Context(0, true), Integer(Context(8), 0)))))});
    return Spdu(0x0C, Join({Bytes{0x14, 0x02, 0x00, 0x02}, Spdu(0x32, Join({Bytes{0x02}, cpr}))}));
}

// The counterpart of the data branch in ReadSession: the two empty SPDUs, then the PDV with no
// user data parameter around it.
Bytes DataTsdu(std::span<const uint8_t> mmsPdu) {
    return Join({Bytes{0x01, 0x00, 0x01, 0x00}, FullyEncoded(kMms, mmsPdu)});
}

Bytes DisconnectTsdu() {
    const Bytes rlre = Constructed(Application(3), {Integer(Context(0), 0)});
    return Spdu(0x0A, UserDataParameter(FullyEncoded(kAcse, rlre)));
}

}  // namespace iec61850::peer
