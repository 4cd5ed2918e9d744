// Every MMS PDU the client sends or receives encodes and decodes back to
// itself; a few are checked byte for byte; malformed PDUs are refused.
#include <gtest/gtest.h>

#include "iec61850/mms/MmsPdu.h"

namespace {

using namespace iec61850::mms;

ObjectName Item(const std::string& domain, const std::string& item) { return {ObjectScope::Domain, domain, item}; }

// Sets the kind and leaves the other members at their defaults; the caller then fills the one
// member that goes with that kind.
Data Leaf(DataKind kind) {
    Data d;
    d.kind = kind;
    return d;
}

Data Text(DataKind kind, const std::string& text) {
    Data d = Leaf(kind);
    d.text = text;
    return d;
}

Data Octets(DataKind kind, Bytes octets) {
    Data d = Leaf(kind);
    d.octets = std::move(octets);
    return d;
}

// A value of every kind of Data, nested.
Data EveryKind() {
    Data boolean = Leaf(DataKind::Boolean);
    boolean.boolean = true;
    Data bits = Leaf(DataKind::BitString);
    // 13 bits need two octets, so the last 3 bits of the second octet are padding. The bit count
    // has to travel with the octets, or the value would come back as 16 bits.
    bits.bits = {{0xC0, 0x00}, 13};
    Data integer = Leaf(DataKind::Integer);
    // A negative value that does not fit 16 bits: it takes three content octets, and the decoder
    // must extend the sign from the first of them.
    integer.integer = -70000;
    Data unsignedValue = Leaf(DataKind::Unsigned);
    // Above the largest signed 32-bit value (2147483647). Its top bit is set in four octets, so
    // BER puts a zero octet in front, five in all, to keep it from reading as negative.
    unsignedValue.unsignedValue = 4000000000u;
    Data bcd = Leaf(DataKind::Bcd);
    // Bcd has no member of its own here; it shares integer with the Integer kind, so the kind
    // alone tells the two apart.
    bcd.integer = 1234;
    Data booleans = Leaf(DataKind::BooleanArray);
    booleans.bits = {{0xA0}, 3};
    Data array = Leaf(DataKind::Array);
    array.elements = {integer, integer};
    Data structure = Leaf(DataKind::Structure);
    // The floating point value is five octets: the exponent width 8, then the four octets of a
    // single-precision 1.5. The MmsString is UTF-8 outside ASCII, three letters in six bytes, so a
    // codec that counts letters or drops the high bit would fail here.
    structure.elements = {boolean,
                          bits,
                          integer,
                          unsignedValue,
                          Octets(DataKind::FloatingPoint, {0x08, 0x3F, 0xC0, 0x00, 0x00}),
                          Octets(DataKind::OctetString, {1, 2, 3}),
                          Text(DataKind::VisibleString, "on"),
                          Text(DataKind::GeneralizedTime, "20240101120000.000Z"),
                          Octets(DataKind::BinaryTime, {0, 0, 0, 1, 0, 2}),
                          bcd,
                          booleans,
                          Text(DataKind::ObjectId, "1.0.9506"),
                          Text(DataKind::MmsString, "\xd0\x92\xd0\xba\xd0\xbb"),
                          Octets(DataKind::UtcTime, {0x65, 0, 0, 0, 0x80, 0, 0, 0x0A}),
                          array};
    return structure;
}

// The size is signed and may be negative, as in the -13 given for "q" below; the sign must survive
// the round trip. A name of nullopt means a component without a name, which is different from an
// empty one.
TypeDescription Simple(DataKind kind, int64_t size = 0, std::optional<std::string> name = std::nullopt) {
    TypeDescription t;
    t.kind = kind;
    t.size = size;
    t.componentName = std::move(name);
    return t;
}

TypeDescription PosType() {
    TypeDescription pos = Simple(DataKind::Structure);
    pos.components = {Simple(DataKind::VisibleString, 32, "stVal"), Simple(DataKind::BitString, -13, "q"),
                      Simple(DataKind::UtcTime, 0, "t")};
    // An array keeps its element type as the single entry of components and its length in
    // elementCount; the float inside it carries both a total width of 32 and an exponent width of
    // 8.
    TypeDescription array = Simple(DataKind::Array, 0, "samples");
    array.elementCount = 4;
    array.packed = true;
    TypeDescription f = Simple(DataKind::FloatingPoint, 32);
    f.exponentWidth = 8;
    array.components = {f};
    TypeDescription time = Simple(DataKind::BinaryTime, 0, "tm");
    time.withDate = true;
    // A type given by reference: typeName is set and kind is left at its default, because the name
    // stands in place of a description.
    TypeDescription named;
    named.typeName = Item("LD0", "T1");
    named.componentName = "typed";
    // The order of components is part of the type, so these go to the end, after "t". The closing
    // Boolean has no name on purpose of coverage: a structure must also round-trip with an unnamed
    // component.
    pos.components.insert(pos.components.end(), {array, time, Simple(DataKind::ObjectId, 0, "id"), named,
                                                 Simple(DataKind::GeneralizedTime, 0, "g"), Simple(DataKind::Boolean)});
    return pos;
}

// The index at the end keeps the names distinct, so a lost or swapped entry shows in the
// comparison. With n = 400 and length = 40 they are 41 to 43 characters long, about 17,900 octets
// with their tags and lengths, which forces BER lengths of two octets after the length prefix.
std::vector<std::string> Names(int n, int length) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(std::string(size_t(length), 'A') + std::to_string(i));
    return names;
}

