// BER primitives: shortest lengths and integers, high tag numbers, and
// every malformed element refused without reading past the bytes.
#include <gtest/gtest.h>

#include "iec61850/ber/BerReader.h"
#include "iec61850/ber/BerWriter.h"

namespace {

using namespace iec61850::ber;

// Contents are two's complement, so 128 needs a leading zero octet: 0x80 alone is -128. In the
// same way 65000, 0xFDE8, takes three octets, while -129 fits in FF 7F.
TEST(Ber, IntegersTakeTheFewestOctetsAndDecodeBack) {
    const struct {
        int64_t value;
        Bytes encoded;
    } cases[] = {
        {0, {0x02, 0x01, 0x00}},       {127, {0x02, 0x01, 0x7F}},        {128, {0x02, 0x02, 0x00, 0x80}},
        {-1, {0x02, 0x01, 0xFF}},      {-128, {0x02, 0x01, 0x80}},       {-129, {0x02, 0x02, 0xFF, 0x7F}},
        {65000, {0x02, 0x03, 0x00, 0xFD, 0xE8}},
        {INT64_MIN, {0x02, 0x08, 0x80, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Integer(Universal(universal::kInteger), c.value), c.encoded) << c.value;
        Reader r(c.encoded);
        const auto e = r.Next();
        ASSERT_TRUE(e);
        EXPECT_EQ(DecodeInteger(e->content), c.value);
    }
    // The largest 32-bit value has its top bit set, so it needs a fifth octet of zero to stay
    // positive.
    EXPECT_EQ(Unsigned(Context(0), 0xFFFFFFFFu), (Bytes{0x80, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(DecodeUnsigned(Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFu);
    // A lone 0x80 reads as negative and is refused as unsigned. Empty contents and nine octets,
    // more than an int64_t holds, are refused as well.
    EXPECT_EQ(DecodeUnsigned(Bytes{0x80}), std::nullopt);
    EXPECT_EQ(DecodeInteger(Bytes{}), std::nullopt);
    EXPECT_EQ(DecodeInteger(Bytes(9, 0x01)), std::nullopt);
}

// Up to 127 the length is the octet itself. From 128 on, the first octet is 0x80 plus the number
// of length octets that follow: 70000 is 0x011170, hence 83 01 11 70.
TEST(Ber, LengthsAreShortBelow128AndLongFromThere) {
    const struct {
        size_t length;
        Bytes head;
    } cases[] = {
        {0, {0x04, 0x00}},
        {127, {0x04, 0x7F}},
        {128, {0x04, 0x81, 0x80}},
        {255, {0x04, 0x81, 0xFF}},
        {256, {0x04, 0x82, 0x01, 0x00}},
        {70000, {0x04, 0x83, 0x01, 0x11, 0x70}},
    };
    for (const auto& c : cases) {
        const Bytes content(c.length, 0x5A);
        const Bytes encoded = Tlv(Universal(universal::kOctetString), content);
        // Only tag and length are compared here; the reader then confirms that the contents have
        // the full size and that nothing is left over.
        EXPECT_EQ(Bytes(encoded.begin(), encoded.begin() + long(c.head.size())), c.head) << c.length;
        Reader r(encoded);
        const auto e = r.Next();
        ASSERT_TRUE(e) << c.length;
        EXPECT_EQ(e->content.size(), c.length);
        EXPECT_TRUE(r.AtEnd());
    }
}

// Numbers from 31 up set the low five bits of the first octet and continue in groups of 7 bits:
// 200 = 1 * 128 + 72 gives 81 48. 30 is the last number that fits in the first octet, as 0xBE.
TEST(Ber, HighTagNumbersUseFollowingOctets) {
    const Bytes encoded = Null(Context(200, true));
    EXPECT_EQ(encoded, (Bytes{0xBF, 0x81, 0x48, 0x00}));
    Reader r(encoded);
    const auto e = r.Next();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->tag, Context(200, true));
    EXPECT_EQ(Null(Context(30, true)), (Bytes{0xBE, 0x00}));
}

TEST(Ber, ObjectIdentifiersAndBitStrings) {
    // The first two arcs merge into one number, 40 * 1 + 0 = 0x28, and 9506 = 74 * 128 + 34
    // becomes CA 22.
    EXPECT_EQ(ObjectIdentifier(Universal(universal::kObjectIdentifier), "1.0.9506.2.3"),
              (Bytes{0x06, 0x05, 0x28, 0xCA, 0x22, 0x02, 0x03}));
    EXPECT_EQ(ObjectIdentifier(Universal(universal::kObjectIdentifier), "2.2.1.0.1"),
              (Bytes{0x06, 0x04, 0x52, 0x01, 0x00, 0x01}));
    // Under root 2 the second arc may exceed 39. 2.999 merges into 1079, which takes two octets,
    // so the decoder cannot assume that the first octet holds both arcs.
    for (const char* oid : {"1.0.9506.2.1", "2.1.1", "1.1.1.999.1", "2.999.3"}) {
        const Bytes e = ObjectIdentifier(Universal(universal::kObjectIdentifier), oid);
        // Skips the tag and the single length octet, since the decoder takes contents only.
        EXPECT_EQ(DecodeObjectIdentifier(std::span(e).subspan(2)), oid);
    }
    EXPECT_EQ(DecodeObjectIdentifier(Bytes{0x28, 0xCA}), std::nullopt);  // arc not ended

    // 11 bits fill two octets with 5 left over, and that 5 is the leading content octet. Bit 0 is
    // the most significant: 0xF1 sets bits 0 to 3 and clears bit 4.
    const BitString bits{{0xF1, 0x00}, 11};
    EXPECT_EQ(BitStringElement(Context(1), bits), (Bytes{0x81, 0x03, 0x05, 0xF1, 0x00}));
    // The low five bits of 0x1F are unused. Decoding must clear them, or equal bit strings would
    // compare as different.
    const auto decoded = DecodeBitString(Bytes{0x05, 0xF1, 0x1F});  // unused bits set
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bits);
    EXPECT_TRUE(decoded->Bit(0));
    EXPECT_FALSE(decoded->Bit(4));
    // The unused count may be at most 7, and it must be 0 when no data octets follow.
    EXPECT_EQ(DecodeBitString(Bytes{0x08, 0x00}), std::nullopt);
    EXPECT_EQ(DecodeBitString(Bytes{0x01}), std::nullopt);
}

TEST(Ber, MalformedElementsFailTheReader) {
    const Bytes cases[] = {
        {0x30},                          // no length
        {0x30, 0x05, 0x01},              // longer than the bytes
        {0x30, 0x80, 0x00, 0x00},        // indefinite
        {0x30, 0x85, 1, 0, 0, 0, 0},     // five length octets
        {0x30, 0x82, 0x01},              // length octets cut
        {0x1F},                          // high tag cut
        {0x1F, 0x81, 0x81, 0x81, 0x81, 0x81},
    };
    // Failure is sticky: after the first bad element the reader keeps returning nothing, so a
    // caller may check Failed() once after several reads.
    for (const auto& bytes : cases) {
        Reader r(bytes);
        EXPECT_FALSE(r.Next());
        EXPECT_TRUE(r.Failed());
        EXPECT_FALSE(r.Next());
    }
    const Bytes integer{0x02, 0x01, 0x05};
    // The element itself is well formed; an unexpected tag alone also puts the reader into the
    // failed state.
    Reader r(integer);
    EXPECT_FALSE(r.Expect(Universal(universal::kBoolean)));
    EXPECT_TRUE(r.Failed());
}

}  // namespace
