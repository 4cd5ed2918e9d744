// The tool's property grid without its window.
#include "propertygrid/PropertyGrid.h"

#include <gtest/gtest.h>

#include "DrivercraftTestSupport.h"

namespace qrv::drivercraft::testing {
namespace {

class RecordingNotifier : public config::FieldNotifier {
public:
    // Joins title and text into one string, so a test compares a message in one piece.
    void ShowFieldMessage(const std::string& title, const std::string& text) override {
        shown.push_back(title + ": " + text);
    }
    std::vector<std::string> shown;
};

class PropertyGridTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the notifier is alive here although it is
    // declared after the grid.
    PropertyGridTest() { grid.SetNotifier(&notifier); }

    // The tests finish with the returned reference before the next Add, so they do not rely on
    // fields staying in place while Fields grows. Names count from f1, whereas the grid addresses
    // fields from 0.
    TField& Add(TDataType type, std::string category = "c") {
        TField& field = grid.Fields.emplace_back();
        field.Name = "f" + std::to_string(grid.Fields.size());
        field.Category = std::move(category);
        field.DataType = type;
        return field;
    }
    std::string Text(size_t field) { return grid.FieldText(field); }

    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
    PropertyGridGlobals globals;
    PropertyGrid grid{globals, services};
    RecordingNotifier notifier;
};

TEST_F(PropertyGridTest, CategoriesInTheOrderOfTheirFirstField) {
    for (const char* category : {"A", "B", "A"}) Add(dtString, category);
    grid.RefreshFields();
    ASSERT_EQ(grid.Categories().size(), 2u);
    EXPECT_EQ(grid.Categories()[0].Name, "A");
    // Categories hold indexes into Fields: the third field joins A, although B came between.
    EXPECT_EQ(grid.Categories()[0].Fields, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(grid.Categories()[1].Fields, (std::vector<size_t>{1}));
    EXPECT_EQ(grid.IndexOf("B"), 1);
    // Category names are compared with regard to case, and -1 means not found.
    EXPECT_EQ(grid.IndexOf("b"), -1);
    grid.Fields.clear();
    grid.RefreshFields();
    EXPECT_TRUE(grid.Categories().empty());
}

TEST_F(PropertyGridTest, ValueTextsByKind) {
    Add(dtInteger).Data = int32_t(-7);
    Add(dtString).Data = std::string("s");
    TField& combo = Add(dtCombo);
    combo.ComboData = {"a", "b"};
    combo.Data = int32_t(1);
    // The colour number has red in its lowest byte: 0x0080FF is FF = 255 red, 80 = 128 green and
    // 00 blue.
    Add(dtColor).Data = int32_t(0x0080FF);
    Add(dtExtended).Data = 2.5L;
    // Rounds to zero at five decimals and must show without a minus sign.
    Add(dtExtended).Data = -0.000001L;
    Add(dtEditScript);
    Add(dtGetBytes).Data = std::string("01 02");
    Add(dtEditFonts);
    Add(dtChangePassword);
    Add(dtCalcScale);
    const std::vector<std::string> texts = {"-7", "s", "b", "255, 128, 0", "2.50000", "0.00000",
                                            "Вызов редактора скрипта...", "01 02",
                                            "Вызов редактора настройки шрифтов...", "Ввод пароля...",
                                            "Пересчитать по шкалам..."};
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Text(i), texts[i]) << i;
    EXPECT_EQ(grid.FieldColor(3), 0x0080FF);
    // A field that is not a colour gives no value, which differs from black, whose value is 0.
    EXPECT_FALSE(grid.FieldColor(0));
}

TEST_F(PropertyGridTest, IntegersAreCheckedAgainstTheirBounds) {
    TField& field = Add(dtInteger);
    field.MinIntValue = 1;
    field.MaxIntValue = 10;
    field.Data = int32_t(5);
    // Both bounds themselves are allowed. "1" comes last, so it is the value the refused entries
    // below must leave in place.
    for (const char* accepted : {"10", "1"}) {
        EXPECT_TRUE(grid.SetFieldValue(0, accepted));
        EXPECT_EQ(Text(0), accepted);
    }
    // The result is true for refused entries too, so it does not tell whether the value was taken;
    // the text and the notifier do.
    EXPECT_TRUE(grid.SetFieldValue(0, "11"));
    EXPECT_TRUE(grid.SetFieldValue(0, "0"));
    EXPECT_TRUE(grid.SetFieldValue(0, "1x"));
    EXPECT_EQ(Text(0), "1");
    EXPECT_EQ(notifier.shown, (std::vector<std::string>{"Error...: Value must be in range of 1 - 10!",
                                                        "Error...: Value must be in range of 1 - 10!",
                                                        "Error...: \"1x\" is not a valid number!"}));
    // The two options silence the messages, not the checks: the count stays at 3 and the value at
    // 1.
    grid.PropertyTreeOptions().ShowRangeError = false;
    grid.PropertyTreeOptions().ShowValidityError = false;
    grid.SetFieldValue(0, "11");
    grid.SetFieldValue(0, "x");
    EXPECT_EQ(notifier.shown.size(), 3u);
    EXPECT_EQ(Text(0), "1");
}

TEST_F(PropertyGridTest, ExtendedNumbersKeepFiveDecimals) {
    TField& field = Add(dtExtended);
    field.MinExtValue = 0.5;
    field.MaxExtValue = 2.5;
    field.Data = 1.0L;
    grid.SetFieldValue(0, "1.234567");
    EXPECT_EQ(Text(0), "1.23457");
    // The stored number is rounded as well, not just its text.
    EXPECT_NEAR(double(std::get<long double>(grid.Fields[0].Data)), 1.23457, 1e-12);
    // Rounding comes before the range check: 2.500004 lies above 2.5 but becomes 2.50000 and
    // passes.
    grid.SetFieldValue(0, "2.500004");
    EXPECT_EQ(Text(0), "2.50000") << "the rounded value is within the bound";
    grid.SetFieldValue(0, "3");
    grid.SetFieldValue(0, "abc");
    EXPECT_EQ(Text(0), "2.50000");
    // The bounds appear in their short form, 0.5 and 2.5, not with the five decimals of the value.
    EXPECT_EQ(notifier.shown, (std::vector<std::string>{"Error...: Value must be in range of 0.5 - 2.5!",
                                                        "Error...: \"abc\" is not a valid number!"}));
}

TEST_F(PropertyGridTest, ChoicesColoursAndTexts) {
    TField& combo = Add(dtCombo);
    combo.ComboData = {"a", "b"};
    combo.Data = int32_t(0);
    grid.SetFieldValue(0, "b");
    EXPECT_EQ(Text(0), "b");
    // Choices are matched with regard to case; "B" finds nothing and the former choice stays.
    grid.SetFieldValue(0, "B");
    EXPECT_EQ(Text(0), "b");
    Add(dtColor).Data = int32_t(0);
    grid.SetFieldValue(1, "255, 0, 0");
    EXPECT_EQ(std::get<int32_t>(grid.Fields[1].Data), 0x0000FF);
    // A colour text with two parts is refused and the red set before is kept.
    grid.SetFieldValue(1, "1,2");
    EXPECT_EQ(std::get<int32_t>(grid.Fields[1].Data), 0x0000FF);
    Add(dtEditFonts);
    grid.SetFieldValue(2, "Arial");
    EXPECT_EQ(std::get<std::string>(grid.Fields[2].Data), "Arial");

    EXPECT_EQ(ParseColorText("0, 0, 255"), 0xFF0000);
    // Each part is cut to its lowest byte: 256 gives 00, 513 gives 01 and -1 gives FF, with blue
    // in the highest place.
    EXPECT_EQ(ParseColorText("256, 513, -1"), 0xFF0100);
    for (const char* bad : {"", "1,2", "a,0,0", "1,2,3x"}) EXPECT_FALSE(ParseColorText(bad)) << bad;
}

TEST_F(PropertyGridTest, CommitsRaiseTheChangeFlag) {
    Add(dtString).Data = std::string("same");
    TField& combo = Add(dtCombo);
    combo.ComboData = {"a", "b"};
    combo.Data = int32_t(0);
    // Only the address matters; the grid passes it on as the object whose property changed.
    const int owner = 0;
    EXPECT_EQ(grid.CommitChoice(1, "a", &owner), "a");
    EXPECT_EQ(globals.WasPropertyChange, 0) << "a choice that keeps its text";
    EXPECT_EQ(globals.ObjectPropertyChange, nullptr);
    // Unlike a choice, a committed text raises the flag even when it equals the old one.
    EXPECT_EQ(grid.CommitText(0, "same", &owner), "same");
    EXPECT_EQ(globals.WasPropertyChange, 1);
    EXPECT_EQ(globals.ObjectPropertyChange, &owner);
    // Lowered by hand, so the next check can see the changed choice raise it again.
    globals.WasPropertyChange = 0;
    EXPECT_EQ(grid.CommitChoice(1, "b", &owner), "b");
    EXPECT_EQ(globals.WasPropertyChange, 1);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
