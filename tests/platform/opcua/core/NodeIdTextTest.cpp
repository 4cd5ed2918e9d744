/*
 * Checks the text form of node ids and the Base64 coding that opaque ids are written in. Valid
 * texts go through Parse and back through ToString, which must give the same text or the canonical
 * one listed beside it. Invalid texts must be refused without touching the output id.
 */
#include <gtest/gtest.h>

#include "core/Base64.h"
#include "core/Types.h"

using namespace opcua;

namespace {

struct TextCase {
    const char* text;
    const char* canonical;  // nullptr: same as text
};

class NodeIdTextForms : public ::testing::TestWithParam<TextCase> {};

TEST_P(NodeIdTextForms, ParseAndPrintAgree) {
    NodeId id;
    ASSERT_TRUE(NodeId::Parse(GetParam().text, id)) << GetParam().text;
    EXPECT_EQ(id.ToString(), GetParam().canonical ? GetParam().canonical : GetParam().text);
}

// Namespace 0 is dropped on printing, so "ns=0;i=2259" comes back as "i=2259". A semicolon inside
// a string identifier belongs to it, and "3q0=" is the bytes DE AD.
INSTANTIATE_TEST_SUITE_P(Forms, NodeIdTextForms,
                         ::testing::Values(TextCase{"i=84", nullptr}, TextCase{"ns=1;i=2", nullptr},
                                           TextCase{"ns=0;i=2259", "i=2259"},
                                           TextCase{"ns=1;s=Node1.Dev1.T1", nullptr},
                                           TextCase{"ns=1;s=a;b=c", nullptr},
                                           TextCase{"s=plain", nullptr},
                                           TextCase{"ns=2;g=72962B91-FA75-4AE6-8D28-B404DC7DAF63", nullptr},
                                           TextCase{"ns=3;b=3q0=", nullptr}));

TEST(NodeIdText, StringIdentifierKeepsEverythingAfterThePrefix) {
    NodeId id;
    ASSERT_TRUE(NodeId::Parse("ns=1;s=Узел.Тег", id));
    EXPECT_EQ(id.ns, 1);
    EXPECT_EQ(id.kind, NodeId::Kind::String);
    EXPECT_EQ(id.text, "Узел.Тег");
}

// Two cases sit just beyond a type's range: 4294967296 is 2^32, and 70000 exceeds a 16-bit
// namespace.
TEST(NodeIdText, RejectsMalformedTexts) {
    for (const char* bad : {"", "i=", "i=x", "i=-1", "i=4294967296", "ns=1", "ns=x;i=1", "ns=70000;i=1", "x=1",
                            "84", "g=1234", "b=abc", "ns=1;i=2;"}) {
        // A recognisable starting value reveals a parser that fills in the namespace before it
        // finds the identifier bad.
        NodeId id(7, 7);
        EXPECT_FALSE(NodeId::Parse(bad, id)) << bad;
        EXPECT_EQ(id, NodeId(7, 7)) << "left unchanged on failure: " << bad;
    }
}

TEST(Base64, RoundTripsAndRejectsBadPadding) {
    ByteString data = {0x00, 0xFF, 0x10, 0x20};
    EXPECT_EQ(Base64Encode(data), "AP8QIA==");
    EXPECT_EQ(Base64Decode("AP8QIA=="), data);
    EXPECT_FALSE(Base64Decode("AP8QIA="));
    // Padding may stand only at the end.
    EXPECT_FALSE(Base64Decode("AP=QIA=="));
    EXPECT_FALSE(Base64Decode("AP8Q!A=="));
}

}  // namespace
