// The identity file: groups by line, each applied only when complete, not
// empty and not starting with "NONE"; the first failure ends the reading.
#include "app/start/IdentityFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/Guid.h"
#include "support/TempFolder.h"

namespace qrv::app {
namespace {

constexpr const char* DaClassId = "{11111111-2222-3333-4444-555555555555}";
constexpr const char* HdaClassId = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";

std::string Joined(const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}

class IdentityFileTest : public ::testing::Test {
protected:
    std::optional<std::string> Read(const std::string& bytes) {
        WriteWholeFile(path, bytes);
        return ReadIdentityFile(path, identity);
    }
    bool DaChanged() const { return identity.DAServer().ProgId != builtIn.DAServer().ProgId; }
    bool HdaChanged() const { return identity.HDAServer().ProgId != builtIn.HDAServer().ProgId; }
    bool ServiceChanged() const { return identity.GetServiceName() != builtIn.GetServiceName(); }

    TTempFolder folder;
    const std::string path = folder / "REG.REG";
    const serving::TServerIdentity builtIn;
    serving::TServerIdentity identity;
};

TEST_F(IdentityFileTest, TenLinesApplyEveryGroupAndNameTheMutex) {
    const auto mutex = Read(Joined({DaClassId, "My.DA", "My DA", HdaClassId, "My.HDA", "My HDA", "ignored",
                                    "MyService", "My Service", "OtherMutex"}));
    EXPECT_EQ(mutex, "OtherMutex");
    EXPECT_EQ(com::GuidToRegistryText(identity.DAServer().ClassId), DaClassId);
    EXPECT_EQ(identity.DAServer().ProgId, "My.DA");
    EXPECT_EQ(identity.DAServer().Description, "My DA");
    EXPECT_EQ(com::GuidToRegistryText(identity.HDAServer().ClassId), HdaClassId);
    EXPECT_EQ(identity.HDAServer().Description, "My HDA");
    EXPECT_EQ(identity.GetServiceName(), "MyService");
    EXPECT_EQ(identity.GetServiceDisplayName(), "My Service");
}

TEST_F(IdentityFileTest, EightLinesApplyDaAndHdaAndNoServiceNames) {
    EXPECT_FALSE(Read(Joined({DaClassId, "My.DA", "My DA", HdaClassId, "My.HDA", "My HDA", "", "MyService"})));
    EXPECT_TRUE(DaChanged());
    EXPECT_TRUE(HdaChanged());
    EXPECT_FALSE(ServiceChanged());
}

TEST_F(IdentityFileTest, NoneKeepsItsGroupAndLowerCaseNoneEndsTheReading) {
    Read(Joined({"NONE", "My.DA", "My DA", HdaClassId, "My.HDA", "My HDA"}));
    EXPECT_FALSE(DaChanged());
    EXPECT_TRUE(HdaChanged());

    identity = builtIn;
    EXPECT_FALSE(Read(Joined({"none", "My.DA", "My DA", HdaClassId, "My.HDA", "My HDA", "", "S", "D", "M"})));
    EXPECT_FALSE(DaChanged());
    EXPECT_FALSE(HdaChanged());
    EXPECT_FALSE(ServiceChanged());
}

TEST_F(IdentityFileTest, AnInvalidHdaClassIdKeepsTheDaGroupApplied) {
    EXPECT_FALSE(Read(Joined({DaClassId, "My.DA", "My DA", "{bad}", "My.HDA", "My HDA", "", "S", "D", "M"})));
    EXPECT_TRUE(DaChanged());
    EXPECT_FALSE(HdaChanged());
    EXPECT_FALSE(ServiceChanged());
}

TEST_F(IdentityFileTest, EmptyLinesAndNoneMarkGroupsLeftAlone) {
    // An empty description keeps DA; a service group starting with NONE
    // keeps the names; the mutex still counts.
    const auto mutex = Read(Joined({DaClassId, "My.DA", "", HdaClassId, "My.HDA", "My HDA", "", "NONE",
                                    "Display", "OtherMutex"}));
    EXPECT_FALSE(DaChanged());
    EXPECT_TRUE(HdaChanged());
    EXPECT_FALSE(ServiceChanged());
    EXPECT_EQ(mutex, "OtherMutex");
    // "NONE" on line 10 names no mutex.
    EXPECT_FALSE(Read(Joined({"NONE", "", "", "NONE", "", "", "", "NONE", "", "NONE"})));
}

TEST_F(IdentityFileTest, TextIsWindows1251OrUtf8ByItsMark) {
    // "Служба" in Windows-1251 and, behind a byte-order mark, in UTF-8.
    const std::string cp1251 = "\xD1\xEB\xF3\xE6\xE1\xE0";
    Read(Joined({"NONE", "", "", "NONE", "", "", "", cp1251, cp1251}, "\n"));
    EXPECT_EQ(identity.GetServiceName(), "Служба");
    Read("\xEF\xBB\xBF" + Joined({"NONE", "", "", "NONE", "", "", "", "Сервис", "Сервис"}));
    EXPECT_EQ(identity.GetServiceName(), "Сервис");
}

TEST_F(IdentityFileTest, AMissingFileChangesNothing) {
    EXPECT_FALSE(ReadIdentityFile(folder / "missing", identity));
    EXPECT_FALSE(DaChanged());
    EXPECT_FALSE(HdaChanged());
}

}  // namespace
}  // namespace qrv::app