TEST(MmsCodec, EveryPduRoundTrips) {
    // 65000 has its top bit set in two octets, so it is encoded in three. The first and fourth
    // values are optional, and the second case of the table leaves both out.
    const InitiateParameters initiate{65000, 5, 5, 10, 1, {{0xF1, 0x00}, 11}, {{0x4A, 0x08}, 16}};
    // Optional parts appear both present and absent, and moreFollows appears both true and false,
    // so that a default mixed up between encoder and decoder shows as a difference. The read
    // response pairs a good result holding data with a failed one that holds just the error code
    // 10. The invoke ID 4000000000 checks that IDs are handled as unsigned 32-bit numbers.
    const struct {
        const char* name;
        MmsPdu pdu;
    } cases[] = {
        {"initiate request", InitiateRequestPdu{initiate}},
        {"initiate request, optional parts left out",
         InitiateRequestPdu{{std::nullopt, 1, 1, std::nullopt, 1, {{0xF1, 0x00}, 11}, {{0x40}, 8}}}},
        {"initiate response", InitiateResponsePdu{initiate}},
        {"initiate error", InitiateErrorPdu{{8, 1}}},
        {"conclude request", ConcludeRequestPdu{}},
        {"conclude response", ConcludeResponsePdu{}},
        {"domain names", ConfirmedRequestPdu{1, GetNameListRequest{kDomain, ObjectScope::Vmd, "", std::nullopt}}},
        {"variables of a domain, continued",
         ConfirmedRequestPdu{2, GetNameListRequest{kNamedVariable, ObjectScope::Domain, "LD0", "XCBR1$ST$Pos"}}},
        {"names of an association", ConfirmedRequestPdu{3, GetNameListRequest{kNamedVariableList,
                                                                              ObjectScope::AssociationSpecific, "", std::nullopt}}},
        {"names, more follow", ConfirmedResponsePdu{2, GetNameListResponse{{"LLN0", "LLN0$ST"}, true}}},
        {"names, the last part", ConfirmedResponsePdu{2, GetNameListResponse{{}, false}}},
        {"names in a long PDU", ConfirmedResponsePdu{4000000000u, GetNameListResponse{Names(400, 40), false}}},
        {"read", ConfirmedRequestPdu{5, ReadRequest{false, {Item("LD0", "XCBR1$ST$Pos$stVal")}}}},
        {"read of two, with the variables in the result",
         ConfirmedRequestPdu{5, ReadRequest{true, {Item("LD0", "A"), {ObjectScope::Vmd, "", "V"}}}}},
        {"read response", ConfirmedResponsePdu{5, ReadResponse{{{std::nullopt, EveryKind()}, {10, {}}}}}},
        {"variable attributes", ConfirmedRequestPdu{6, GetVariableAccessAttributesRequest{Item("LD0", "XCBR1$ST$Pos")}}},
        {"variable attributes response", ConfirmedResponsePdu{6, GetVariableAccessAttributesResponse{true, PosType()}}},
        {"data set", ConfirmedRequestPdu{7, GetNamedVariableListAttributesRequest{Item("LD0", "LLN0$Events")}}},
        {"data set members",
         ConfirmedResponsePdu{7, GetNamedVariableListAttributesResponse{
                                     false, {Item("LD0", "LLN0$ST$Mod$stVal"), Item("LD1", "XCBR1$ST$Pos")}}}},
        {"service error", ConfirmedErrorPdu{8, {error_class::kAccess, 2}}},
        {"reject", RejectPdu{9, reject::kConfirmedRequest, reject::kUnrecognisedService}},
        {"reject without invoke ID", RejectPdu{std::nullopt, 5, 1}},
        {"unconfirmed", UnconfirmedPdu{{0xA0, 0x00}}},
    };
    for (const auto& c : cases) {
        const Bytes encoded = EncodeMmsPdu(c.pdu);
        const auto decoded = DecodeMmsPdu(encoded);
        // Fatal, since the next line dereferences the result; a PDU that does not decode ends the
        // test, while one that decodes to something else lets the remaining cases run.
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(*decoded, c.pdu) << c.name;
    }
}

