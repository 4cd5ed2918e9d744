/*
 * Registers a server class, reads the written keys back and removes them again, and checks that
 * bad arguments or an unwritable store give 0. Each test creates its program data folder before it
 * touches the key store, and the second one blocks the store through that folder. Keys are read
 * straight from the classes root, so the checks do not depend on the library's own view of the
 * registration.
 */
#include <gtest/gtest.h>

#include "KavroHDAsvr.h"
#include "com/Categories.h"
#include "support/ProgramDataFolder.h"
#include "win/Registry.h"

using namespace com;

namespace {

constexpr CLSID kClass{0x00000ABC, 0x7A68, 0x4839, {0xB0, 0x32, 0xA8, 0x90, 0x27, 0xE1, 0x3B, 0x32}};
// The text form of kClass in lower case; the two must change together, because key names are built
// from this one.
constexpr const char* kId = "{00000abc-7a68-4839-b032-a89027e13b32}";

// An absent value becomes a marker text, so a comparison with it fails readably.
std::string Value(const std::string& key, const std::string& name = "") {
    return win::TKeyStore::ClassesRoot().GetValue(key, name).value_or("<none>");
}

}  // namespace

TEST(Registration, TheServerClassIsWrittenAndRemovedWhole) {
    TProgramDataFolder data;
    // 9 + 500 + 4 = 513 characters, well beyond the 260 of MAX_PATH, so a fixed path buffer would
    // show as a shortened value.
    const std::string path = "/opt/qrv/" + std::string(500, 'p') + "/qrv";
    ASSERT_EQ(HDAUpdateRegistry(kClass, "Maker.Server.HDA", "Maker HDA Server", path.c_str()), 1);
    EXPECT_EQ(Value("Maker.Server.HDA"), "Maker HDA Server");
    EXPECT_EQ(Value("Maker.Server.HDA\\CLSID"), kId);
    EXPECT_TRUE(win::TKeyStore::ClassesRoot().KeyExists("Maker.Server.HDA\\OPC"));
    EXPECT_EQ(Value(std::string("AppID\\") + kId), "Maker.Server.HDA");
    const std::string classKey = std::string("CLSID\\") + kId;
    EXPECT_EQ(Value(classKey), "Maker.Server.HDA");
    EXPECT_EQ(Value(classKey, "AppID"), kId);
    EXPECT_EQ(Value(classKey + "\\LocalServer32"), path) << "the path is stored whole";
    EXPECT_EQ(Value(classKey + "\\ProgID"), "Maker.Server.HDA");
    EXPECT_EQ(Value("Component Categories\\{7DE5B060-E089-11D2-A5E6-000086339399}", "409"),
              "OPC Historical Data Access Servers Version 1.0");
    EXPECT_TRUE(ClassImplementsCategory(kClass, CATID_OPCHDAServer10));

    EXPECT_EQ(UnregisterHDAServer1(&kClass, "Maker.Server.HDA"), 1);
    auto store = win::TKeyStore::ClassesRoot();
    EXPECT_FALSE(store.KeyExists("Maker.Server.HDA"));
    EXPECT_FALSE(store.KeyExists(classKey));
    EXPECT_FALSE(store.KeyExists(std::string("AppID\\") + kId));
    EXPECT_FALSE(ClassImplementsCategory(kClass, CATID_OPCHDAServer10));
    // The first removal took everything, so a second one reports 0.
    EXPECT_EQ(UnregisterHDAServer(kClass, "Maker.Server.HDA"), 0) << "nothing left to remove";
    EXPECT_EQ(HDAUpdateRegistry1(nullptr, "Maker.Server.HDA", "", path.c_str()), 0);
    EXPECT_EQ(HDAUpdateRegistry(kClass, nullptr, "", path.c_str()), 0);
}

TEST(Registration, AStoreThatCannotBeWrittenGivesZero) {
    TProgramDataFolder data;
    // No folder can be created where a plain file has the name, whatever rights the process has.
    WriteWholeFile(data / "Kavro", "a file where the maker folder belongs");
    EXPECT_EQ(HDAUpdateRegistry1(&kClass, "Maker.Server.HDA", "Maker HDA Server", "/opt/qrv/qrv"), 0);
    EXPECT_EQ(UnregisterHDAServer(kClass, "Maker.Server.HDA"), 0);
}
