#include "dialogs/core/TopicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "server/dialogs/core/BulkFixture.h"
#include "support/TempFolder.h"
#include "win/TextCodec.h"

namespace qrv::dialogs {
namespace {

using testing::TBulkFixture;

class TopicFiles : public ::testing::Test {
protected:
    TopicFiles() {
        f.Tags[0]->Properties().AddLine("MQTT_Publish=true");
        f.Tags[0]->Properties().AddLine("MQTT_PublishTopic=plant/тег1");
        f.Tags[1]->Properties().AddLine("MQTT_Subscribe=true");
        f.Tags[1]->Properties().AddLine("MQTT_SubscribeTopic=in/2");
        tree.Build(*f.Server, 6);
    }
    TWorkingItem& Tag(int n) {
        int seen = 0;
        for (TWorkingItem& item : tree.Items)
            if (item.IsTag() && seen++ == n) return item;
        throw std::out_of_range("tag");
    }
    std::string Path() const { return folder / "topics.tps"; }

    TBulkFixture f;
    TBulkWorkingTree tree;
    TTempFolder folder;
};

TEST_F(TopicFiles, ExportWritesTheHeaderAndCheckedTagsQuotedInWindows1251WithCrLf) {
    for (size_t i = 0; i < tree.Items.size(); ++i)
        if (tree.CellText(i, 0) == "T3") tree.SetChecked(i, false);
    ASSERT_TRUE(ExportTopicFile(tree, Path()));
    const std::string bytes = ReadWholeFile(Path());
    const std::string expected =
        "TagName;Publish;PublishOnChange;PublishTopic;Subscribe;SubscribeTopic;\r\n"
        R"("T1";"true";"false";"plant/тег1";"false";"";)" "\r\n"
        R"("T2";"false";"false";"";"true";"in/2";)" "\r\n"
        R"("T4";"false";"false";"";"false";"";)" "\r\n"
        R"("T5";"false";"false";"";"false";"";)" "\r\n"
        R"("T6";"false";"false";"";"false";"";)" "\r\n";
    EXPECT_EQ(bytes, win::Utf8ToWindows1251(expected));
    EXPECT_NE(bytes, expected);  // the Cyrillic is one byte a letter
    struct stat info {};
    ASSERT_EQ(stat(Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(TopicFiles, ExportThenImportKeepsTheKeysExceptEmptyFlagsBecomingFalse) {
    const config::TPropertyList before = Tag(0).Copy;
    ASSERT_TRUE(ExportTopicFile(tree, Path()));
    for (TWorkingItem& item : tree.Items) {
        if (!item.IsTag()) continue;
        for (const char* key : {"MQTT_Publish", "MQTT_PublishOnChange", "MQTT_PublishTopic", "MQTT_Subscribe",
                                "MQTT_SubscribeTopic"})
            item.Copy.SetValue(key, "");
    }
    const TTopicImportResult result = ImportTopicFile(tree, Path());
    EXPECT_TRUE(result.Applied);
    EXPECT_EQ(result.Message, "");
    EXPECT_EQ(Tag(0).Copy.Value("MQTT_Publish"), "true");
    EXPECT_EQ(Tag(0).Copy.Value("MQTT_PublishTopic"), "plant/тег1");
    EXPECT_EQ(Tag(0).Copy.Value("MQTT_PublishOnChange"), "false");
    EXPECT_EQ(Tag(0).Copy.Value("MQTT_Subscribe"), "false");
    EXPECT_EQ(Tag(1).Copy.Value("MQTT_SubscribeTopic"), "in/2");
    EXPECT_EQ(before.Value("MQTT_PublishOnChange"), "");
}

// Whatever a topic or a name holds comes back from the file as it was: a
// ";", a quote, blanks at its ends, a character Windows-1251 lacks.
TEST_F(TopicFiles, AnyTopicAndNameSurviveExportAndImport) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"T1", "a;b"}, {"T2", R"(say "hi")"}, {"T3 ", " padded "}, {"T4", "汉字/тег"}, {"T5", ";"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        f.Tags[i]->Properties().SetValue("NameInTree", cases[i].first);
        f.Tags[i]->Properties().SetValue("MQTT_PublishTopic", cases[i].second);
        // Published and subscribed both, a row starts unchecked and is not exported.
        f.Tags[i]->Properties().SetValue("MQTT_Publish", "false");
        f.Tags[i]->Properties().SetValue("MQTT_Subscribe", "true");
        f.Tags[i]->Properties().SetValue("MQTT_SubscribeTopic", cases[i].second + "/in");
    }
    tree.Build(*f.Server, 6);
    ASSERT_TRUE(ExportTopicFile(tree, Path()));
    for (TWorkingItem& item : tree.Items)
        for (const char* key : {"MQTT_Publish", "MQTT_PublishTopic", "MQTT_Subscribe", "MQTT_SubscribeTopic"})
            item.Copy.SetValue(key, "");
    const TTopicImportResult result = ImportTopicFile(tree, Path());
    EXPECT_TRUE(result.Applied);
    EXPECT_TRUE(result.ShortLines.empty());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Tag(int(i)).Copy.Value("MQTT_PublishTopic"), cases[i].second) << cases[i].first;
        EXPECT_EQ(Tag(int(i)).Copy.Value("MQTT_SubscribeTopic"), cases[i].second + "/in") << cases[i].first;
        EXPECT_EQ(Tag(int(i)).Copy.Value("MQTT_Subscribe"), "true") << cases[i].first;
    }
}

TEST_F(TopicFiles, RefusedFilesChangeNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"TagName;Publish;PublishOnChange;PublishTopic;Subscribe;\r\nT1;false;false;x;false;y;\r\n",
         "Column count != 6"},
        {"TagName;Publish;PublishTopic;PublishOnChange;Subscribe;SubscribeTopic;\r\nT1;false;false;x;false;y;\r\n",
         "В CSV файле отсутствуют необходимые поля"},
        {"", "File is beasy"},
        {"\r\nT1;false;false;x;false;y;\r\n", "В CSV файле нет шапки"},
    };
    for (const auto& [text, message] : cases) {
        WriteWholeFile(Path(), text);
        const TTopicImportResult result = ImportTopicFile(tree, Path());
        EXPECT_EQ(result.Message, message);
        EXPECT_FALSE(result.Applied);
        EXPECT_EQ(Tag(0).Copy.Value("MQTT_PublishTopic"), "plant/тег1");
    }
    EXPECT_EQ(ImportTopicFile(tree, folder / "missing.tps").Message, "");
}

