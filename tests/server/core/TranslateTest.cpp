// TranslateText through a catalogue made by msgfmt, and Cp1251ToUtf16.
#include <gtest/gtest.h>
#include <locale.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/DataFolder.h"
#include "core/Cp1251ToUtf16.h"
#include "core/MoCatalogue.h"
#include "support/MoFile.h"
#include "core/TextCatalogue.h"
#include "win/Process.h"
#include "win/TextCodec.h"

using namespace qrv;
namespace fs = std::filesystem;

namespace {

// Holds one entry for each lookup case: plain texts, one with a plural, for which the test expects
// the singular form "tag", and one with an empty translation, which must come back as the
// original.
const char* kPo = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgid "Узел включен"
msgstr "Node switched on"

msgid "Узел отключен.Подключения сброшены"
msgstr "Node switched off. Connections reset"

msgid "тег"
msgid_plural "теги"
msgstr[0] "tag"
msgstr[1] "tags"

msgid "не переведено"
msgstr ""
)";

// Compiles the .po text into <folder>/locale/<language>/LC_MESSAGES/default.mo.
void MakeCatalogue(const TTempFolder& folder, const std::string& language, const std::string& po) {
    // The layout that LoadForProgram() searches, given the program folder: the language name is a
    // folder of its own.
    const std::string messages = folder.Path() + "/locale/" + language + "/LC_MESSAGES";
    fs::create_directories(messages);
    // The temporary stream is closed at the end of this statement, so msgfmt finds the whole file.
    std::ofstream(folder / "default.po", std::ios::binary) << po;
    win::TProcess msgfmt;
    // A failed ASSERT leaves only this helper. The calling test goes on and then fails at its own
    // check of the loaded catalogue.
    ASSERT_EQ(msgfmt.Start({QRV_MSGFMT, {"msgfmt", "-o", messages + "/default.mo", folder / "default.po"}, "", {}}), 0);
    const auto exit = msgfmt.Wait(20000);
    // An empty result means there is no exit code, so this check has to stand before exit is
    // dereferenced.
    ASSERT_TRUE(exit);
    ASSERT_EQ(exit->code, 0);
}

void WriteLanguageFile(const TTempFolder& folder, const std::string& text) {
    fs::create_directories(folder.Path() + "/locale");
    std::ofstream(folder.Path() + "/locale/LNG.LNG", std::ios::binary) << text;
}

class Translate : public ::testing::Test {
protected:
    // A fresh Debian has only the C.UTF-8 locale; the catalogue must not
    // need any other.
    void SetUp() override { ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    void TearDown() override { setlocale(LC_ALL, "C"); }
    TDataFolder folder;
};

}  // namespace

TEST_F(Translate, CatalogueOfTheLanguageFileTranslatesAndFallsBack) {
    MakeCatalogue(folder, "en", kPo);
    // Only the first line names the language, and its carriage return must not become part of the
    // folder name.
    WriteLanguageFile(folder, "en\r\nignored second line\n");
    TTextCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadForProgram(folder.Path()));
    EXPECT_EQ(catalogue.Language(), "en");
    EXPECT_EQ(catalogue.TranslateText("Узел включен"), u"Node switched on");
    EXPECT_EQ(catalogue.TranslateTextUtf8("Узел отключен.Подключения сброшены"),
              "Node switched off. Connections reset");
    EXPECT_EQ(catalogue.TranslateText("тег"), u"tag");
    EXPECT_EQ(catalogue.TranslateText("не переведено"), u"не переведено");
    EXPECT_EQ(catalogue.TranslateText("нет в каталоге"), u"нет в каталоге");
}

TEST_F(Translate, Windows1251CatalogueIsConverted) {
    // Here the header names CP1251 and the bytes match it. Callers look up UTF-8 texts, so the
    // originals have to be converted as well as the translations, or the lookup would miss.
    MakeCatalogue(folder, "en",
                  win::Utf8ToWindows1251("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CP1251\\n\"\n\n"
                                         "msgid \"Ошибка\"\nmsgstr \"Ошибка (ru)\"\n"));
    WriteLanguageFile(folder, "en");
    TTextCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadForProgram(folder.Path()));
    EXPECT_EQ(catalogue.TranslateText("Ошибка"), u"Ошибка (ru)");
}

