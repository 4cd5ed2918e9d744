/*
 * Checks the binary encoding of the built-in types byte by byte against hex text, and in most
 * cases decodes the bytes back to an equal value. Bytes() runs a value through Encode into a fresh
 * writer, and FromBytes() runs bytes through DecodeValue and also requires that the reader ends up
 * empty. Expected bytes are spelled out rather than produced by the encoder, so an error made
 * alike in both directions still shows. Multi-byte numbers are little-endian on the wire.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "core/BuiltinCodec.h"
#include "core/CodecError.h"

using namespace opcua;

namespace {

template <typename T>
std::vector<uint8_t> Bytes(const T& v) {
    BinaryWriter w;
    Encode(w, v);
    return w.Take();
}

// The Remaining() check makes each round trip also prove that the decoder consumed exactly what
// the encoder wrote. It is an EXPECT, so the value is still returned and compared after a
// mismatch.
template <typename T>
T FromBytes(const std::vector<uint8_t>& bytes) {
    BinaryReader r(bytes);
    T v = DecodeValue<T>(r);
    EXPECT_EQ(r.Remaining(), 0u);
    return v;
}

// The first three fields go out little-endian and the last eight bytes as they stand, so
// 0x72962B91 appears as 91 2B 96 72 while 8D 28 B4 04 keeps its order.
Guid SampleGuid() {
    return Guid{0x72962B91, 0xFA75, 0x4AE6, {0x8D, 0x28, 0xB4, 0x04, 0xDC, 0x7D, 0xAF, 0x63}};
}

struct NodeIdCase {
    const char* name;
    NodeId id;
    const char* hex;
};

class NodeIdEncoding : public ::testing::TestWithParam<NodeIdCase> {};

// The same hex serves both directions: it is what the encoder must produce and what the decoder
// must turn back into the id.
TEST_P(NodeIdEncoding, EncodesInTheShortestFormAndDecodesBack) {
    const auto& c = GetParam();
    EXPECT_EQ(Bytes(c.id), Hex(c.hex));
    EXPECT_EQ(FromBytes<NodeId>(Hex(c.hex)), c.id);
}

NodeId GuidId() {
    NodeId id;
    id.ns = 1;
    id.kind = NodeId::Kind::Guid;
    id.guid = SampleGuid();
    return id;
}

NodeId OpaqueId() {
    NodeId id;
    id.ns = 2;
    id.kind = NodeId::Kind::Opaque;
    id.opaque = {0xDE, 0xAD};
    return id;
}

// The first byte names the form, and the smallest one that holds both numbers wins. Id 72 in
// namespace 0 takes two bytes; 1025 is 0x0401, so it needs the four-byte form, whose namespace is
// a single byte. Namespace 300 (0x012C) or id 70000 (0x00011170) overflows that form and moves to
// 02, with a 16-bit namespace and a 32-bit id. The string length counts UTF-8 bytes: three letters
// plus one three-byte character give 6.
INSTANTIATE_TEST_SUITE_P(
    Forms, NodeIdEncoding,
    ::testing::Values(NodeIdCase{"TwoByte", NodeId(0, 72), "00 48"},
                      NodeIdCase{"FourByte", NodeId(5, 1025), "01 05 01 04"},
                      NodeIdCase{"NumericLargeNamespace", NodeId(300, 7), "02 2C 01 07 00 00 00"},
                      NodeIdCase{"NumericLargeId", NodeId(2, 70000), "02 02 00 70 11 01 00"},
                      NodeIdCase{"String", NodeId(1, std::string("Hot\xE6\xB0\xB4")),
                                 "03 01 00 06 00 00 00 48 6F 74 E6 B0 B4"},
                      NodeIdCase{"Guid", GuidId(), "04 01 00 91 2B 96 72 75 FA E6 4A 8D 28 B4 04 DC 7D AF 63"},
                      NodeIdCase{"Opaque", OpaqueId(), "05 02 00 02 00 00 00 DE AD"}),
    [](const auto& info) { return std::string(info.param.name); });

// C0 is the two-byte form 00 with 0x80 for the namespace URI and 0x40 for the server index. The
// optional parts follow the id in that order.
TEST(ExpandedNodeIdCodec, CarriesNamespaceUriAndServerIndexFlags) {
    ExpandedNodeId e{NodeId(0, 5), "urn:x", 3};
    auto bytes = Bytes(e);
    EXPECT_EQ(bytes, Hex("C0 05 05 00 00 00 75 72 6E 3A 78 03 00 00 00"));
    EXPECT_EQ(FromBytes<ExpandedNodeId>(bytes), e);
}

// An empty URI and server index 0 count as absent, which leaves the plain NodeId bytes.
TEST(ExpandedNodeIdCodec, PlainNodeIdHasNoFlags) {
    EXPECT_EQ(Bytes(ExpandedNodeId{NodeId(0, 85), "", 0}), Hex("00 55"));
}

TEST(QualifiedNameCodec, NamespaceThenName) {
    QualifiedName q{1, "Data"};
    EXPECT_EQ(Bytes(q), Hex("01 00 04 00 00 00 44 61 74 61"));
    EXPECT_EQ(FromBytes<QualifiedName>(Bytes(q)), q);
}

// Bit 01 stands for the locale and 02 for the text, and an empty part is left out altogether. With
// both present (03) the locale comes first.
TEST(LocalizedTextCodec, MaskSaysWhichPartsFollow) {
    EXPECT_EQ(Bytes(LocalizedText{"", "Hi"}), Hex("02 02 00 00 00 48 69"));
    EXPECT_EQ(Bytes(LocalizedText{"en", "Hi"}), Hex("03 02 00 00 00 65 6E 02 00 00 00 48 69"));
    EXPECT_EQ(Bytes(LocalizedText{}), Hex("00"));
    EXPECT_EQ(FromBytes<LocalizedText>(Hex("03 02 00 00 00 65 6E 02 00 00 00 48 69")), (LocalizedText{"en", "Hi"}));
}

// Id 324 is 0x0144, hence the four-byte form 01 00 44 01. The encoding byte 01 then announces a
// length-prefixed body; a default object has encoding 00 and no length at all.
TEST(ExtensionObjectCodec, BinaryBodyWithItsType) {
    ExtensionObject x{NodeId(0, 324), ExtensionObject::Encoding::Binary, {0x01, 0x02}};
    auto bytes = Bytes(x);
    EXPECT_EQ(bytes, Hex("01 00 44 01 01 02 00 00 00 01 02"));
    EXPECT_EQ(FromBytes<ExtensionObject>(bytes), x);
    EXPECT_EQ(Bytes(ExtensionObject{}), Hex("00 00 00"));
}

// A scalar is its type number in one byte followed by the bare value, and an empty Variant is the
// single byte 00.
TEST(VariantCodec, Scalars) {
    EXPECT_EQ(Bytes(Variant::Scalar(VariantType::Int32, int32_t(5))), Hex("06 05 00 00 00"));
    EXPECT_EQ(Bytes(Variant::Scalar(VariantType::Boolean, true)), Hex("01 01"));
    EXPECT_EQ(Bytes(Variant::Scalar(VariantType::Double, 1.5)), Hex("0B 00 00 00 00 00 00 F8 3F"));
    EXPECT_EQ(Bytes(Variant::Scalar(VariantType::String, std::string("ab"))), Hex("0C 02 00 00 00 61 62"));
    // An empty string inside a Variant keeps length 0 instead of turning into the null length FF
    // FF FF FF.
    EXPECT_EQ(Bytes(Variant::Scalar(VariantType::String, std::string())), Hex("0C 00 00 00 00"));
    EXPECT_EQ(Bytes(Variant::Scalar(VariantType::StatusCode, uint32_t(0x808D0000))), Hex("13 00 00 8D 80"));
    EXPECT_EQ(Bytes(Variant()), Hex("00"));
}

// Values are picked to expose a wrong width or sign: 4000000000 does not fit a signed 32-bit
// integer, and the UInt64 is the largest there is. A DataValue can itself hold a Variant, so it is
// stored boxed.
TEST(VariantCodec, ScalarsOfEveryTypeRoundTrip) {
    std::vector<Variant> values = {
        Variant::Scalar(VariantType::SByte, int8_t(-3)),
        Variant::Scalar(VariantType::Byte, uint8_t(200)),
        Variant::Scalar(VariantType::Int16, int16_t(-300)),
        Variant::Scalar(VariantType::UInt16, uint16_t(60000)),
        Variant::Scalar(VariantType::UInt32, uint32_t(4000000000u)),
        Variant::Scalar(VariantType::Int64, int64_t(-5000000000LL)),
        Variant::Scalar(VariantType::UInt64, uint64_t(18446744073709551615ULL)),
        Variant::Scalar(VariantType::Float, 2.25f),
        Variant::Scalar(VariantType::DateTime, int64_t(133000000000000000LL)),
        Variant::Scalar(VariantType::Guid, SampleGuid()),
        Variant::Scalar(VariantType::ByteString, ByteString{1, 2, 3}),
        Variant::Scalar(VariantType::XmlElement, std::string("<a/>")),
        Variant::Scalar(VariantType::NodeId, NodeId(1, std::string("x"))),
        Variant::Scalar(VariantType::ExpandedNodeId, ExpandedNodeId{NodeId(0, 1), "u", 2}),
        Variant::Scalar(VariantType::QualifiedName, QualifiedName{0, "q"}),
        Variant::Scalar(VariantType::LocalizedText, LocalizedText{"de", "t"}),
        Variant::Scalar(VariantType::ExtensionObject, ExtensionObject{NodeId(0, 9), ExtensionObject::Encoding::Binary, {7}}),
        Variant::Scalar(VariantType::DataValue, Boxed<DataValue>(DataValue::Of(Variant::Scalar(VariantType::Int32, int32_t(1))))),
        Variant::Scalar(VariantType::DiagnosticInfo, DiagnosticInfo{}),
    };
    for (const auto& v : values) EXPECT_EQ(FromBytes<Variant>(Bytes(v)), v) << int(v.type);
}

// 86 is type 06 with the array bit 0x80; the element count comes next, and the elements carry no
// type byte of their own.
TEST(VariantCodec, OneDimensionalArray) {
    auto v = Variant::Array(VariantType::Int32, {int32_t(1), int32_t(2)});
    auto bytes = Bytes(v);
    EXPECT_EQ(bytes, Hex("86 02 00 00 00 01 00 00 00 02 00 00 00"));
    EXPECT_EQ(FromBytes<Variant>(bytes), v);
}

// C3 is type 03 with the array bit 0x80 and the dimensions bit 0x40. The dimensions follow the
// elements as an array of their own, and their product must equal the element count: 2 * 3 = 6.
TEST(VariantCodec, MatrixCarriesItsDimensions) {
    auto v = Variant::Array(VariantType::Byte, {uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4), uint8_t(5), uint8_t(6)});
    v.dimensions = {2, 3};
    auto bytes = Bytes(v);
    EXPECT_EQ(bytes, Hex("C3 06 00 00 00 01 02 03 04 05 06 02 00 00 00 02 00 00 00 03 00 00 00"));
    EXPECT_EQ(FromBytes<Variant>(bytes), v);
}

// Here the elements do carry a type byte each, since they are whole Variants: 01 00 is false and
// 04 02 00 is the Int16 2.
TEST(VariantCodec, ArrayOfVariants) {
    auto v = Variant::Array(VariantType::Variant, {Boxed<Variant>(Variant::Scalar(VariantType::Boolean, false)),
                                                  Boxed<Variant>(Variant::Scalar(VariantType::Int16, int16_t(2)))});
    auto bytes = Bytes(v);
    EXPECT_EQ(bytes, Hex("98 02 00 00 00 01 00 04 02 00"));
    EXPECT_EQ(FromBytes<Variant>(bytes), v);
}

// Length 0 and length -1 differ on the wire but give the same empty element list, so a decoded
// Variant does not tell them apart.
TEST(VariantCodec, EmptyAndNullArraysBothDecodeAsEmpty) {
    EXPECT_TRUE(FromBytes<Variant>(Hex("86 00 00 00 00")).elements.empty());
    EXPECT_TRUE(FromBytes<Variant>(Hex("86 FF FF FF FF")).elements.empty());
}

// Scalar() accepts a type that disagrees with the stored value; the mismatch surfaces when Encode
// looks for an int32_t and finds a string.
TEST(VariantCodec, ElementOfTheWrongKindIsAnEncodingError) {
    Variant v = Variant::Scalar(VariantType::Int32, std::string("no"));
    BinaryWriter w;
    EXPECT_THROW(Encode(w, v), CodecError);
}

// Mask 0F sets value 01, status 02, source time 04 and server time 08, and the fields follow in
// that order.
TEST(DataValueCodec, StatusAndTimestampsInMaskOrder) {
    DataValue d = DataValue::Of(Variant::Scalar(VariantType::Int16, int16_t(7)));
    d.hasStatus = true;
    d.status = 0x40900000;
    d.sourceTimestamp = 0x0102030405060708;
    d.serverTimestamp = 0x1112131415161718;
    auto bytes = Bytes(d);
    EXPECT_EQ(bytes, Hex("0F 04 07 00 00 00 90 40 08 07 06 05 04 03 02 01 18 17 16 15 14 13 12 11"));
    EXPECT_EQ(FromBytes<DataValue>(bytes), d);
}

// Mask 3C adds 10 and 20 for the picoseconds. The order on the wire is not that of the bits: each
// 16-bit picosecond field sits right behind its own timestamp.
TEST(DataValueCodec, PicosecondsFollowTheirTimestamp) {
    DataValue d;
    d.sourceTimestamp = 1;
    d.sourcePicoseconds = 2;
    d.serverTimestamp = 3;
    d.serverPicoseconds = 4;
    auto bytes = Bytes(d);
    EXPECT_EQ(bytes, Hex("3C 01 00 00 00 00 00 00 00 02 00 03 00 00 00 00 00 00 00 04 00"));
    EXPECT_EQ(FromBytes<DataValue>(bytes), d);
}

// Mask 4D is 01 + 04 + 08 + 40. The locale (3) is written before the localized text (2) although
// its bit is the higher one, and the inner info comes last with a mask of its own, 20 for the
// inner status code.
TEST(DiagnosticInfoCodec, LocaleComesBeforeLocalizedTextAndInnerNests) {
    DiagnosticInfo d;
    d.symbolicId = 1;
    d.localizedText = 2;
    d.locale = 3;
    d.inner.push_back(DiagnosticInfo{});
    d.inner.front().hasInnerStatusCode = true;
    d.inner.front().innerStatusCode = 0x80000000;
    auto bytes = Bytes(d);
    EXPECT_EQ(bytes, Hex("4D 01 00 00 00 03 00 00 00 02 00 00 00 20 00 00 00 80"));
    EXPECT_EQ(FromBytes<DiagnosticInfo>(bytes), d);
}

// String() and Bytes() write an empty value as null, length -1, while StringValue() keeps it as
// length 0. Reading folds both into an empty value, so the difference exists on the wire alone.
TEST(StringCodec, NullAndEmpty) {
    BinaryWriter w;
    w.String("");
    w.StringValue("");
    w.NullString();
    w.Bytes(ByteString{});
    EXPECT_EQ(w.Data(), Hex("FF FF FF FF 00 00 00 00 FF FF FF FF FF FF FF FF"));
    BinaryReader r(w.Data());
    EXPECT_EQ(r.String(), "");
    EXPECT_EQ(r.String(), "");
    EXPECT_EQ(r.String(), "");
    EXPECT_TRUE(r.Bytes().empty());
}

TEST(ArrayCodec, StructuresArraysRoundTrip) {
    std::vector<QualifiedName> names = {{0, "a"}, {1, "b"}};
    BinaryWriter w;
    EncodeArray(w, names);
    BinaryReader r(w.Data());
    std::vector<QualifiedName> back;
    DecodeArray(r, back);
    EXPECT_EQ(back, names);
}

}  // namespace
