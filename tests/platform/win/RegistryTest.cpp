#include "win/Registry.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/ProgramDataFolder.h"
#include "support/TempFolder.h"

using win::TKeyStore;

TEST(Registry, KeysAndValuesIgnoreCaseAndSurviveReopening) {
    TTempFolder folder;
    TKeyStore store(folder / "sub/HKCR.reg");
    ASSERT_TRUE(store.CreateKey("CLSID\\{ABC}\\LocalServer32"));
    EXPECT_TRUE(store.KeyExists("clsid\\{abc}"));
    EXPECT_TRUE(store.SetValue("CLSID\\{abc}\\localserver32", "", "\"/opt/qrv/qrv\" with \\ and\nline"));
    EXPECT_TRUE(store.SetValue("CLSID\\{ABC}", "AppID", "{ABC}"));
    EXPECT_FALSE(store.SetValue("CLSID\\{missing}", "x", "y"));
    EXPECT_FALSE(store.KeyExists("CLSID\\{missing}"));

    TKeyStore again(store.File());
    EXPECT_EQ(again.GetValue("Clsid\\{Abc}\\LocalServer32", ""), "\"/opt/qrv/qrv\" with \\ and\nline");
    EXPECT_EQ(again.GetValue("CLSID\\{ABC}", "APPID"), "{ABC}");
    EXPECT_FALSE(again.GetValue("CLSID\\{ABC}", "none"));
    EXPECT_EQ(again.SubKeys("CLSID"), std::vector<std::string>{"{ABC}"});
    EXPECT_EQ(again.SubKeys("clsid\\{abc}"), std::vector<std::string>{"LocalServer32"});

    EXPECT_TRUE(again.DeleteValue("CLSID\\{ABC}", "appid"));
    EXPECT_FALSE(again.GetValue("CLSID\\{ABC}", "AppID"));
    EXPECT_TRUE(again.DeleteKey("CLSID\\{ABC}"));
    EXPECT_FALSE(again.KeyExists("CLSID\\{ABC}\\LocalServer32"));
    EXPECT_TRUE(again.KeyExists("CLSID"));
    EXPECT_FALSE(again.DeleteKey("CLSID\\{ABC}"));
}

TEST(Registry, BadLinesOfAFileAreSkipped) {
    TTempFolder folder;
    WriteWholeFile(folder / "r.reg", "junk\n\"orphan\"=\"1\"\n[A\\B]\n\"ok\"=\"yes\"\n\"bad=\"x\n@=\"default\"\n[]\n");
    TKeyStore store(folder / "r.reg");
    EXPECT_EQ(store.GetValue("a\\b", "OK"), "yes");
    EXPECT_EQ(store.GetValue("a\\b", ""), "default");
    EXPECT_TRUE(store.KeyExists("A"));
    EXPECT_EQ(store.SubKeys(""), std::vector<std::string>{"A"});
}

// Writers in several threads lose none of each other's keys.
TEST(Registry, ConcurrentWritersKeepEveryKey) {
    TTempFolder folder;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            TKeyStore store(folder / "r.reg");
            for (int i = 0; i < 10; ++i) store.CreateKey("K\\" + std::to_string(t * 10 + i));
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(TKeyStore(folder / "r.reg").SubKeys("K").size(), 40u);
}

TEST(Registry, ClassesRootLivesInTheMakerFolder) {
    TProgramDataFolder data;
    EXPECT_EQ(TKeyStore::ClassesRoot().File(), data.Path() + "/Kavro/HKEY_CLASSES_ROOT.reg");
}
