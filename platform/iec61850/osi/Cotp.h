#pragma once
// ISO 8073 class 0 transport protocol data units: connection request and
// confirm, data, disconnect request and error.
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "iec61850/ber/BerTypes.h"

namespace iec61850::osi {

using ber::Bytes;

struct CotpConnect {
    bool confirm = false;  // CC, else CR
    uint16_t dstRef = 0;
    uint16_t srcRef = 0;
    uint8_t classOption = 0;
    // The TPDU size as a power of two (7 = 128 .. 13 = 8192).
    std::optional<uint8_t> tpduSizeCode;
    std::optional<Bytes> callingTsel;
    std::optional<Bytes> calledTsel;
    bool operator==(const CotpConnect&) const = default;
};

struct CotpData {
    bool endOfTsdu = true;
    Bytes data;
    bool operator==(const CotpData&) const = default;
};

struct CotpDisconnect {
    uint16_t dstRef = 0;
    uint16_t srcRef = 0;
    uint8_t reason = 0;
    bool operator==(const CotpDisconnect&) const = default;
};

struct CotpError {
    uint16_t dstRef = 0;
    uint8_t cause = 0;
    bool operator==(const CotpError&) const = default;
};

using CotpTpdu = std::variant<CotpConnect, CotpData, CotpDisconnect, CotpError>;

// The data TPDU's header before its user data.
constexpr size_t kCotpDataHeaderSize = 3;
constexpr uint8_t kMinTpduSizeCode = 7;
constexpr uint8_t kMaxTpduSizeCode = 13;

Bytes EncodeCotp(const CotpTpdu& tpdu);
// Nothing for a malformed or unknown TPDU.
std::optional<CotpTpdu> DecodeCotp(std::span<const uint8_t> bytes);

}  // namespace iec61850::osi
