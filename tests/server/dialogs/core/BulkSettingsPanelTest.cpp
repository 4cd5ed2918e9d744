#include "dialogs/core/BulkSettingsPanel.h"

#include <gtest/gtest.h>

#include "config/FieldSetters.h"
#include "server/config/FieldTestSupport.h"
#include "server/dialogs/core/BulkFixture.h"

namespace qrv::dialogs {
namespace {

using config::testing::IdentityTranslator;
using config::testing::RecordingNotifier;
using testing::TBulkFixture;

class BulkPanel : public ::testing::Test {
protected:
    BulkPanel() : grid(globals, translator) {
        grid.SetNotifier(&notifier);
        TBulkSettingsPanel::SetUpGridTexts(grid);
    }

    void Open(int mode) {
        tree.Build(*f.Server, mode);
        panel.RebuildSettingsPanel(grid, mode);
        mode_ = mode;
    }
    int Field(const std::string& name) const {
        for (size_t i = 0; i < grid.Fields.size(); ++i)
            if (grid.Fields[i].Name == name) return static_cast<int>(i);
        return -1;
    }
    // An edit in the grid, then the timer's read-back.
    void Edit(const std::string& name, const std::string& text) {
        const int field = Field(name);
        ASSERT_GE(field, 0) << name;
        grid.SetFieldValue(field, text);
        panel.ReadSettingsPanel(grid, mode_);
    }
    std::vector<std::string> Values(const char* key) const {
        std::vector<std::string> values;
        for (const TWorkingItem& item : tree.Items)
            if (item.IsTag()) values.push_back(item.Copy.Value(key));
        return values;
    }
    void CheckOnly(const std::vector<int>& tags) {
        for (size_t i = 0; i < tree.Items.size(); ++i) tree.SetChecked(i, false);
        int n = 0;
        for (size_t i = 0; i < tree.Items.size(); ++i)
            if (tree.Items[i].IsTag() && std::find(tags.begin(), tags.end(), n++) != tags.end()) tree.SetChecked(i, true);
    }

