#include "Tpkt.h"

#include <algorithm>

namespace iec61850::osi {
namespace {

constexpr uint8_t kVersion = 3;

}  // namespace

Bytes EncodeTpkt(std::span<const uint8_t> payload) {
    const size_t length = payload.size() + kTpktHeaderSize;
    Bytes frame(length);
    frame[0] = kVersion;
    frame[2] = uint8_t(length >> 8);
    frame[3] = uint8_t(length);
    std::copy(payload.begin(), payload.end(), frame.begin() + kTpktHeaderSize);
    return frame;
}

std::optional<size_t> TpktFrameLength(std::span<const uint8_t> header) {
    if (header.size() < kTpktHeaderSize || header[0] != kVersion || header[1] != 0) return std::nullopt;
    const size_t length = size_t(header[2]) << 8 | header[3];
    if (length < kTpktMinSize) return std::nullopt;
    return length;
}

TpktDecode DecodeTpkt(std::span<const uint8_t> bytes) {
    if (bytes.size() < kTpktHeaderSize) return {};
    const auto length = TpktFrameLength(bytes);
    if (!length) return {TpktStatus::Malformed, 0, {}};
    if (bytes.size() < *length) return {};
    return {TpktStatus::Frame, *length, bytes.subspan(kTpktHeaderSize, *length - kTpktHeaderSize)};
}

}  // namespace iec61850::osi
