#include "serving/da/ServerIdentity.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "com/Guid.h"

namespace qrv::serving {
namespace {

constexpr const char* OtherClassId = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

TEST(ServerIdentityTest, BuiltInIdentities) {
    const TServerIdentity identity;
    EXPECT_EQ(identity.DAServer().ProgId, "Kavro.PlurexSDKTandilServer.DA");
    EXPECT_EQ(identity.DAServer().Description, "Kavro Plurex SDK Tandil Server DA");
    EXPECT_EQ(identity.HDAServer().ProgId, "Kavro.PlurexSDKTandilServer.HDA");
    EXPECT_EQ(identity.HDAServer().Description, "Kavro Plurex SDK Tandil Server HDA");
    EXPECT_NE(identity.DAServer().ClassId, com::GUID_NULL);
    EXPECT_NE(identity.HDAServer().ClassId, com::GUID_NULL);
    EXPECT_NE(identity.DAServer().ClassId, identity.HDAServer().ClassId);
    EXPECT_EQ(identity.GetServiceName(), "Kavro.PlurexSDK.Server.Service");
    EXPECT_EQ(identity.GetServiceDisplayName(), "Kavro.PlurexSDK.Server.Service");
}

TEST(ServerIdentityTest, ClassIdMustBeAGuidInBraces) {
    const char* const refused[] = {
        "",
        "NONE",
        "none",
        "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9",     // no braces
        "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f}",    // one digit short
        "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8fg}",   // no hexadecimal digit
        "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9} ",  // trailing blank
    };
    for (const char* text : refused) {
        TServerIdentity identity;
        EXPECT_THROW(identity.SetDAServerIdentity(text, "P", "D"), std::invalid_argument) << text;
        EXPECT_THROW(identity.SetHDAServerIdentity(text, "P", "D"), std::invalid_argument) << text;
    }
}

TEST(ServerIdentityTest, InvalidClassIdChangesNothing) {
    TServerIdentity identity;
    const TComServerIdentity da = identity.DAServer();
    const TComServerIdentity hda = identity.HDAServer();
    EXPECT_THROW(identity.SetDAServerIdentity("none", "P", "D"), std::invalid_argument);
    EXPECT_THROW(identity.SetHDAServerIdentity("{x}", "P", "D"), std::invalid_argument);
    EXPECT_EQ(identity.DAServer().ClassId, da.ClassId);
    EXPECT_EQ(identity.DAServer().ProgId, da.ProgId);
    EXPECT_EQ(identity.HDAServer().ClassId, hda.ClassId);
    EXPECT_EQ(identity.HDAServer().Description, hda.Description);
}

// Repeats a text of one character `count` times.
std::string Repeat(const std::string& character, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += character;
    return text;
}

TEST(ServerIdentityTest, DANamesAndServiceNamesKeep255Characters) {
    TServerIdentity identity;
    // Cyrillic letters take two bytes each and still count as one character.
    identity.SetDAServerIdentity(OtherClassId, Repeat("П", 256), Repeat("d", 255));
    EXPECT_EQ(com::GuidToLowerText(identity.DAServer().ClassId), "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");
    EXPECT_EQ(identity.DAServer().ProgId, Repeat("П", 255));
    EXPECT_EQ(identity.DAServer().Description, Repeat("d", 255));

    identity.SetServiceNames(Repeat("s", 300), Repeat("Я", 254));
    EXPECT_EQ(identity.GetServiceName(), Repeat("s", 255));
    EXPECT_EQ(identity.GetServiceDisplayName(), Repeat("Я", 254));
}

TEST(ServerIdentityTest, HDANamesHaveNoLimit) {
    TServerIdentity identity;
    identity.SetHDAServerIdentity(OtherClassId, Repeat("p", 400), Repeat("Д", 300));
    EXPECT_EQ(com::GuidToRegistryText(identity.HDAServer().ClassId), OtherClassId);
    EXPECT_EQ(identity.HDAServer().ProgId, Repeat("p", 400));
    EXPECT_EQ(identity.HDAServer().Description, Repeat("Д", 300));
    EXPECT_EQ(identity.DAServer().ProgId, "Kavro.PlurexSDKTandilServer.DA");
}

}  // namespace
}  // namespace qrv::serving
