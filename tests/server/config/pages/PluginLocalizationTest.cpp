#include <gtest/gtest.h>

#include "config/PluginFieldTexts.h"
#include "config/pages/PluginLocalization.h"
#include "support/TempFolder.h"

namespace qrv::config {
namespace {

const std::string kTable = R"({"dt": {"ls": {"msgid": "Скорость", "msgstr": "Быстрота"}}})";

TEST(PluginLocalizationTest, AnsiFileForMostLanguagesUtf8ForCh) {
    TTempFolder folder;
    WriteWholeFile(folder / "qrvplugin-модбас-en.loc", Utf8ToAnsi(kTable));
    WriteWholeFile(folder / "qrvplugin-модбас-ch.loc", kTable);
    WriteWholeFile(folder / "qrvplugin-модбас-de.loc", kTable);
    for (const char* language : {"en", "ch"}) {
        const JsonPtr table = LoadPluginLocalizationFile(folder.Path(), "МОДБАС", language);
        ASSERT_TRUE(table) << language;
        EXPECT_EQ(TranslatePluginText(table.get(), "Скорость"), "Быстрота") << language;
    }
    // UTF-8 bytes read as Windows-1251 give other characters.
    const JsonPtr misread = LoadPluginLocalizationFile(folder.Path(), "модбас", "de");
    ASSERT_TRUE(misread);
    EXPECT_EQ(TranslatePluginText(misread.get(), "Скорость"), "Скорость");
}

TEST(PluginLocalizationTest, NothingForMissingBrokenOrEscapingNames) {
    TTempFolder folder;
    const std::string input = folder / "INPOUT";
    std::filesystem::create_directory(input);
    WriteWholeFile(input + "/qrvplugin-bad-en.loc", "{not json");
    WriteWholeFile(folder / "qrvplugin-x-en.loc", kTable);
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "bad", "en"));
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "none", "en"));
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "", "en"));
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "../x", "en"));
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "x", "../en"));
}

}  // namespace
}  // namespace qrv::config
