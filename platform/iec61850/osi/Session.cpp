/*
 * Encodes and decodes session units: connect, accept, refuse, finish, disconnect, abort and data
 * transfer. Units and their parameters share one layout of code, length and value, so Put writes
 * both and ReadUnit reads both. EncodeSession selects by variant alternative; DecodeSession reads
 * the outer unit, splits its value into parameters and passes them to the decoder for that code.
 * Data transfer is the exception, being two short units followed by user information that has no
 * length of its own.
 */
#include "Session.h"

namespace iec61850::osi {
namespace {

constexpr uint8_t kDataTransfer = 1;  // also give tokens
constexpr uint8_t kFinish = 9;
constexpr uint8_t kDisconnect = 10;
constexpr uint8_t kRefuse = 12;
constexpr uint8_t kConnect = 13;
constexpr uint8_t kAccept = 14;
constexpr uint8_t kAbort = 25;

constexpr uint8_t kConnectAcceptItem = 5;
constexpr uint8_t kTransportDisconnect = 17;
constexpr uint8_t kProtocolOptions = 19;
constexpr uint8_t kRequirements = 20;
constexpr uint8_t kVersionNumber = 22;
constexpr uint8_t kReasonCode = 50;
constexpr uint8_t kCallingSelector = 51;
constexpr uint8_t kCalledSelector = 52;
constexpr uint8_t kUserData = 193;
constexpr uint8_t kExtendedUserData = 194;
// The octet 255 announces a longer length, so 254 is the largest value the short form can hold.
constexpr size_t kShortLengthLimit = 255;

// Writes one octet below 255, else FF and two octets, high one first. 254 becomes FE, 255 becomes
// FF 00 FF and 300 becomes FF 01 2C.
void PutLength(Bytes& out, size_t length) {
    if (length < kShortLengthLimit) {
        out.push_back(uint8_t(length));
        return;
    }
    out.push_back(0xFF);
    out.push_back(uint8_t(length >> 8));
    out.push_back(uint8_t(length));
}

void Put(Bytes& out, uint8_t code, std::span<const uint8_t> value) {
    out.push_back(code);
    PutLength(out, value.size());
    out.insert(out.end(), value.begin(), value.end());
}

void PutByte(Bytes& out, uint8_t code, uint8_t value) { Put(out, code, {&value, 1}); }

void PutWord(Bytes& out, uint8_t code, uint16_t value) {
    const uint8_t b[2] = {uint8_t(value >> 8), uint8_t(value)};
    Put(out, code, b);
}

// A whole unit has the same layout as a parameter, so its length comes from the finished parameter
// block.
Bytes Spdu(uint8_t type, const Bytes& parameters) {
    Bytes out;
    Put(out, type, parameters);
    return out;
}

Bytes EncodeConnect(const SessionConnect& c) {
    // Options and version are nested inside one group item, so they are collected first to make
    // its length known.
    Bytes item;
    PutByte(item, kProtocolOptions, c.protocolOptions);
    PutByte(item, kVersionNumber, c.versionNumber);
    Bytes p;
    Put(p, kConnectAcceptItem, item);
    PutWord(p, kRequirements, c.requirements);
    if (c.callingSelector) Put(p, kCallingSelector, *c.callingSelector);
    if (c.calledSelector) Put(p, kCalledSelector, *c.calledSelector);
    // Empty user data is omitted, and decoding then yields the same empty value.
    if (!c.userData.empty()) Put(p, kUserData, c.userData);
    // Connect and accept differ only in this code.
    return Spdu(c.accept ? kAccept : kConnect, p);
}

// Finish, disconnect and abort have the same two optional parameters, so they share this encoder.
Bytes EncodeReleaseOrAbort(uint8_t type, std::optional<uint8_t> transportDisconnect, const Bytes& userData) {
    Bytes p;
    if (transportDisconnect) PutByte(p, kTransportDisconnect, *transportDisconnect);
    if (!userData.empty()) Put(p, kUserData, userData);
    return Spdu(type, p);
}

// The value is a view into the input, not a copy. Units must not outlive those bytes, which is why
// the decoders copy whatever they keep.
struct Unit {
    uint8_t code = 0;
    std::span<const uint8_t> value;
};

// One code, length and value; nothing when the bytes do not hold them.
std::optional<Unit> ReadUnit(std::span<const uint8_t> bytes, size_t& at) {
    // Code and first length octet must both be there before either is read.
    if (at + 2 > bytes.size()) return std::nullopt;
    Unit u{bytes[at], {}};
    size_t length = bytes[at + 1];
    at += 2;
    // The long form: FF 01 2C is read as 300. A long form holding a small number is accepted too.
    if (length == 0xFF) {
        if (at + 2 > bytes.size()) return std::nullopt;
        length = size_t(bytes[at]) << 8 | bytes[at + 1];
        at += 2;
    }
    // The position never exceeds the size here, so the subtraction cannot wrap. It moves past the
    // value only on success.
    if (length > bytes.size() - at) return std::nullopt;
    u.value = bytes.subspan(at, length);
    at += length;
    return u;
}

// The parameters of one SPDU as units; nothing when malformed.
std::optional<std::vector<Unit>> Units(std::span<const uint8_t> parameters) {
    // Each unit takes at least two octets, so the loop always advances. An empty block gives an
    // empty list, which differs from the empty optional of a malformed one.
    std::vector<Unit> units;
    for (size_t at = 0; at < parameters.size();) {
        const auto u = ReadUnit(parameters, at);
        if (!u) return std::nullopt;
        units.push_back(*u);
    }
    return units;
}

std::optional<uint8_t> OneByte(std::span<const uint8_t> v) {
    if (v.size() != 1) return std::nullopt;
    return v[0];
}

// Parses the group item as a parameter block of its own. Unknown codes inside are ignored, while a
// known one must be exactly one octet; fields not sent keep their defaults.
bool ReadAcceptItem(std::span<const uint8_t> value, SessionConnect& c) {
    const auto units = Units(value);
    if (!units) return false;
    for (const Unit& u : *units) {
        if (u.code == kProtocolOptions || u.code == kVersionNumber) {
            const auto b = OneByte(u.value);
            if (!b) return false;
            (u.code == kProtocolOptions ? c.protocolOptions : c.versionNumber) = *b;
        }
    }
    return true;
}

std::optional<uint16_t> Word(std::span<const uint8_t> v) {
    if (v.size() != 2) return std::nullopt;
    return uint16_t(v[0] << 8 | v[1]);
}

// Both codes fill the same field, so the distinction is lost on decoding; encoding uses the plain
// one.
bool IsUserData(uint8_t code) { return code == kUserData || code == kExtendedUserData; }

std::optional<SessionPdu> DecodeConnect(bool accept, const std::vector<Unit>& units) {
    SessionConnect c;
    c.accept = accept;
    // Parameters may come in any order and unknown ones are skipped. Where one repeats, the last
    // value stands.
    for (const Unit& u : units) {
        if (u.code == kConnectAcceptItem && !ReadAcceptItem(u.value, c)) return std::nullopt;
        if (u.code == kRequirements) {
            const auto w = Word(u.value);
            if (!w) return std::nullopt;
            c.requirements = *w;
        }
        if (u.code == kCallingSelector) c.callingSelector = Bytes(u.value.begin(), u.value.end());
        if (u.code == kCalledSelector) c.calledSelector = Bytes(u.value.begin(), u.value.end());
        if (IsUserData(u.code)) c.userData.assign(u.value.begin(), u.value.end());
    }
    return c;
}

std::optional<SessionPdu> DecodeRefuse(const std::vector<Unit>& units) {
    SessionRefuse r;
    for (const Unit& u : units) {
        if (u.code == kRequirements) {
            // An empty result here means a wrong size, since the parameter is present; without the
            // check it would look as if it had not been sent.
            r.requirements = Word(u.value);
            if (!r.requirements) return std::nullopt;
        }
        if (u.code == kReasonCode) r.reason.assign(u.value.begin(), u.value.end());
    }
    return r;
}

// Transport disconnect and user data of FN, DN and AB.
bool ReadClosing(const std::vector<Unit>& units, std::optional<uint8_t>& transportDisconnect, Bytes& userData) {
    for (const Unit& u : units) {
        if (u.code == kTransportDisconnect) {
            transportDisconnect = OneByte(u.value);
            if (!transportDisconnect) return false;
        }
        if (IsUserData(u.code)) userData.assign(u.value.begin(), u.value.end());
    }
    return true;
}

// Give tokens, then data transfer, then the user information.
std::optional<SessionPdu> DecodeData(std::span<const uint8_t> bytes) {
    size_t at = 0;
    const auto giveTokens = ReadUnit(bytes, at);
    // The first unit's code was tested by the caller. Its parameters must be well formed but are
    // not kept.
    if (!giveTokens || !Units(giveTokens->value)) return std::nullopt;
    const auto data = ReadUnit(bytes, at);
    if (!data || data->code != kDataTransfer || !Units(data->value)) return std::nullopt;
    // All that remains is user information. For 01 00 01 00 61 the position is 4 and the data is
    // the one octet 61; no bytes left gives empty data.
    return SessionData{Bytes(bytes.begin() + long(at), bytes.end())};
}

}  // namespace

Bytes EncodeSession(const SessionPdu& pdu) {
    if (const auto* c = std::get_if<SessionConnect>(&pdu)) return EncodeConnect(*c);
    if (const auto* r = std::get_if<SessionRefuse>(&pdu)) {
        Bytes p;
        if (r->requirements) PutWord(p, kRequirements, *r->requirements);
        if (!r->reason.empty()) Put(p, kReasonCode, r->reason);
        return Spdu(kRefuse, p);
    }
    if (const auto* f = std::get_if<SessionRelease>(&pdu))
        return EncodeReleaseOrAbort(f->kind == SessionReleaseKind::Finish ? kFinish : kDisconnect,
                                    f->transportDisconnect, f->userData);
    if (const auto* a = std::get_if<SessionAbort>(&pdu))
        return EncodeReleaseOrAbort(kAbort, a->transportDisconnect, a->userData);
    const auto& d = std::get<SessionData>(pdu);
    Bytes out;
    out.reserve(4 + d.userData.size());
    // Give tokens and data transfer have the same code, each here with zero length, which makes
    // the four-octet prefix.
    out.insert(out.end(), {kDataTransfer, 0, kDataTransfer, 0});
    out.insert(out.end(), d.userData.begin(), d.userData.end());
    return out;
}

std::optional<SessionPdu> DecodeSession(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    // Must come before the general path, which requires one unit to fill the input and would
    // refuse the bytes that follow the first.
    if (bytes[0] == kDataTransfer) return DecodeData(bytes);
    size_t at = 0;
    const auto spdu = ReadUnit(bytes, at);
    // Bytes after the unit are an error here, since its length covers all its parameters.
    if (!spdu || at != bytes.size()) return std::nullopt;
    const auto units = Units(spdu->value);
    if (!units) return std::nullopt;
    switch (spdu->code) {
        case kConnect:
        case kAccept: return DecodeConnect(spdu->code == kAccept, *units);
        case kRefuse: return DecodeRefuse(*units);
        case kFinish:
        case kDisconnect: {
            // The two empty braces leave the optional and the user data unset until ReadClosing
            // fills them.
            SessionRelease r{spdu->code == kFinish ? SessionReleaseKind::Finish : SessionReleaseKind::Disconnect, {}, {}};
            if (!ReadClosing(*units, r.transportDisconnect, r.userData)) return std::nullopt;
            return r;
        }
        case kAbort: {
            SessionAbort a;
            if (!ReadClosing(*units, a.transportDisconnect, a.userData)) return std::nullopt;
            return a;
        }
        default: return std::nullopt;
    }
}

}  // namespace iec61850::osi
