// The dialogs' shared helpers: the script codec, yes/no values and the
// property-grid setters.
#include <gtest/gtest.h>

#include "model/Dkutils.h"
#include "model/PropertyGridFields.h"

namespace qrv::drivercraft {
namespace {

TEST(Dkutils, TheCodecKeepsEveryByteAndStopsAtAForeignCharacter) {
    // Each character carries six bits, so three bytes fill exactly four characters and need no
    // padding.
    EXPECT_EQ(EncodeText64("abc").size(), 4u);
    EXPECT_EQ(DecodeText64(EncodeText64("abc")), "abc");
    // The last group is padded, so no byte of a four-byte text is lost.
    const std::string four = EncodeText64("abcd");
    // The first three bytes give four characters; the eight bits of the fourth byte need two more,
    // which makes six.
    EXPECT_EQ(four.size(), 6u);
    EXPECT_EQ(DecodeText64(four), "abcd");
    // Decoding ends at the first character outside the alphabet and keeps what came before it, so
    // "xyz" is lost without any error being reported.
    EXPECT_EQ(DecodeText64(EncodeText64("abc") + "!" + EncodeText64("xyz")), "abc");
    EXPECT_EQ(DecodeText64(EncodeText64("-- Счёт\r\n")), "-- Счёт\r\n");
    EXPECT_EQ(DecodeText64(""), "");
}

TEST(Dkutils, OnlyThreeWordsReadAsTrue) {
    config::TPropertyList list;
    // The same entry is overwritten on each pass. It is stored as "Flag" and read as "flag", so
    // the lookup of the name ignores letter case while the value is compared exactly: "True"
    // counts, "TRUE" doesn't.
    for (const char* value : {"Истина", "true", "True", "TRUE", "Ложь", "false", "1", ""}) {
        list.SetValue("Flag", value);
        const bool expected = std::string(value) == "Истина" || std::string(value) == "true" ||
                              std::string(value) == "True";
        EXPECT_EQ(ReadBoolValue("flag", list), expected) << value;
    }
    EXPECT_FALSE(ReadBoolValue("Missing", list));
}

TEST(PropertyGridFields, SettersGrowTheListAndReplaceTheEntry) {
    TFieldList fields;
    // Writing index 2 of an empty list grows it to three entries, so entries 0 and 1 exist before
    // anyone has set them.
    SetTreeStringField(fields, 2, "Main", "Name", "Pump");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[2].DataType, dtString);
    EXPECT_EQ(std::get<std::string>(fields[2].Data), "Pump");
    EXPECT_EQ(fields[2].Category, "Main");

    // The numbers go in as minimum, maximum, value: -5 and 10 are the bounds, 7 is the data.
    SetTreeIntegerField(fields, 0, "Main", "Count", -5, 10, 7);
    EXPECT_EQ(fields[0].DataType, dtInteger);
    EXPECT_EQ(std::get<int32_t>(fields[0].Data), 7);
    EXPECT_EQ(fields[0].MinIntValue, -5);
    EXPECT_EQ(fields[0].MaxIntValue, 10);

    // An index already in use is overwritten in place: the size stays 3 and the type changes along
    // with the data.
    SetTreeScriptField(fields, 2, "Main", "Script", "return 1");
    EXPECT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[2].DataType, dtEditScript);
    EXPECT_EQ(std::get<std::string>(fields[2].Data), "return 1");
}

TEST(PropertyGridFields, ChoicesAreCutAtCommasAndLineBreaksAndTheCurrentOneIsChosen) {
    struct Case {
        const char* choices;
        const char* current;
        std::vector<std::string> items;
        int32_t chosen;
    };
    // Empty items are dropped, so "c" in "a,,b\r\nc\n" has index 2. Quotes protect a comma, and a
    // doubled quote inside them stands for one. Spaces are part of an item. A current value that
    // matches nothing, letter case included, selects 0, which is also the result for an empty
    // list, so 0 doesn't prove that an item exists.
    const Case cases[] = {
        {"a,b,c", "b", {"a", "b", "c"}, 1},
        {"a,b,c", "B", {"a", "b", "c"}, 0},
        {"a,,b\r\nc\n", "c", {"a", "b", "c"}, 2},
        {"\"x,y\",z", "x,y", {"x,y", "z"}, 0},
        {"\"say \"\"hi\"\"\",z", "z", {"say \"hi\"", "z"}, 1},
        {" a , b", " b", {" a ", " b"}, 1},
        {"", "a", {}, 0},
    };
    for (const Case& c : cases) {
        TFieldList fields;
        SetTreeChoiceField(fields, 0, "Main", "Type", c.choices, c.current);
        EXPECT_EQ(fields[0].DataType, dtCombo);
        EXPECT_EQ(fields[0].ComboData, c.items) << c.choices;
        EXPECT_EQ(std::get<int32_t>(fields[0].Data), c.chosen) << c.choices;
    }
}

}  // namespace
}  // namespace qrv::drivercraft