    TBulkFixture f;
    IdentityTranslator translator;
    config::TPropertyGridGlobals globals;
    config::FieldSet grid;
    RecordingNotifier notifier;
    TBulkWorkingTree tree;
    TBulkSettingsPanel panel;
    int mode_ = 0;
};

TEST_F(BulkPanel, AddressByOffsetNumbersTheCheckedTagsOnly) {
    f.Tags[1]->Properties().AddLine("IEC104_Address=55");
    Open(3);
    Edit("МЭК Адрес", "По смещению");
    EXPECT_GE(Field("Базовый адрес"), 0);
    Edit("Базовый адрес", "100");
    Edit("Смещение", "2");
    CheckOnly({0, 2, 3});
    EXPECT_TRUE(panel.ApplyToCheckedTags(tree, 3).empty());
    EXPECT_EQ(Values("IEC104_Address"), (std::vector<std::string>{"100", "55", "102", "104", "", ""}));
    // Nothing reaches the elements before the commit.
    EXPECT_EQ(f.Tags[0]->Properties().Value("IEC104_Address"), "");
    tree.Commit();
    EXPECT_EQ(f.Tags[3]->Properties().Value("IEC104_Address"), "104");
}

TEST_F(BulkPanel, AddressesOutsideTheRangeBecomeZero) {
    Open(3);
    Edit("МЭК Адрес", "По смещению");
    Edit("Базовый адрес", "10000000");
    Edit("Смещение", "1");
    CheckOnly({0, 1, 2});
    panel.ApplyToCheckedTags(tree, 3);
    EXPECT_EQ(Values("IEC104_Address"), (std::vector<std::string>{"10000000", "0", "0", "", "", ""}));
}

TEST_F(BulkPanel, AddressBySumClampsAndSkipsTagsWithoutAWholeAddress) {
    f.Tags[0]->Properties().AddLine("IEC104_Address=3");
    f.Tags[1]->Properties().AddLine("IEC104_Address=x1");
    f.Tags[2]->Properties().AddLine("IEC104_Address=9");
    Open(3);
    Edit("Отображать в сервере", "true");
    Edit("МЭК Адрес", "По суммe");
    Edit("Слагаемое", "-5");
    CheckOnly({0, 1, 2});
    EXPECT_EQ(panel.ApplyToCheckedTags(tree, 3), (std::vector<std::string>{"x1"}));
    EXPECT_EQ(Values("IEC104_Address"), (std::vector<std::string>{"0", "x1", "4", "", "", ""}));
    EXPECT_EQ(Values("IEC104_Connect"), (std::vector<std::string>{"true", "", "true", "", "", ""}));
}

TEST_F(BulkPanel, AddressModeShowsItsFieldsAndLeavingItHidesThemWithTheirValuesKept) {
    Open(3);
    ASSERT_EQ(grid.Fields.size(), 4u);
    Edit("МЭК Адрес", "По смещению");
    ASSERT_EQ(grid.Fields.size(), 6u);
    EXPECT_EQ(grid.Fields[2].Name, "Базовый адрес");
    EXPECT_EQ(grid.Fields[3].Name, "Смещение");
    Edit("Базовый адрес", "77");
    Edit("МЭК Адрес", "Не изменять");
    EXPECT_EQ(grid.Fields.size(), 4u);
    Edit("МЭК Адрес", "По смещению");
    EXPECT_EQ(config::FieldInteger(grid, 2), 77);
}

TEST_F(BulkPanel, MqttTopicsAreNumberedFromIndexByOffset) {
    struct Case {
        std::string index;
        std::vector<std::string> topics;
    };
    for (const Case& c : std::vector<Case>{{"1", {"plant/t1/v", "plant/t2/v", "plant/t3/v"}},
                                           {"-1", {"plant/t-1/v", "plant/t0/v", "plant/t1/v"}}}) {
        panel = TBulkSettingsPanel{};
        Open(6);
        Edit("Publish", "true");
        Edit("Topic Prefix", "plant/");
        Edit("Topic ", "t");
        Edit("Topic Index", c.index);
        Edit("Topic offset", "1");
        Edit("Topic Postfix", "/v");
        CheckOnly({0, 1, 2});
        panel.ApplyToCheckedTags(tree, 6);
        const std::vector<std::string> topics = Values("MQTT_PublishTopic");
        EXPECT_EQ(std::vector<std::string>(topics.begin(), topics.begin() + 3), c.topics) << c.index;
        EXPECT_EQ(topics[3], "");
    }
}

TEST_F(BulkPanel, PublishWithoutOffsetSetsTheFlagButNoTopic) {
    Open(6);
    Edit("Publish", "true");
    CheckOnly({0});
    panel.ApplyToCheckedTags(tree, 6);
    EXPECT_EQ(Values("MQTT_Publish")[0], "true");
    EXPECT_EQ(Values("MQTT_PublishTopic")[0], "");
}

TEST_F(BulkPanel, ChangingPublishOnChangeKeepsTheTopicTypedInTheSameReadBack) {
    Open(6);
    Edit("Publish", "true");
    grid.SetFieldValue(Field("Topic Prefix"), "plant/");
    grid.SetFieldValue(Field("Publish on change"), "true");
    EXPECT_TRUE(panel.ReadSettingsPanel(grid, 6));
    EXPECT_EQ(config::FieldText(grid, Field("Topic Prefix")), "plant/");
    EXPECT_EQ(panel.PublishOnChange.Value, 1);
}

TEST_F(BulkPanel, HdaGivesEveryCheckedTagAllFourKeysAndRefusesACountOutOfRange) {
    Open(2);
    grid.SetFieldValue(Field("Количество записей в архиве (100 - 4080)"), "4081");
    panel.ReadSettingsPanel(grid, 2);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], "Ошибка: Значение  должно быть в диапазоне  100 - 4080");
    EXPECT_EQ(panel.Hda.CountRecords, 240);
    Edit("HDA доступ", "true");
    CheckOnly({1, 4});
    panel.ApplyToCheckedTags(tree, 2);
    EXPECT_EQ(Values("IsHDA"), (std::vector<std::string>{"", "true", "", "", "true", ""}));
    EXPECT_EQ(Values("HDACountRecords"), (std::vector<std::string>{"", "240", "", "", "240", ""}));
    EXPECT_EQ(Values("HDASaveAutomatic")[1], "false");
    EXPECT_EQ(Values("HDASaveIfChange")[4], "false");
    EXPECT_EQ(f.Tags[1]->Properties().Value("IsHDA"), "");
}

}  // namespace
}  // namespace qrv::dialogs
