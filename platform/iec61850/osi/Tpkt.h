#pragma once
// RFC 1006 framing on TCP: version 3, a reserved octet and the frame length
// (header included) in two octets.
#include <cstdint>
#include <optional>
#include <span>

#include "iec61850/ber/BerTypes.h"

namespace iec61850::osi {

using ber::Bytes;

constexpr size_t kTpktHeaderSize = 4;
constexpr size_t kTpktMaxSize = 65535;
// The shortest payload is a three-octet transport data header.
constexpr size_t kTpktMinSize = kTpktHeaderSize + 3;

// The payload must leave the frame within kTpktMaxSize.
Bytes EncodeTpkt(std::span<const uint8_t> payload);

// The whole frame length from a header; nothing when it is no valid header.
std::optional<size_t> TpktFrameLength(std::span<const uint8_t> header);

enum class TpktStatus { NeedMore, Frame, Malformed };

struct TpktDecode {
    TpktStatus status = TpktStatus::NeedMore;
    size_t consumed = 0;
    std::span<const uint8_t> payload;
};

// The first frame at the start of the bytes.
TpktDecode DecodeTpkt(std::span<const uint8_t> bytes);

}  // namespace iec61850::osi
