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

TEST_F(TopicFiles, ExportWritesTheHeaderAndCheckedTagsInWindows1251WithCrLf) {
    for (size_t i = 0; i < tree.Items.size(); ++i)
        if (tree.CellText(i, 0) == "T3") tree.SetChecked(i, false);
    ASSERT_TRUE(ExportTopicFile(tree, Path()));
    const std::string bytes = ReadWholeFile(Path());
    const std::string expected =
        "TagName;Publish;PublishOnChange;PublishTopic;Subscribe;SubscribeTopic;\r\n"
        "T1;true;false;plant/тег1;false;;\r\n"
        "T2;false;false;;true;in/2;\r\n"
        "T4;false;false;;false;;\r\nT5;false;false;;false;;\r\nT6;false;false;;false;;\r\n";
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
                                                  "T4;true\r\n"));
    const TTopicImportResult result = ImportTopicFile(tree, Path());
    EXPECT_TRUE(result.Applied);
    EXPECT_EQ(result.ShortLines, (std::vector<int>{3, 6}));
    EXPECT_EQ(ShortLinesMessage("Column count != 6", result.ShortLines), "Column count != 6\n3, 6");
    EXPECT_EQ(Tag(1).Copy.Value("MQTT_Publish"), "true");
    EXPECT_EQ(Tag(1).Copy.Value("MQTT_PublishTopic"), "a/б");
    EXPECT_EQ(Tag(1).Copy.Value("MQTT_SubscribeTopic"), "");  // an empty field removes the key
    EXPECT_EQ(Tag(2).Copy.Value("MQTT_Publish"), "");
    EXPECT_EQ(Tag(3).Copy.Value("MQTT_Publish"), "");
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
