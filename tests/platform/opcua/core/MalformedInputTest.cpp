// Every malformed input must end in a CodecError, never in a crash or a
// huge allocation.
#include <gtest/gtest.h>

#include "Bytes.h"
#include "core/BuiltinCodec.h"
#include "core/CodecError.h"

using namespace opcua;

namespace {

// One broken encoding of a Variant and the exact status its rejection must carry.
struct BadInput {
    const char* name;
    const char* hex;
    StatusCode expected;
};

class MalformedVariant : public ::testing::TestWithParam<BadInput> {};

// An exception of another type is not caught here and fails the test through the framework, so
// both the type and the code of the error are pinned.
TEST_P(MalformedVariant, IsRejectedWithItsStatus) {
    auto bytes = Hex(GetParam().hex);
    BinaryReader r(bytes);
    try {
        Variant v;
        Decode(r, v);
        FAIL() << "decoded";
    } catch (const CodecError& e) {
        EXPECT_EQ(e.Code(), GetParam().expected) << e.what();
    }
}

// The codes separate two checks on lengths. A count of 0x7FFFFFFF breaks a fixed limit, while
// 0x000FFFFF passes it and fails because just four bytes follow. NegativeDimension uses -1 and 0,
// whose product 0 agrees with the element count 0, so the sign has to be checked by itself. Flag
// 0x40 without 0x80 is a scalar with dimensions, and 0x80 on a NodeId belongs to the expanded
// form.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedVariant,
    ::testing::Values(
        BadInput{"Empty", "", status::BadDecodingError},
        BadInput{"UnknownType", "1A 00", status::BadDecodingError},
        BadInput{"TruncatedInt32", "06 01 02", status::BadDecodingError},
        BadInput{"ArrayLongerThanMessage", "86 FF FF 0F 00 01 00 00 00", status::BadDecodingError},
        BadInput{"ArrayOverLimit", "86 FF FF FF 7F", status::BadEncodingLimitsExceeded},
        BadInput{"StringLengthLies", "0C 10 00 00 00 41", status::BadDecodingError},
        BadInput{"StringOverLimit", "0C FF FF FF 7F", status::BadEncodingLimitsExceeded},
        BadInput{"ScalarWithDimensions", "46 01 00 00 00", status::BadDecodingError},
        BadInput{"DimensionsDoNotMatch", "C3 02 00 00 00 01 02 01 00 00 00 03 00 00 00", status::BadDecodingError},
        BadInput{"NegativeDimension", "C3 00 00 00 00 02 00 00 00 FF FF FF FF 00 00 00 00", status::BadDecodingError},
        BadInput{"NullWithFlags", "80 00 00 00 00", status::BadDecodingError},
        BadInput{"BadNodeIdEncoding", "11 07 00", status::BadDecodingError},
        BadInput{"NodeIdWithExpandedFlags", "11 80 00", status::BadDecodingError},
        BadInput{"BadLocalizedTextMask", "15 04", status::BadDecodingError},
        BadInput{"BadExtensionEncoding", "16 00 00 03", status::BadDecodingError},
        BadInput{"BadDataValueMask", "17 40", status::BadDecodingError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MalformedVariant, DeepNestingStopsAtTheDepthLimit) {
    // Variant of type DataValue holding a DataValue with a Variant ... 200 levels.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 200; ++i) {
        bytes.push_back(0x17);  // Variant: DataValue
        bytes.push_back(0x01);  // DataValue: value follows
    }
    // A null Variant closes the innermost level, so the input is complete and its depth is the
    // sole reason to refuse it.
    bytes.push_back(0x00);
    BinaryReader r(bytes);
    Variant v;
    try {
        Decode(r, v);
        FAIL() << "decoded";
    } catch (const CodecError& e) {
        EXPECT_EQ(e.Code(), status::BadEncodingLimitsExceeded);
    }
}

// Two DataValue levels wrap the Int32 5, which shows that the depth limit leaves ordinary nesting
// alone. Each As<Boxed<DataValue>>() below steps one level inwards.
TEST(MalformedVariant, NestingWithinTheLimitDecodes) {
    std::vector<uint8_t> bytes = {0x17, 0x01, 0x17, 0x01, 0x06, 0x05, 0x00, 0x00, 0x00};
    BinaryReader r(bytes);
    Variant v;
    Decode(r, v);
    const auto& inner = v.As<Boxed<DataValue>>()->value.As<Boxed<DataValue>>()->value;
    EXPECT_EQ(inner.As<int32_t>(), 5);
}

// Each 0x40 is a mask that announces nothing but another inner info, so every byte would cost one
// more level of recursion.
TEST(MalformedDiagnosticInfo, SelfNestingIsBounded) {
    std::vector<uint8_t> bytes(1000, 0x40);
    BinaryReader r(bytes);
    DiagnosticInfo d;
    EXPECT_THROW(Decode(r, d), CodecError);
}

// The count claims 1048575 names, but the bytes after it hold one, {1, "A"}. The count has to be
// held against the bytes left before it is used to size the vector.
TEST(MalformedArray, StructureArrayCountBoundedByTheBytesLeft) {
    auto bytes = Hex("FF FF 0F 00 01 00 01 00 00 00 41");
    BinaryReader r(bytes);
    std::vector<QualifiedName> names;
    EXPECT_THROW(DecodeArray(r, names), CodecError);
}

}  // namespace
