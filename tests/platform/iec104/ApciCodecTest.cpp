/*
 * Compares encoded APCI frames with octets written out by hand, and feeds such octets to
 * decodeFrame. The decoder has three outcomes: a whole frame with the number of octets it used, a
 * request for more input, or a malformed frame with an error text. The cases separate the last
 * two, because a receiver can wait after the one but not recover by waiting after the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "iec104/ApciCodec.h"

namespace iec104 {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ApciCodec, EncodesTheThreeFormats) {
    Bytes out;
    encodeUFrame(UFunction::StartDtCon, out);
    EXPECT_EQ(out, (Bytes{0x68, 0x04, 0x0b, 0x00, 0x00, 0x00}));
    out.clear();
    // Sequence numbers are shifted left by one and stored low octet first: 300 becomes 600, or
    // 0x0258, sent as 58 02.
    encodeSFrame(300, out);
    EXPECT_EQ(out, (Bytes{0x68, 0x04, 0x01, 0x00, 0x58, 0x02}));
    out.clear();
    const Bytes asdu{0x64, 0x01, 0x06, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x14};
    // 32767 is the highest 15-bit number and becomes 0xfffe. The length octet 0x0e is 14: 4
    // control octets and 10 of ASDU.
    encodeIFrame(32767, 1, asdu, out);
    Bytes expected{0x68, 0x0e, 0xfe, 0xff, 0x02, 0x00};
    expected.insert(expected.end(), asdu.begin(), asdu.end());
    EXPECT_EQ(out, expected);
}

TEST(ApciCodec, DecodesIFrameWithSequenceNumbers) {
    // The last 0x68 belongs to a following frame. It must stay out of the ASDU and out of
    // consumed, which is 2 + 14 = 16.
    const Bytes bytes{0x68, 0x0e, 0xfe, 0xff, 0x02, 0x00, 0x64, 0x01, 0x06,
                      0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x14, 0x68};
    const FrameDecodeResult r = decodeFrame(bytes);
    ASSERT_EQ(r.status, FrameDecodeStatus::Frame) << r.error;
    EXPECT_EQ(r.frame.format, FrameFormat::I);
    EXPECT_EQ(r.frame.sendSeq, 32767);
    EXPECT_EQ(r.frame.receiveSeq, 1);
    EXPECT_EQ(r.frame.asdu.size(), 10u);
    EXPECT_EQ(r.consumed, 16u);
}

TEST(ApciCodec, DecodesSAndUFrames) {
    const FrameDecodeResult s = decodeFrame(Bytes{0x68, 0x04, 0x01, 0x00, 0x58, 0x02});
    ASSERT_EQ(s.status, FrameDecodeStatus::Frame);
    EXPECT_EQ(s.frame.format, FrameFormat::S);
    EXPECT_EQ(s.frame.receiveSeq, 300);
    struct Case {
        uint8_t control;
        UFunction function;
    };
    // The low two bits 11 mark a U-frame, and exactly one of the upper six bits names the
    // function.
    for (const Case c : {Case{0x07, UFunction::StartDtAct}, Case{0x0b, UFunction::StartDtCon},
                         Case{0x13, UFunction::StopDtAct}, Case{0x23, UFunction::StopDtCon},
                         Case{0x43, UFunction::TestFrAct}, Case{0x83, UFunction::TestFrCon}}) {
        const FrameDecodeResult u = decodeFrame(Bytes{0x68, 0x04, c.control, 0x00, 0x00, 0x00});
        ASSERT_EQ(u.status, FrameDecodeStatus::Frame) << int(c.control);
        EXPECT_EQ(u.frame.format, FrameFormat::U);
        EXPECT_EQ(u.frame.function, c.function);
    }
}

TEST(ApciCodec, TakesAnIFrameOfTheLargestASDU) {
    Bytes largest;
    // 249 octets of ASDU and 4 control octets give the length 253; the start and length octets
    // bring the frame to 255.
    encodeIFrame(0, 0, Bytes(249, 0x01), largest);
    ASSERT_EQ(largest[1], 253);
    const FrameDecodeResult r = decodeFrame(largest);
    ASSERT_EQ(r.status, FrameDecodeStatus::Frame) << r.error;
    EXPECT_EQ(r.frame.asdu.size(), 249u);
    EXPECT_EQ(r.consumed, 255u);
}

TEST(ApciCodec, WaitsForTheRestOfAFrame) {
    // The last input announces 14 octets but has only 5 after the length. A prefix that is valid
    // so far must not be reported as malformed, or a frame split across two reads would be lost.
    for (const Bytes& partial : {Bytes{}, Bytes{0x68}, Bytes{0x68, 0x04, 0x07},
                                 Bytes{0x68, 0x0e, 0x00, 0x00, 0x00, 0x00, 0x64}}) {
        EXPECT_EQ(decodeFrame(partial).status, FrameDecodeStatus::NeedMore) << partial.size();
    }
}

TEST(ApciCodec, RefusesMalformedFrames) {
    // The length above 253 is refused from two octets alone, without waiting for a body. In "two U
    // functions", 0x0f sets the bits of both 0x07 and 0x0b.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"start byte", {0x69, 0x04, 0x07, 0x00, 0x00, 0x00}},
        {"length below 4", {0x68, 0x03, 0x07, 0x00, 0x00}},
        {"length above 253", {0x68, 0xfe}},
        {"two U functions", {0x68, 0x04, 0x0f, 0x00, 0x00, 0x00}},
        {"no U function", {0x68, 0x04, 0x03, 0x00, 0x00, 0x00}},
        {"U with non-zero octet", {0x68, 0x04, 0x07, 0x00, 0x01, 0x00}},
        {"S with non-zero first octets", {0x68, 0x04, 0x05, 0x00, 0x00, 0x00}},
        {"S with bit 0 of N(R)", {0x68, 0x04, 0x01, 0x00, 0x01, 0x00}},
        {"S with ASDU", {0x68, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {"I without ASDU", {0x68, 0x04, 0x00, 0x00, 0x00, 0x00}},
        {"I with bit 0 of N(R)", {0x68, 0x05, 0x00, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const auto& [name, bytes] : cases) {
        const FrameDecodeResult r = decodeFrame(bytes);
        EXPECT_EQ(r.status, FrameDecodeStatus::Malformed) << name;
        EXPECT_FALSE(r.error.empty()) << name;
    }
}

}  // namespace
}  // namespace iec104
