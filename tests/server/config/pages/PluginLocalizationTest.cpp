/*
 * Writes small .loc files into a temporary folder, loads them by protocol and language and looks
 * up one text. The file name is made of both, and the language also decides how the bytes are
 * read: ch as UTF-8, en and de as ANSI. A load that fails gives a null table, while a text without
 * a translation comes back as it was.
 */
#include <gtest/gtest.h>

#include "config/PluginFieldTexts.h"
#include "config/pages/PluginLocalization.h"
#include "support/TempFolder.h"
#include "win/TextCodec.h"

namespace qrv::config {
namespace {

const std::string kTable = R"({"dt": {"ls": {"msgid": "Скорость", "msgstr": "Быстрота"}}})";

TEST(PluginLocalizationTest, AnsiFileForMostLanguagesUtf8ForCh) {
    TTempFolder folder;
    WriteWholeFile(folder / "qrvplugin-модбас-en.loc", Utf8ToAnsi(kTable));
    WriteWholeFile(folder / "qrvplugin-модбас-ch.loc", kTable);
    WriteWholeFile(folder / "qrvplugin-модбас-de.loc", kTable);
    for (const char* language : {"en", "ch"}) {
        // The protocol is given in upper case while the file names have it in lower case, Cyrillic
        // letters included.
        const JsonPtr table = LoadPluginLocalizationFile(folder.Path(), "МОДБАС", language);
        ASSERT_TRUE(table) << language;
        EXPECT_EQ(TranslatePluginText(table.get(), "Скорость"), "Быстрота") << language;
    }
    // UTF-8 bytes read as Windows-1251 give other characters.
    const JsonPtr misread = LoadPluginLocalizationFile(folder.Path(), "модбас", "de");
    ASSERT_TRUE(misread);
    // The misread table is still valid JSON, but its msgid no longer equals the text asked for, so
    // the text is returned untranslated.
    EXPECT_EQ(TranslatePluginText(misread.get(), "Скорость"), "Скорость");
}

TEST(PluginLocalizationTest, ChFilesWithAByteOrderMarkAndFilesInAnotherLetterCase) {
    TTempFolder folder;
    const std::u16string utf16 = win::Utf8ToUtf16(kTable);
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    // Splits each UTF-16 unit into two bytes, low byte first after FF FE and high byte first after
    // FE FF. The letter С, U+0421, gives 21 04 in the first string and 04 21 in the second.
    for (char16_t c : utf16) {
        le += {char(c & 0xFF), char(c >> 8)};
        be += {char(c >> 8), char(c & 0xFF)};
    }
    const std::vector<std::pair<std::string, std::string>> files = {
        {"qrvplugin-a-ch.loc", "\xEF\xBB\xBF" + kTable}, {"qrvplugin-b-ch.loc", le}, {"qrvplugin-c-ch.loc", be},
        {"QrvPlugin-D-ch.LOC", kTable}};
    for (const auto& [name, bytes] : files) WriteWholeFile(folder / name, bytes);
    for (const char* protocol : {"a", "b", "c", "D"}) {
        const JsonPtr table = LoadPluginLocalizationFile(folder.Path(), protocol, "ch");
        ASSERT_TRUE(table) << protocol;
        EXPECT_EQ(TranslatePluginText(table.get(), "Скорость"), "Быстрота") << protocol;
    }
    // The mark counts for "ch" only.
    WriteWholeFile(folder / "qrvplugin-a-en.loc", "\xEF\xBB\xBF" + kTable);
    // Read as en, the same marked bytes give no table at all, although ch accepts them above.
    EXPECT_FALSE(LoadPluginLocalizationFile(folder.Path(), "a", "en"));
}

TEST(PluginLocalizationTest, NothingForMissingBrokenOrEscapingNames) {
    TTempFolder folder;
    const std::string input = folder / "INPOUT";
    std::filesystem::create_directory(input);
    WriteWholeFile(input + "/qrvplugin-bad-en.loc", "{not json");
    // A good table lies one folder above the one searched, and a name holding ../ must still give
    // nothing.
    WriteWholeFile(folder / "qrvplugin-x-en.loc", kTable);
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "bad", "en"));
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "none", "en"));
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "", "en"));
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "../x", "en"));
    EXPECT_FALSE(LoadPluginLocalizationFile(input, "x", "../en"));
}

}  // namespace
}  // namespace qrv::config
