#include "iec104/ApciCodec.h"

#include "iec104/Iec104Types.h"

namespace iec104 {
namespace {

constexpr uint8_t kStartByte = 0x68;
constexpr size_t kApciSize = 6;
constexpr size_t kControlSize = 4;

FrameDecodeResult malformed(std::string error) {
    FrameDecodeResult result;
    result.status = FrameDecodeStatus::Malformed;
    result.error = std::move(error);
    return result;
}

uint16_t sequenceAt(const uint8_t* p) { return static_cast<uint16_t>((p[0] >> 1) | (p[1] << 7)); }

void putSequence(uint16_t seq, std::vector<uint8_t>& out) {
    out.push_back(static_cast<uint8_t>((seq << 1) & 0xfe));
    out.push_back(static_cast<uint8_t>((seq >> 7) & 0xff));
}

bool isSingleFunction(uint8_t bits) {
    return bits == 0x04 || bits == 0x08 || bits == 0x10 || bits == 0x20 || bits == 0x40 ||
           bits == 0x80;
}

FrameDecodeResult decodeControl(const uint8_t* c, size_t length) {
    FrameDecodeResult result;
    result.status = FrameDecodeStatus::Frame;
    ApciFrame& frame = result.frame;
    if ((c[0] & 0x01) == 0) {
        if ((c[2] & 0x01) != 0) return malformed("I-frame with bit 0 of N(R) set");
        if (length == kControlSize) return malformed("I-frame without ASDU");
        frame.format = FrameFormat::I;
        frame.sendSeq = sequenceAt(c);
        frame.receiveSeq = sequenceAt(c + 2);
        return result;
    }
    if (length != kControlSize) return malformed("S- or U-frame with ASDU");
    if ((c[0] & 0x03) == 0x01) {
        if (c[0] != 0x01 || c[1] != 0 || (c[2] & 0x01) != 0)
            return malformed("bad S-frame control field");
        frame.format = FrameFormat::S;
        frame.receiveSeq = sequenceAt(c + 2);
        return result;
    }
    const uint8_t function = c[0] & 0xfc;
    if (!isSingleFunction(function) || c[1] != 0 || c[2] != 0 || c[3] != 0)
        return malformed("bad U-frame control field");
    frame.format = FrameFormat::U;
    frame.function = static_cast<UFunction>(function);
    return result;
}

}  // namespace

FrameDecodeResult decodeFrame(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {};
    if (bytes[0] != kStartByte) return malformed("start byte is not 0x68");
    if (bytes.size() < 2) return {};
    const size_t length = bytes[1];
    if (length < kControlSize || length > static_cast<size_t>(kMaxApduLength))
        return malformed("APDU length " + std::to_string(length) + " out of range");
    if (bytes.size() < length + 2) return {};
    FrameDecodeResult result = decodeControl(bytes.data() + 2, length);
    if (result.status != FrameDecodeStatus::Frame) return result;
    if (result.frame.format == FrameFormat::I)
        result.frame.asdu = bytes.subspan(kApciSize, length - kControlSize);
    result.consumed = length + 2;
    return result;
}

void encodeIFrame(uint16_t sendSeq, uint16_t receiveSeq, std::span<const uint8_t> asdu,
                  std::vector<uint8_t>& out) {
    out.push_back(kStartByte);
    out.push_back(static_cast<uint8_t>(kControlSize + asdu.size()));
    putSequence(sendSeq, out);
    putSequence(receiveSeq, out);
    out.insert(out.end(), asdu.begin(), asdu.end());
}

void encodeSFrame(uint16_t receiveSeq, std::vector<uint8_t>& out) {
    out.insert(out.end(), {kStartByte, 0x04, 0x01, 0x00});
    putSequence(receiveSeq, out);
}

void encodeUFrame(UFunction function, std::vector<uint8_t>& out) {
    out.insert(out.end(),
               {kStartByte, 0x04, static_cast<uint8_t>(static_cast<uint8_t>(function) | 0x03), 0x00,
                0x00, 0x00});
}

}  // namespace iec104