// A round trip cannot notice an encoder and decoder that share the same mistake, so these requests
// are held against fixed bytes.
TEST(MmsCodec, RequestsHaveTheirStandardBytes) {
    // The outer length 0x0E is 14: three octets of invoke ID, then A1 09 with nine octets of
    // service. Inside are the object class (80 01 09) and the scope, an empty element 80 00 for
    // the whole VMD.
    EXPECT_EQ(EncodeMmsPdu(ConfirmedRequestPdu{1, GetNameListRequest{kDomain, ObjectScope::Vmd, "", std::nullopt}}),
              (Bytes{0xA0, 0x0E, 0x02, 0x01, 0x01, 0xA1, 0x09, 0xA0, 0x03, 0x80, 0x01, 0x09, 0xA1, 0x02, 0x80, 0x00}));
    // The false flag of the read request leaves no bytes at all, because a value equal to its
    // default is omitted; after A4 10 the variable list A1 0E follows at once. The domain and item
    // names are the two 1A strings at the innermost level.
    EXPECT_EQ(EncodeMmsPdu(ConfirmedRequestPdu{2, ReadRequest{false, {Item("L", "X")}}}),
              (Bytes{0xA0, 0x15, 0x02, 0x01, 0x02, 0xA4, 0x10, 0xA1, 0x0E, 0xA0, 0x0C, 0x30, 0x0A, 0xA0, 0x08,
                     0xA1, 0x06, 0x1A, 0x01, 'L', 0x1A, 0x01, 'X'}));
    EXPECT_EQ(EncodeMmsPdu(ConcludeRequestPdu{}), (Bytes{0x8B, 0x00}));
}

TEST(MmsCodec, MoreFollowsIsTrueWhenLeftOut) {
    // listOfIdentifier with "A", no moreFollows.
    const Bytes response{0xA1, 0x0A, 0x02, 0x01, 0x03, 0xA1, 0x05, 0xA0, 0x03, 0x1A, 0x01, 'A'};
    const auto decoded = DecodeMmsPdu(response);
    ASSERT_TRUE(decoded);
    // std::get throws if the PDU is of another kind, which gtest reports as a failure of this
    // test.
    const auto& names = std::get<GetNameListResponse>(std::get<ConfirmedResponsePdu>(*decoded).service);
    EXPECT_EQ(names.identifiers, std::vector<std::string>{"A"});
    EXPECT_TRUE(names.moreFollows);
}

// Structures nested `levels` deep around a boolean, as Data and as a type.
Data NestedData(int levels) {
    Data deep = Leaf(DataKind::Boolean);
    // Built from the inside out: each round wraps what exists so far in one more structure, so
    // levels = 0 gives the bare boolean and levels = 64 puts the boolean at depth 64.
    for (int i = 0; i < levels; ++i) {
        Data outer = Leaf(DataKind::Structure);
        outer.elements = {deep};
        deep = outer;
    }
    return deep;
}

TypeDescription NestedType(int levels) {
    TypeDescription deep;
    deep.kind = DataKind::Boolean;
    for (int i = 0; i < levels; ++i) {
        TypeDescription outer;
        outer.kind = DataKind::Structure;
        // The name goes on the inner type before it is copied into outer; set afterwards it would
        // miss the copy. The outermost type therefore stays unnamed.
        deep.componentName = "c";
        outer.components = {deep};
        deep = outer;
    }
    return deep;
}

