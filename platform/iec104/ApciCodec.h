#pragma once
// APCI framing: start byte 0x68, length, four control octets in I, S or U
// format. Pure functions; the decoder checks every control bit.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace iec104 {

enum class FrameFormat { I, S, U };

enum class UFunction : uint8_t {
    StartDtAct = 0x04,
    StartDtCon = 0x08,
    StopDtAct = 0x10,
    StopDtCon = 0x20,
    TestFrAct = 0x40,
    TestFrCon = 0x80,
};

struct ApciFrame {
    FrameFormat format = FrameFormat::U;
    uint16_t sendSeq = 0;     // N(S), I format
    uint16_t receiveSeq = 0;  // N(R), I and S formats
    UFunction function = UFunction::TestFrAct;
    std::span<const uint8_t> asdu;  // I format: the ASDU inside the buffer decoded
};

enum class FrameDecodeStatus { Frame, NeedMore, Malformed };

struct FrameDecodeResult {
    FrameDecodeStatus status = FrameDecodeStatus::NeedMore;
    ApciFrame frame;
    size_t consumed = 0;
    std::string error;
};

constexpr uint16_t kSeqModulo = 32768;

// Decodes the frame at the start of bytes, which may hold less than one
// frame (NeedMore) or more (the rest is left for the next call).
FrameDecodeResult decodeFrame(std::span<const uint8_t> bytes);

void encodeIFrame(uint16_t sendSeq, uint16_t receiveSeq, std::span<const uint8_t> asdu,
                  std::vector<uint8_t>& out);
void encodeSFrame(uint16_t receiveSeq, std::vector<uint8_t>& out);
void encodeUFrame(UFunction function, std::vector<uint8_t>& out);

}  // namespace iec104