TEST_F(TopicFiles, ShortLinesAreSkippedAndListedWhileTheOthersApplyToCheckedAndUnchecked) {
    for (size_t i = 0; i < tree.Items.size(); ++i) tree.SetChecked(i, false);
    WriteWholeFile(Path(), win::Utf8ToWindows1251("TagName;Publish;PublishOnChange;PublishTopic;Subscribe;SubscribeTopic;\r\n"
                                                  "T2; true ;false;a/б;false;;\r\n"
                                                  "T3;true;false\r\n"
                                                  "\r\n"
                                                  "TagName;true;true;x;true;y;\r\n"
                                                  "T4;true\r\n"
                                                  "\"T5\";\"true\";\"false\";\"x\"\r\n"));
    const TTopicImportResult result = ImportTopicFile(tree, Path());
    EXPECT_TRUE(result.Applied);
    EXPECT_EQ(result.ShortLines, (std::vector<int>{3, 6, 7}));
    EXPECT_EQ(ShortLinesMessage("Column count != 6", result.ShortLines), "Column count != 6\n3, 6, 7");
    EXPECT_EQ(Tag(1).Copy.Value("MQTT_Publish"), "true");
    EXPECT_EQ(Tag(1).Copy.Value("MQTT_PublishTopic"), "a/б");
    EXPECT_EQ(Tag(1).Copy.Value("MQTT_SubscribeTopic"), "");  // an empty field removes the key
    EXPECT_EQ(Tag(2).Copy.Value("MQTT_Publish"), "");
    EXPECT_EQ(Tag(3).Copy.Value("MQTT_Publish"), "");
    EXPECT_EQ(Tag(4).Copy.Value("MQTT_Publish"), "");
}

TEST_F(TopicFiles, APressedTagWithoutTopicShowsThePreviousOneAndEnterGivesItToIt) {
    TMqttTagEditor editor;
    editor.Press(tree, 0);  // the server row
    EXPECT_FALSE(editor.PanelVisible);
    int t1 = -1;
    int t3 = -1;
    for (size_t i = 0; i < tree.Items.size(); ++i) {
        if (tree.CellText(i, 0) == "T1") t1 = static_cast<int>(i);
        if (tree.CellText(i, 0) == "T3") t3 = static_cast<int>(i);
    }
    editor.Press(tree, t1);
    EXPECT_TRUE(editor.PanelVisible);
    EXPECT_TRUE(editor.Publish);
    editor.Press(tree, t3);
    EXPECT_FALSE(editor.Publish);
    EXPECT_EQ(editor.PublishTopic, "plant/тег1");
    EXPECT_TRUE(editor.EnterPublish(tree));
    EXPECT_EQ(tree.Items[t3].Copy.Value("MQTT_PublishTopic"), "plant/тег1");
    EXPECT_EQ(tree.Items[t3].Copy.Value("MQTT_Publish"), "false");
    editor.Press(tree, -1);
    EXPECT_FALSE(editor.EnterSubscribe(tree));
}

}  // namespace
}  // namespace qrv::dialogs
