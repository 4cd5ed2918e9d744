#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "config/FieldSetters.h"
#include "config/JsonDocument.h"
#include "config/PluginFieldTexts.h"

namespace qrv::config {
namespace {

using testing::IdentityTranslator;

class FieldSettersTest : public ::testing::Test {
protected:
    int64_t Index(size_t field) const { return std::get<int64_t>(grid.Fields.at(field).Data); }

    IdentityTranslator translator;
    TPropertyGridGlobals globals;
    FieldSet grid{globals, translator};
};

TEST_F(FieldSettersTest, SettingPastTheEndGrowsFieldsWithEmptyEntries) {
    SetStringField(grid, 5, "Общие", "Имя", "value");
    ASSERT_EQ(grid.Fields.size(), 6u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(std::holds_alternative<std::monostate>(grid.Fields[i].Data)) << i;
    EXPECT_EQ(grid.Fields[5].Category, "Общие");
    EXPECT_EQ(grid.Fields[5].Name, "Имя");
    EXPECT_EQ(grid.Fields[5].DataType, dtString);
    EXPECT_EQ(FieldText(grid, 5), "value");
}

TEST_F(FieldSettersTest, OverwrittenEntryKeepsWhatTheSetterDoesNotWrite) {
    SetGetStringField(grid, 0, "c", "g", "v", {"sff", "util", "cmd", "Port", "extra"});
    SetIntegerField(grid, 0, "c", "i", -5, 5, 3);
    const TField& field = grid.Fields[0];
    EXPECT_EQ(field.DataType, dtInteger);
    EXPECT_EQ(field.Param2, "util");
    EXPECT_EQ(field.Param4, "Port");
    EXPECT_EQ(FieldInteger(grid, 0), 3);
    EXPECT_EQ(field.MinIntValue, -5);

    SetGetStringField(grid, 1, "c", "g", "v", {"only"});
    EXPECT_EQ(grid.Fields[1].Param1, "only");
    EXPECT_EQ(grid.Fields[1].Param4, "");
}

TEST_F(FieldSettersTest, ComboItemsAndSelection) {
    EXPECT_EQ(SplitComboItems("a,,b , 'x,y',\"p,q\","),
              (std::vector<std::string>{"a", "b ", " 'x,y'", "\"p,q\""}));

    SetBoolField(grid, 0, "c", "b", "false,true", "True");
    EXPECT_EQ(Index(0), 0);
    SetBoolField(grid, 0, "c", "b", "false,true", "true");
    EXPECT_EQ(Index(0), 1);
    EXPECT_EQ(FieldItem(grid, 0), "true");

    SetBracedBoolField(grid, 1, "c", "lock", "false,true", "{x}true");
    EXPECT_EQ(Index(1), 1);
    SetBracedBoolField(grid, 1, "c", "lock", "false,true", "true");
    EXPECT_EQ(Index(1), 1);
    SetBracedBoolField(grid, 1, "c", "lock", "false,true", "{true}");
    EXPECT_EQ(Index(1), 0);
}

TEST_F(FieldSettersTest, ListComboFieldFillsAMissingKeyWithTheFirstItem) {
    TPropertyList list({"Category=Teg"});
    SetListComboField(grid, 0, "c", "h", "true,false", list, "HDASaveAutomatic");
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"Category=Teg", "HDASaveAutomatic=true"}));
    EXPECT_EQ(Index(0), 0);

    TPropertyList empty({"HDASaveIfChange=", "Other=1"});
    SetListComboField(grid, 1, "c", "h", "false,true", empty, "HDASaveIfChange");
    EXPECT_EQ(empty.Lines(), (std::vector<std::string>{"HDASaveIfChange=false", "Other=1"}));

    TPropertyList present({"HDASaveIfChange=true"});
    SetListComboField(grid, 1, "c", "h", "false,true", present, "HDASaveIfChange");
    EXPECT_EQ(Index(1), 1);
    EXPECT_EQ(present.Count(), 1u);

