/*
 * Checks the functions that turn OPC UA numbers, endpoint texts and URLs into what a browser
 * shows, with plain values and no server.
 */
#include <gtest/gtest.h>

#include "client/UaClient.h"
#include "clientlib/BrowseTexts.h"

using namespace opcua;

namespace {

TEST(BrowseTexts, DataTypeNames) {
    EXPECT_EQ(BaseTypeName(1), "bool");
    EXPECT_EQ(BaseTypeName(11), "double");
    EXPECT_EQ(BaseTypeName(21), "localizedtext");
    EXPECT_EQ(BaseTypeName(22), "extensionobject");
    // 29 is the abstract Enumeration type, whose values travel as int32. Numbers without a name
    // give an empty text.
    EXPECT_EQ(BaseTypeName(29), "int32");
    EXPECT_EQ(BaseTypeName(0), "");
    EXPECT_EQ(BaseTypeName(862), "");
    EXPECT_EQ(DataTypeText("float", -1, {}), "float");
    EXPECT_EQ(DataTypeText("float", 2, {2, 3}), "float[2][3]");
    // An array whose dimensions aren't given shows the length 0; rank -1 is a scalar and gets no
    // brackets.
    EXPECT_EQ(DataTypeText("int32", 1, {}), "int32[0]");
}

TEST(BrowseTexts, AccessAndHistorizing) {
    EXPECT_EQ(AccessText(1), "ReadOnly");
    EXPECT_EQ(AccessText(3), "ReadWrite");
    EXPECT_EQ(AccessText(2), "WriteOnly");
    // Bit 1 is reading and bit 2 writing. With neither the text falls back to ReadOnly, and 5 = 4
    // + 1 shows that higher bits are ignored.
    EXPECT_EQ(AccessText(0), "ReadOnly");
    EXPECT_EQ(AccessText(5), "ReadOnly");
    EXPECT_EQ(HistorizingText(false), "HistoryNo");
}

TEST(BrowseTexts, EndpointTextAndUrls) {
    EndpointText e = ParseEndpointText(" opc.tcp://h:4840/ua - [None,None,Binary]");
    EXPECT_EQ(e.url, "opc.tcp://h:4840/ua");
    EXPECT_EQ(e.policy, "None");
    EXPECT_EQ(e.mode, "None");
    e = ParseEndpointText("opc.tcp://h:1 - [Basic256,Sign & Encrypt,Binary]");
    EXPECT_EQ(e.policy, "Basic256");
    EXPECT_EQ(e.mode, "Sign & Encrypt");
    e = ParseEndpointText("opc.tcp://h:1 - [Basic256Sha256,Sign,Binary]");
    EXPECT_EQ(e.policy, "Basic256Sha256");
    EXPECT_EQ(e.mode, "Sign");
    // Without the bracketed part policy and mode are both None.
    e = ParseEndpointText("opc.tcp://h:1");
    EXPECT_EQ(e.url, "opc.tcp://h:1");
    EXPECT_EQ(e.policy, "None");
    EXPECT_EQ(e.mode, "None");

    EndpointAddress a;
    ASSERT_TRUE(ParseEndpointUrl("opc.tcp://srv:55000/path", a));
    EXPECT_EQ(a.host, "srv");
    EXPECT_EQ(a.port, 55000);
    ASSERT_TRUE(ParseEndpointUrl("localhost", a));
    EXPECT_EQ(a.port, 4840);
    // No host, or a port that is 0, above 65535 or no number.
    for (const char* bad : {"", "opc.tcp://", "opc.tcp://:4840", "h:0", "h:70000", "h:x1"})
        EXPECT_FALSE(ParseEndpointUrl(bad, a)) << bad;
}

TEST(BrowseTexts, PoliciesModesAndMasks) {
    EXPECT_EQ(PolicyName("http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256"), "Basic256Sha256");
    EXPECT_EQ(ModeName(MessageSecurityMode::SignAndEncrypt), "Sign & Encrypt");
    std::vector<UserTokenPolicy> p(2);
    p[0].tokenType = UserTokenType::UserName;
    p[1].tokenType = UserTokenType::Certificate;
    // One bit for each token type: 1 << 1 for UserName plus 1 << 2 for Certificate is 6.
    EXPECT_EQ(TokenMask(p), 6);
}

}  // namespace
