/*
 * Checks the messages that open a connection, HEL, ACK and ERR, and the eight-byte header in front
 * of every frame. The encoders produce whole frames with type, chunk letter and size filled in,
 * and the decoders check that header before they read the fields. Refusals are thrown as
 * CodecError.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "core/CodecError.h"
#include "core/TransportMessages.h"

using namespace opcua;

namespace {

// The size 0x2D is 8 header bytes, five 32-bit numbers, a 4-byte length and 13 characters: 45. The
// first number is the protocol version, left at 0.
TEST(TransportMessages, HelloBytes) {
    HelloMessage h;
    h.receiveBufferSize = 65536;
    h.sendBufferSize = 65536;
    h.maxMessageSize = 0x01000000;
    h.maxChunkCount = 5000;
    h.endpointUrl = "opc.tcp://a:1";
    auto frame = EncodeHello(h);
    EXPECT_EQ(frame, Hex("48 45 4C 46 2D 00 00 00"
                         "00 00 00 00 00 00 01 00 00 00 01 00 00 00 00 01 88 13 00 00"
                         "0D 00 00 00 6F 70 63 2E 74 63 70 3A 2F 2F 61 3A 31"));
    HelloMessage back = DecodeHello(frame);
    EXPECT_EQ(back.endpointUrl, h.endpointUrl);
    EXPECT_EQ(back.maxMessageSize, h.maxMessageSize);
    EXPECT_EQ(back.maxChunkCount, 5000u);
}

// The two buffer sizes differ so that swapping them would be noticed. The error frame's size 0x17
// is 8 + 4 + 4 + 7 = 23.
TEST(TransportMessages, AcknowledgeAndErrorRoundTrip) {
    AcknowledgeMessage a{0, 8192, 16384, 1 << 20, 64};
    AcknowledgeMessage ab = DecodeAcknowledge(EncodeAcknowledge(a));
    EXPECT_EQ(ab.receiveBufferSize, 8192u);
    EXPECT_EQ(ab.sendBufferSize, 16384u);
    EXPECT_EQ(ab.maxChunkCount, 64u);

    auto err = EncodeError({status::BadTcpMessageTooLarge, "too big"});
    EXPECT_EQ(err, Hex("45 52 52 46 17 00 00 00 00 00 80 80 07 00 00 00 74 6F 6F 20 62 69 67"));
    ErrorMessage e = DecodeError(err);
    EXPECT_EQ(e.error, status::BadTcpMessageTooLarge);
    EXPECT_EQ(e.reason, "too big");
}

TEST(TransportMessages, FrameHeaderChecks) {
    // The header states 0x20 bytes while eight are given: this function judges the header by
    // itself and does not ask for the rest of the frame.
    EXPECT_EQ(DecodeFrameHeader(Hex("4D 53 47 43 20 00 00 00"), 1000).chunkType, 'C');
    struct Case {
        const char* hex;
        StatusCode code;
    } cases[] = {
        {"58 59 5A 46 08 00 00 00", status::BadTcpMessageTypeInvalid},  // XYZ
        {"48 45 4C 43 08 00 00 00", status::BadTcpMessageTypeInvalid},  // HEL as intermediate chunk
        {"4D 53 47 58 08 00 00 00", status::BadTcpMessageTypeInvalid},  // chunk letter X
        {"4D 53 47 46 07 00 00 00", status::BadDecodingError},          // smaller than the header
        {"4D 53 47 46 E9 03 00 00", status::BadTcpMessageTooLarge},     // 1001 > 1000
        {"4D 53 47", status::BadDecodingError},
    };
    for (const auto& c : cases) {
        try {
            DecodeFrameHeader(Hex(c.hex), 1000);
            ADD_FAILURE() << c.hex;
        } catch (const CodecError& e) {
            EXPECT_EQ(e.Code(), c.code) << c.hex;
        }
    }
}

// One character beyond kMaxEndpointUrlLength is enough for a refusal, so the limit itself is the
// longest URL allowed.
TEST(TransportMessages, HelloWithSmallBuffersOrLongUrlIsRefused) {
    HelloMessage h;
    h.receiveBufferSize = 1024;
    EXPECT_THROW(DecodeHello(EncodeHello(h)), CodecError);
    HelloMessage longUrl;
    longUrl.endpointUrl = std::string(kMaxEndpointUrlLength + 1, 'a');
    EXPECT_THROW(DecodeHello(EncodeHello(longUrl)), CodecError);
}

TEST(TransportMessages, TrailingBytesOrWrongSizeAreRefused) {
    auto frame = EncodeAcknowledge({});
    frame.push_back(0);
    EXPECT_THROW(DecodeAcknowledge(frame), CodecError);  // size field no longer matches
    // Rewriting the header makes the size field true again, so the next call gets past that check
    // and must notice the extra byte by itself. The last case has a consistent size but the wrong
    // message type.
    PatchFrameHeader(frame, MessageType::Acknowledge, 'F');
    EXPECT_THROW(DecodeAcknowledge(frame), CodecError);  // one byte after the fields
    EXPECT_THROW(DecodeHello(EncodeAcknowledge({})), CodecError);
}

}  // namespace