    TPropertyList untouched({"Key=x"});
    SetListComboField(grid, 2, "c", "h", "", untouched, "Missing");
    EXPECT_EQ(untouched.Lines(), (std::vector<std::string>{"Key=x"}));
    EXPECT_TRUE(grid.Fields[2].ComboData.empty());
}

TEST_F(FieldSettersTest, LogFileFieldShowsBitZeroAndStoresOneOrZero) {
    TPropertyList list({"CreateLogFile=3"});
    size_t index = 2;
    SetLogFileField(index, list, grid, true);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(grid.Fields[2].Category, "Журнал");
    EXPECT_EQ(grid.Fields[2].Name, "Разрешение записи");
    EXPECT_EQ(FieldItem(grid, 2), "true");
    index = 2;
    StoreLogFileField(index, list, grid, true);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(list.Value("CreateLogFile"), "1");

    for (const char* stored : {"", "abc", "2"}) {
        TPropertyList other;
        if (*stored) other.AddLine(std::string("CreateLogFile=") + stored);
        index = 0;
        SetLogFileField(index, other, grid, true);
        EXPECT_EQ(FieldItem(grid, 0), "false") << stored;
        EXPECT_EQ(other.Value("CreateLogFile"), *stored == 'a' || !*stored ? "0" : stored);
    }

    TPropertyList off({"CreateLogFile=1"});
    index = 4;
    SetLogFileField(index, off, grid, false);
    StoreLogFileField(index, off, grid, false);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(off.Value("CreateLogFile"), "1");
}

TEST_F(FieldSettersTest, ReadersRefuseMissingFieldsAndOtherKinds) {
    SetStringField(grid, 0, "c", "s", "text");
    SetBoolField(grid, 1, "c", "b", "", "");
    SetIntegerField(grid, 2, "c", "i", 0, 1, 1);
    EXPECT_THROW(FieldItem(grid, 0), std::out_of_range);
    EXPECT_THROW(FieldItem(grid, 1), std::out_of_range);
    EXPECT_THROW(FieldInteger(grid, 1), std::out_of_range);
    EXPECT_THROW(FieldText(grid, 2), std::out_of_range);
    EXPECT_THROW(FieldExtended(grid, 2), std::out_of_range);
    EXPECT_THROW(FieldText(grid, 3), std::out_of_range);
    EXPECT_EQ(FieldInteger(grid, 2), 1);
}

TEST(ParseGetStringDescriptorTest, OnlyTheSffKind) {
    using Parts = std::array<std::string, 4>;
    EXPECT_EQ(ParseGetStringDescriptor("{#sff:a:b#}c"), (Parts{"sff", "a", "b", "c"}));
    EXPECT_EQ(ParseGetStringDescriptor("{#sff:a#}"), (Parts{"sff", "a", "", ""}));
    EXPECT_EQ(ParseGetStringDescriptor("{#sff:util:get:list#}Port"),
              (Parts{"sff", "util", "get:list", "Port"}));
    for (const char* other :
         {"{#xyz:a#}", "{#SFF:a#}b", "{#sff#}b", "Port", "{#sff:a", "#}{#sff:a"})
        EXPECT_FALSE(ParseGetStringDescriptor(other)) << other;
}

TEST(TranslatePluginTextTest, FirstPairWithTheExactSourceText) {
    const JsonPtr table = ParseJson(R"({"dt": {
        "ls": ["Speed", ""],
        "ls": {"msgid": "Speed", "msgstr": "Скорость"},
        "ls": ["Speed", "second"],
        "ls": [1, "number"],
        "other": ["Port", "x"]}})");
    ASSERT_TRUE(table);
    EXPECT_EQ(TranslatePluginText(table.get(), "Speed"), "Скорость");
    EXPECT_EQ(TranslatePluginText(table.get(), "speed"), "speed");
    EXPECT_EQ(TranslatePluginText(table.get(), "Port"), "Port");
    EXPECT_EQ(TranslatePluginText(nullptr, "Speed"), "Speed");
}

}  // namespace
}  // namespace qrv::config