// Data and types 64 structures deep decode whole; at 70 the PDU still
// decodes, and the structure at depth 64 comes marked, without its
// elements, so the association goes on.
TEST(MmsCodec, DataAndTypesDeeperThanTheLimitAreCutNotRefused) {
    // 64 is the deepest nesting that must come back whole, 70 is clearly past it. Data and type
    // descriptions are checked together, as both must obey the same limit.
    for (const int levels : {64, 70}) {
        const auto read = DecodeMmsPdu(EncodeMmsPdu(ConfirmedResponsePdu{1, ReadResponse{{{std::nullopt, NestedData(levels)}}}}));
        ASSERT_TRUE(read) << levels;
        // Points into read, and description below into type, so both decoded PDUs have to stay
        // alive and unchanged during the walk.
        const Data* data = &std::get<ReadResponse>(std::get<ConfirmedResponsePdu>(*read).service).results.at(0).data;
        const auto type = DecodeMmsPdu(EncodeMmsPdu(
            ConfirmedResponsePdu{2, GetVariableAccessAttributesResponse{false, NestedType(levels)}}));
        ASSERT_TRUE(type) << levels;
        const TypeDescription* description =
            &std::get<GetVariableAccessAttributesResponse>(std::get<ConfirmedResponsePdu>(*type).service).type;
        // Goes down through depths 0 to 63, where both runs must look the same: unmarked and with
        // one child. The size checks are fatal because indexing an empty vector would follow.
        for (int depth = 0; depth < 64; ++depth) {
            ASSERT_FALSE(data->beyondNesting || description->beyondNesting) << depth;
            ASSERT_EQ(data->elements.size(), 1u) << depth;
            ASSERT_EQ(description->components.size(), 1u) << depth;
            data = &data->elements[0];
            description = &description->components[0];
        }
        // Both pointers now stand at depth 64. With 64 levels that is the boolean itself; with 70
        // it is a structure that had five more structures and the boolean below it, so it is
        // marked and empty but still keeps its kind.
        EXPECT_EQ(data->beyondNesting, levels > 64);
        EXPECT_EQ(description->beyondNesting, levels > 64);
        EXPECT_EQ(data->kind, levels > 64 ? DataKind::Structure : DataKind::Boolean);
        EXPECT_TRUE(data->elements.empty());
        EXPECT_TRUE(description->components.empty());
    }
}

TEST(MmsCodec, MalformedPdusAreRefused) {
    // The inner samples carry correct outer lengths, so that the decoder gets past the envelope to
    // the part named. In "primitive structure", for example, tag 0x82 lacks the constructed bit of
    // 0xA2; in "length beyond the PDU", A1 claims five octets where two remain.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"trailing bytes", {0x8B, 0x00, 0x00}},
        {"conclude with content", {0x8B, 0x01, 0x00}},
        {"unknown PDU", {0xBF, 0x20, 0x00}},
        {"no invoke ID", {0xA1, 0x03, 0xA1, 0x01, 0x00}},
        {"negative invoke ID", {0xA1, 0x08, 0x02, 0x01, 0xFF, 0xA1, 0x03, 0xA0, 0x01, 0x00}},
        {"unknown service", {0xA1, 0x05, 0x02, 0x01, 0x01, 0xA9, 0x00}},
        {"identifier of the wrong type", {0xA1, 0x0A, 0x02, 0x01, 0x03, 0xA1, 0x05, 0xA0, 0x03, 0x04, 0x01, 'A'}},
        {"float of three octets", {0xA1, 0x0C, 0x02, 0x01, 0x01, 0xA4, 0x07, 0xA1, 0x05, 0x87, 0x03, 0x08, 0, 0}},
        {"boolean of two octets", {0xA1, 0x0B, 0x02, 0x01, 0x01, 0xA4, 0x06, 0xA1, 0x04, 0x83, 0x02, 0, 0}},
        {"Data tag 8", {0xA1, 0x0A, 0x02, 0x01, 0x01, 0xA4, 0x05, 0xA1, 0x03, 0x88, 0x01, 0}},
        {"primitive structure", {0xA1, 0x09, 0x02, 0x01, 0x01, 0xA4, 0x04, 0xA1, 0x02, 0x82, 0x00}},
        {"error class out of range", {0xA2, 0x0A, 0x80, 0x01, 0x01, 0xA2, 0x05, 0xA0, 0x03, 0x8F, 0x01, 0x01}},
        {"length beyond the PDU", {0xA1, 0x09, 0x02, 0x01, 0x01, 0xA4, 0x04, 0xA1, 0x05, 0x83, 0x01}},
    };
    for (const auto& c : cases) EXPECT_FALSE(DecodeMmsPdu(c.bytes)) << c.name;
}

}  // namespace
