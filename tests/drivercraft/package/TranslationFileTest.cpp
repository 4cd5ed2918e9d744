// The translation file of the protocol's visible property descriptions.
#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "package/TranslationFile.h"

namespace qrv::drivercraft::testing {
namespace {

// Feeds property descriptions to the translation file writer and checks the text it builds, the
// bytes it saves and the translations it keeps on a second save. Property makes one JSON property
// and PropertiesLine joins several into the line a node carries. The description is pasted in
// unescaped, so a caller must write quotes and backslashes as JSON escapes. Messages are gathered
// over the whole tree, and a saved file is read back to carry over translations already filled in.
std::string Property(const std::string& description, const std::string& visible) {
    return R"({"type":"int32","inival":"1","description":")" + description + R"(","visible":")" + visible + "\"}";
}

// Keys are numbered p0, p1 and so on, which keeps them distinct when two descriptions are equal.
// The result is the whole line, "Properties=" included.
std::string PropertiesLine(std::initializer_list<std::string> properties) {
    std::string text = "Properties={\"properties\":{";
    int n = 0;
    for (const std::string& p : properties) {
        text += (n ? ",\"p" : "\"p") + std::to_string(n) + "\":" + p;
        ++n;
    }
    return text + "}}";
}

class TranslationFile : public PackageTest {};

TEST_F(TranslationFile, OneVisibleDescriptionGivesTheFixedSkeletonInWindows1251) {
    // SetValue wants the value alone, so the 11 characters of "Properties=" are cut off.
    Device()->Properties().SetValue("Properties", PropertiesLine({Property("Скорость", "true")}).substr(11));
    const std::string path = folder / "qrvplugin-NewProtocol.loc";
    ASSERT_TRUE(SaveTranslationFile(document.Tree, path));
    const std::string expected = config::Utf8ToAnsi(
        "{\r\n\t\"dt\":\t{\r\n\t\t\"ls\":\t{\r\n\t\t\t\"msgid\" : \"Скорость\",\r\n\t\t\t\"msgstr\" : \"\"\r\n\t\t}\r\n\t},"
        "\r\n\t\"rt\":\t{\r\n\t\t\"ls\":\t{\r\n\t\t\t\"msgid\" : \"\",\r\n\t\t\t\"msgstr\" : \"\"\r\n\t\t}\r\n\t}\r\n}\r\n");
    EXPECT_EQ(ReadWholeFile(path), expected);
    // Checks the expectation itself: these are the Windows-1251 bytes of the description, so a
    // conversion that changed nothing would not pass unnoticed.
    EXPECT_NE(expected.find("\xD1\xEA\xEE\xF0\xEE\xF1\xF2\xFC"), std::string::npos);
}

TEST_F(TranslationFile, MessagesAreVisibleDescriptionsOnceEachInTheOrderMet) {
    // Just the first of these counts: "True" is not exactly "true", and an empty description gives
    // no message.
    Device()->Properties().AddLine(PropertiesLine({Property("Адрес", "true"), Property("Hidden", "false"),
                                                   Property("Upper", "True"), Property("", "true")}));
    // Case makes a different message, so the first is new, while the second repeats the device's
    // and is dropped.
    Add(Statics(), {"Category=Tag", PropertiesLine({Property("адрес", "true"), Property("Адрес", "true")})});
    // The property name is matched by case too, so this line is passed over.
    Add(Statics(), {"Category=Tag", "properties={\"properties\":{\"x\":" + Property("Other key", "true") + "}}"});
    Add(Statics(), {"Category=Tag", "Properties=not json"});
    Add(Statics(), {"Category=Tag", PropertiesLine({Property("Кавычка \\\" и \\\\", "true")})});
    const config::JsonPtr parsed = config::ParseJson(BuildTranslationText(document.Tree));
    ASSERT_NE(parsed, nullptr);
    std::vector<std::string> ids;
    // The messages all share the key "ls", and a lookup by name would find just the first, so the
    // children are walked as a list.
    for (const cJSON* ls = cJSON_GetObjectItem(parsed.get(), "dt")->child; ls; ls = ls->next) {
        EXPECT_STREQ(ls->string, "ls");
        ids.push_back(config::JsonStringValue(cJSON_GetObjectItem(ls, "msgid")));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Адрес", "адрес", "Кавычка \" и \\"}));
    const cJSON* rt = cJSON_GetObjectItem(cJSON_GetObjectItem(parsed.get(), "rt"), "ls");
    EXPECT_EQ(config::JsonStringValue(cJSON_GetObjectItem(rt, "msgid")), "");
}

TEST_F(TranslationFile, WithoutMessagesTheDesignTimePartIsEmpty) {
    const std::string text = BuildTranslationText(document.Tree);
    // 18 characters reach through the line break after the closed "dt" part, which shows that
    // nothing stands inside it.
    EXPECT_EQ(text.substr(0, 18), "{\r\n\t\"dt\":\t{\r\n\t},\r\n");
    const config::JsonPtr parsed = config::ParseJson(text);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(cJSON_GetObjectItem(parsed.get(), "dt")->child, nullptr);
    EXPECT_FALSE(SaveTranslationFile(document.Tree, folder / "missing/x.loc"));
}

// Saving again keeps what a translator filled in for messages still there;
// a message no longer described goes with its translation.
TEST_F(TranslationFile, ASecondSaveKeepsTheFilledTranslations) {
    Device()->Properties().SetValue("Properties", PropertiesLine({Property("Адрес", "true"), Property("Скорость", "true"),
                                                                  Property("Старое", "true")}).substr(11));
    const std::string path = folder / "qrvplugin-newprotocol-en.loc";
    ASSERT_TRUE(SaveTranslationFile(document.Tree, path));
    // The file is in Windows-1251 while the literals here are UTF-8, so the text is converted for
    // editing and back before it is written.
    std::string text = config::AnsiToUtf8(ReadWholeFile(path));
    const std::string empty = "\"msgstr\" : \"\"";
    // The first empty translation belongs to the first message. Its quotes are escaped for JSON
    // and come back plain when read.
    text.replace(text.find(empty), empty.size(), "\"msgstr\" : \"Address \\\"A\\\"\"");
    // Searching from the message onwards skips the second one, whose translation stays empty and
    // is therefore not among the texts read below.
    const size_t old = text.find("\"msgstr\" : \"\"", text.find("Старое"));
    text.replace(old, empty.size(), "\"msgstr\" : \"Old\"");
    ASSERT_TRUE(win::WriteFileAtomic(path, config::Utf8ToAnsi(text)));
    EXPECT_EQ(ReadTranslatedTexts(path), (TranslatedTexts{{"Адрес", "Address \"A\""}, {"Старое", "Old"}}));

    // The order is swapped and one message dropped, so a translation carried over by position
    // would land on the wrong message.
    Device()->Properties().SetValue(
        "Properties", PropertiesLine({Property("Скорость", "true"), Property("Адрес", "true")}).substr(11));
    ASSERT_TRUE(SaveTranslationFile(document.Tree, path));
    EXPECT_EQ(ReadTranslatedTexts(path), (TranslatedTexts{{"Адрес", "Address \"A\""}}));
    // A file that is not there reads as no translations, which is also what a first save meets.
    EXPECT_TRUE(ReadTranslatedTexts(folder / "missing.loc").empty());
}

}  // namespace
}  // namespace qrv::drivercraft::testing