TEST_F(Translate, LanguageDefaultsToRussianAndRefusesPaths) {
    EXPECT_EQ(ReadUiLanguage(folder.Path()), "ru");  // no file
    // The language becomes part of a path, so names with a slash or ".." fall back to "ru". The
    // byte order mark is a literal of its own because the "de" after it would otherwise be read as
    // more hex digits.
    const std::pair<const char*, const char*> cases[] = {
        {"", "ru"}, {"\n", "ru"}, {"en", "en"}, {"\xEF\xBB\xBF" "de \n", "de"}, {"pt_BR", "pt_BR"},
        {"../../etc", "ru"}, {"a/b", "ru"}, {"..", "ru"}};
    for (const auto& [text, language] : cases) {
        WriteLanguageFile(folder, text);
        EXPECT_EQ(ReadUiLanguage(folder.Path()), language) << text;
    }
    TTextCatalogue catalogue;
    EXPECT_FALSE(catalogue.LoadForProgram(folder.Path()));  // no "ru" catalogue
    // A catalogue that failed to load can still be asked, and gives the original text back.
    EXPECT_EQ(catalogue.TranslateText("Узел включен"), u"Узел включен");
}

using qrv::testing::MakeMo;

TEST(MoCatalogue, EntriesWithoutAnOriginalOrATranslationAreLeftOut) {
    // A plural entry's original is the singular, a zero byte and the plural. With nothing before
    // the zero byte its key is empty, so it is dropped like the header. The length 7 is given
    // because the string would otherwise end at that zero byte.
    const auto texts = ParseMoCatalogue(MakeMo({{"", "header"},
                                                {"a", "b"},
                                                {std::string("\0plural", 7), "x"},
                                                {"untranslated", ""}}));
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->size(), 1u);
    EXPECT_EQ(texts->at("a"), "b");
}

TEST(MoCatalogue, MalformedDataGivesNoCatalogue) {
    const std::string valid = MakeMo({{"a", "b"}});
    // Proves the starting data good, so each failure below comes from its own damage.
    ASSERT_TRUE(ParseMoCatalogue(valid));
    // The header takes 28 bytes, so 20 cut it short and 30 end inside the first table. The entry
    // count sits at bytes 8 to 11; 0x0FFFFFFF entries of 8 bytes reach far past the data and would
    // overrun it if the count were believed.
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"short header", valid.substr(0, 20)},
        {"wrong magic", "XXXX" + valid.substr(4)},
        {"table past the end", valid.substr(0, 30)},
        {"string past the end", valid.substr(0, valid.size() - 2)},
        {"entry count past the tables", valid.substr(0, 8) + std::string("\xFF\xFF\xFF\x0F", 4) + valid.substr(12)},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseMoCatalogue(c.data)) << c.what;
}

// Apart from Ё and ё, the letters here fit one rule: add 0x50 to the byte, keep the low eight bits
// and put 0x04 above them. 0xC0 gives 0x10, so U+0410, and 0xAB gives 0xFB, so U+04FB. For 0xA8
// the rule would give U+04F8, so Ё needs a case of its own.
TEST(Cp1251ToUtf16, FollowsTheSystemsOwnRules) {
    EXPECT_EQ(Cp1251ToUtf16("plain ASCII"), u"plain ASCII");
    EXPECT_EQ(Cp1251ToUtf16("\xD3\xE7\xE5\xEB"), u"Узел");  // Windows-1251 bytes
    EXPECT_EQ(Cp1251ToUtf16("\xA8\xB8"), u"Ёё");
    EXPECT_EQ(Cp1251ToUtf16("\xAB"), u"\u04FB");  // the general rule, not the guillemet
    EXPECT_EQ(Cp1251ToUtf16("\xC0\xFF"), u"Ая");
    // The view is five bytes long, but the conversion stops at the zero byte.
    EXPECT_EQ(Cp1251ToUtf16(std::string_view("ab\0cd", 5)), u"ab");
}
