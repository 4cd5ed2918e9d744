/*
 * Checks how secure-channel chunks are laid out, how a long message is cut into them and how
 * ChunkAssembler joins them again. EncodeSecureMessage numbers the chunks from a counter the
 * caller owns, DecodeSecureChunk opens each frame, and Add returns a message once its final chunk
 * is in. The assembler keeps unfinished messages apart by request id and enforces limits on size,
 * chunk count and messages in progress.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "core/ChunkAssembler.h"
#include "core/CodecError.h"
#include "core/SecureChunk.h"

using namespace opcua;

namespace {

// The size field 0x50 covers the whole frame: 12 bytes up to the channel id, 4 + 47 for the policy
// URI, 8 for two null byte strings, 8 for sequence and request numbers and 1 of body, 80 in all.
TEST(SecureChunk, OpenChunkBytes) {
    SecureChunk c;
    c.type = MessageType::Open;
    c.channelId = 0;
    c.sequenceNumber = 1;
    c.requestId = 2;
    c.body = {0xAA};
    auto frame = EncodeSecureChunk(c);
    EXPECT_EQ(frame, Hex("4F 50 4E 46 50 00 00 00 00 00 00 00"
                         "2F 00 00 00"
                         "68 74 74 70 3A 2F 2F 6F 70 63 66 6F 75 6E 64 61 74 69 6F 6E 2E 6F 72 67 2F 55 41 2F"
                         "53 65 63 75 72 69 74 79 50 6F 6C 69 63 79 23 4E 6F 6E 65"
                         "FF FF FF FF FF FF FF FF 01 00 00 00 02 00 00 00 AA"));
    SecureChunk back = DecodeSecureChunk(frame);
    EXPECT_EQ(back.type, MessageType::Open);
    EXPECT_EQ(back.asymmetric.securityPolicyUri, kSecurityPolicyNone);
    EXPECT_EQ(back.sequenceNumber, 1u);
    EXPECT_EQ(back.requestId, 2u);
    EXPECT_EQ(back.body, c.body);
}

// A message chunk has a token id in place of the security policy fields, which makes a fixed 24
// bytes before the body; with two body bytes the size is 0x1A.
TEST(SecureChunk, MessageChunkBytes) {
    SecureChunk c;
    c.type = MessageType::Message;
    c.chunkType = 'C';
    c.channelId = 7;
    c.tokenId = 9;
    c.sequenceNumber = 3;
    c.requestId = 4;
    c.body = {1, 2};
    auto frame = EncodeSecureChunk(c);
    EXPECT_EQ(frame, Hex("4D 53 47 43 1A 00 00 00 07 00 00 00 09 00 00 00 03 00 00 00 04 00 00 00 01 02"));
    SecureChunk back = DecodeSecureChunk(frame);
    EXPECT_EQ(back.chunkType, 'C');
    EXPECT_EQ(back.tokenId, 9u);
    EXPECT_EQ(back.body, c.body);
}

// The first frame states its true size of 16 but stops before the sequence and request numbers.
// The second is a HEL, which is not a secure chunk.
TEST(SecureChunk, TruncatedHeadersAreRefused) {
    auto frame = Hex("4D 53 47 46 10 00 00 00 07 00 00 00 09 00 00 00");
    EXPECT_THROW(DecodeSecureChunk(frame), CodecError);
    EXPECT_THROW(DecodeSecureChunk(Hex("48 45 4C 46 08 00 00 00")), CodecError);
}

TEST(SecureChunk, SplitsAndAssemblesLargeMessages) {
    SecureChunk header;
    header.channelId = 1;
    header.tokenId = 2;
    header.requestId = 77;
    std::vector<uint8_t> body(10000);
    // 1000 is no multiple of the pattern's period of 256, and all ten chunks start on different
    // bytes, so a swapped or repeated chunk breaks the final comparison.
    for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(i * 7);
    uint32_t seq = 50;
    auto frames = EncodeSecureMessage(header, body, 1024, seq);
    ASSERT_EQ(frames.size(), 10u);  // 1000 body bytes per 1024-byte chunk
    EXPECT_EQ(seq, 60u);

    // Zero switches a limit off, for size and for chunk count alike.
    ChunkAssembler assembler(0, 0);
    std::optional<AssembledMessage> done;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_LE(frames[i].size(), 1024u);
        SecureChunk c = DecodeSecureChunk(frames[i]);
        EXPECT_EQ(c.sequenceNumber, 50u + i);
        EXPECT_EQ(c.chunkType, i + 1 == frames.size() ? 'F' : 'C');
        done = assembler.Add(std::move(c));
        EXPECT_EQ(done.has_value(), i + 1 == frames.size());
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(done->requestId, 77u);
    EXPECT_EQ(done->body, body);
    EXPECT_EQ(assembler.Pending(), 0u);
}

// Even with nothing to send there must be one chunk, as the 'F' is what tells the receiver that
// the message is complete.
TEST(SecureChunk, EmptyBodyGivesOneFinalChunk) {
    SecureChunk header;
    uint32_t seq = 1;
    auto frames = EncodeSecureMessage(header, {}, 8192, seq);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(DecodeSecureChunk(frames[0]).chunkType, 'F');
}

// 4294966271 is 2^32 - 1 - 1024, the last number in use; the one after it is 1, not 0.
TEST(SecureChunk, SequenceNumbersWrapBelow1024) {
    EXPECT_EQ(NextSequenceNumber(5), 6u);
    EXPECT_EQ(NextSequenceNumber(4294966271u), 1u);
}

SecureChunk Part(uint32_t requestId, char type, size_t size) {
    SecureChunk c;
    c.requestId = requestId;
    c.chunkType = type;
    c.body.assign(size, 1);
    return c;
}

// 60 + 41 = 101 bytes pass the limit of 100, and the failed message is dropped, leaving nothing
// pending. In the second half the third chunk is one more than the two allowed.
TEST(ChunkAssembler, LimitsOnSizeAndChunkCount) {
    ChunkAssembler bySize(100, 0);
    EXPECT_FALSE(bySize.Add(Part(1, 'C', 60)));
    EXPECT_THROW(bySize.Add(Part(1, 'F', 41)), CodecError);
    EXPECT_EQ(bySize.Pending(), 0u);

    ChunkAssembler byCount(0, 2);
    EXPECT_FALSE(byCount.Add(Part(1, 'C', 1)));
    EXPECT_FALSE(byCount.Add(Part(1, 'C', 1)));
    EXPECT_THROW(byCount.Add(Part(1, 'F', 1)), CodecError);
}

// Chunks of two requests interleave. The 'A' chunk discards request 1 and yields no message, while
// request 2 still completes with its own 4 + 1 bytes.
TEST(ChunkAssembler, AbortDropsTheMessageAndOthersGoOn) {
    ChunkAssembler a(0, 0);
    EXPECT_FALSE(a.Add(Part(1, 'C', 3)));
    EXPECT_FALSE(a.Add(Part(2, 'C', 4)));
    EXPECT_FALSE(a.Add(Part(1, 'A', 0)));
    auto m = a.Add(Part(2, 'F', 1));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->body.size(), 5u);
    EXPECT_EQ(a.Pending(), 0u);
}

// The third argument caps unfinished messages, so a chunk that would open a third one is refused.
TEST(ChunkAssembler, TooManyMessagesInProgress) {
    ChunkAssembler a(0, 0, 2);
    a.Add(Part(1, 'C', 1));
    a.Add(Part(2, 'C', 1));
    EXPECT_THROW(a.Add(Part(3, 'C', 1)), CodecError);
}

}  // namespace
