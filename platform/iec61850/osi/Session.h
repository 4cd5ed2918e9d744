#pragma once
// ISO 8327 session protocol data units of the kernel and duplex functional
// units: connect, accept, refuse, finish, disconnect, abort, and data
// transfer (give tokens followed by data transfer, as one TSDU).
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "iec61850/ber/BerTypes.h"

namespace iec61850::osi {

using ber::Bytes;

struct SessionConnect {
    bool accept = false;  // AC, else CN
    uint8_t protocolOptions = 0;
    // Bit 2 (value 2) proposes version 2.
    uint8_t versionNumber = 2;
    // Functional units; 2 is duplex.
    uint16_t requirements = 2;
    std::optional<Bytes> callingSelector;
    // The called selector of CN, the responding one of AC.
    std::optional<Bytes> calledSelector;
    Bytes userData;
    bool operator==(const SessionConnect&) const = default;
};

struct SessionRefuse {
    std::optional<uint16_t> requirements;
    // The reason code; its first octet is the reason, user data may follow.
    Bytes reason;
    bool operator==(const SessionRefuse&) const = default;
};

enum class SessionReleaseKind { Finish, Disconnect };

struct SessionRelease {
    SessionReleaseKind kind = SessionReleaseKind::Finish;
    std::optional<uint8_t> transportDisconnect;
    Bytes userData;
    bool operator==(const SessionRelease&) const = default;
};

struct SessionAbort {
    std::optional<uint8_t> transportDisconnect;
    Bytes userData;
    bool operator==(const SessionAbort&) const = default;
};

struct SessionData {
    Bytes userData;
    bool operator==(const SessionData&) const = default;
};

using SessionPdu = std::variant<SessionConnect, SessionRefuse, SessionRelease, SessionAbort, SessionData>;

Bytes EncodeSession(const SessionPdu& pdu);
// Nothing for a malformed or unknown SPDU.
std::optional<SessionPdu> DecodeSession(std::span<const uint8_t> bytes);

}  // namespace iec61850::osi
