#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "config/FieldSet.h"
#include "config/FieldSetters.h"

namespace qrv::config {
namespace {

using testing::IdentityTranslator;
using testing::RecordingNotifier;

class RecordingView : public FieldSetView {
public:
    void FieldsRefreshed() override { calls.push_back("refreshed"); }
    void FieldsHidden() override { calls.push_back("hidden"); }
    std::vector<std::string> calls;
};

class FieldSetTest : public ::testing::Test {
protected:
    FieldSetTest() {
        grid.SetNotifier(&notifier);
        testing::UseMainGridTexts(grid);
    }

    // The text stored after editing the single field of the grid.
    std::string Edit(std::string_view text) {
        grid.SetFieldValue(0, text);
        return grid.FieldValueText(grid.Fields[0]);
    }

    IdentityTranslator translator;
    TPropertyGridGlobals globals;
    FieldSet grid{globals, translator};
    RecordingNotifier notifier;
};

TEST_F(FieldSetTest, CategoriesInOrderOfFirstUse) {
    RecordingView view;
    grid.SetView(&view);
    for (const char* category : {"B", "A", "B", "C"})
        SetStringField(grid, grid.Fields.size(), category, "f", "");
    grid.RefreshFields();
    ASSERT_EQ(grid.Categories().size(), 3u);
    EXPECT_EQ(grid.Categories()[0].Name, "B");
    EXPECT_EQ(grid.Categories()[0].Fields, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(grid.Categories()[1].Name, "A");
    EXPECT_EQ(grid.Categories()[2].Name, "C");
    EXPECT_EQ(grid.IndexOf("C"), 2);
    EXPECT_EQ(grid.IndexOf("c"), -1);

    grid.Fields.clear();
    grid.RefreshFields();
    grid.HideFields();
    EXPECT_TRUE(grid.Categories().empty());
    EXPECT_EQ(view.calls, (std::vector<std::string>{"refreshed", "refreshed", "hidden"}));
}

TEST_F(FieldSetTest, IntegerWithinRangeOrRefused) {
    SetIntegerField(grid, 0, "c", "n", 1, 10, 5);
    EXPECT_EQ(Edit("10"), "10");
    EXPECT_EQ(Edit("11"), "10");
    EXPECT_EQ(Edit("0"), "10");
    EXPECT_EQ(Edit("1x"), "10");
    EXPECT_EQ(Edit("007"), "7");
    EXPECT_EQ(Edit("1"), "1");
    EXPECT_EQ(notifier.messages,
              (std::vector<std::string>{"Ошибка: Значение  должно быть в диапазоне  1 - 10",
                                        "Ошибка: Значение  должно быть в диапазоне  1 - 10",
                                        "Ошибка: \"1x\" не правильное значение"}));

    grid.PropertyTreeOptions().ShowRangeError = false;
    grid.PropertyTreeOptions().ShowValidityError = false;
    EXPECT_EQ(Edit("11"), "1");
    EXPECT_EQ(Edit("x"), "1");
    EXPECT_EQ(notifier.messages.size(), 3u);
}

TEST_F(FieldSetTest, ExtendedRoundedToDecimalsBeforeTheRangeCheck) {
    globals.PropertiesPrecisionKoefficient = 2;
    SetExtendedField(grid, 0, "c", "x", 0, 100, 50);
    EXPECT_EQ(Edit("100.004"), "100.00");
    EXPECT_EQ(std::get<long double>(grid.Fields[0].Data), 100.0L);
    EXPECT_EQ(Edit("50"), "50.00");
    EXPECT_EQ(Edit("100.02"), "50.00");
    EXPECT_EQ(Edit("99.999"), "100.00");
    EXPECT_EQ(Edit("-0.004"), "0.00");
    EXPECT_EQ(Edit("-0.01"), "0.00");
    EXPECT_EQ(Edit("12,5"), "0.00");
    EXPECT_EQ(Edit("nan"), "0.00");
    EXPECT_EQ(Edit(" 1.5e1 "), "15.00");
    EXPECT_EQ(notifier.messages,
              (std::vector<std::string>{"Ошибка: Значение  должно быть в диапазоне  0 - 100",
                                        "Ошибка: Значение  должно быть в диапазоне  0 - 100",
                                        "Ошибка: \"12,5\" не правильное значение",
                                        "Ошибка: \"nan\" не правильное значение"}));

    SetExtendedField(grid, 0, "c", "x", -0.5L, 1e7L, 0);
    Edit("1e8");
    EXPECT_EQ(notifier.messages.back(), "Ошибка: Значение  должно быть в диапазоне  -0.5 - 1e+07");
}

TEST(RoundExTest, HalvesAwayFromZero) {
    struct Case {
        double value, factor, expected;
    };
    const Case cases[] = {{0.125, 100, 0.13},   {-0.125, 100, -0.13}, {1.005, 100, 1.0},
                          {99.999, 100, 100.0}, {2.5, 1, 3.0},        {-2.5, 1, -3.0},
                          {0.124, 100, 0.12}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FieldSet::RoundEx(c.value, c.factor), c.expected) << c.value;
}

TEST_F(FieldSetTest, ComboTakesOnlyExactItems) {
    SetBoolField(grid, 0, "c", "b", "false,true", "false");
    EXPECT_EQ(Edit("true"), "true");
    EXPECT_EQ(std::get<int64_t>(grid.Fields[0].Data), 1);
    EXPECT_EQ(Edit("True"), "true");
    EXPECT_EQ(Edit("false"), "false");
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(FieldSetTest, ColourComponentsModulo256) {
    grid.Fields.resize(1);
    grid.Fields[0].DataType = dtColor;
    grid.Fields[0].Data = int64_t(0);
    EXPECT_EQ(Edit("255, 128, 0"), "255, 128, 0");
    EXPECT_EQ(std::get<int64_t>(grid.Fields[0].Data), 33023);
    EXPECT_EQ(Edit("300, 1, 2"), "44, 1, 2");
    EXPECT_EQ(Edit("1, 2"), "44, 1, 2");
    EXPECT_EQ(Edit("a, b, c"), "44, 1, 2");
}

TEST_F(FieldSetTest, ValueTexts) {
    globals.PropertiesPrecisionKoefficient = 6;
    SetExtendedField(grid, 0, "c", "x", 0, 10, 1.5L);
    SetEditScriptField(grid, 1, "c", "s", "encoded");
    SetChangePasswordField(grid, 2, "c", "p", "secret");
    SetCalcScaleField(grid, 3, "c", "k", "");
    SetBoolField(grid, 4, "c", "b", "", "x");
    grid.Fields.resize(7);
    grid.Fields[5].DataType = dtEditFonts;
    grid.Fields[6].DataType = dtInteger;
    const std::vector<std::string> expected{"1.500000",
                                            "Вызов редактора скрипта...",
                                            "Ввод пароля...",
                                            "Пересчитать по шкалам...",
                                            "",
                                            "Вызов редактора программ...",
                                            ""};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(grid.FieldValueText(grid.Fields[i]), expected[i]) << i;

    globals.PropertiesPrecisionKoefficient = 0;
    EXPECT_EQ(grid.FieldValueText(grid.Fields[0]), "2");
}

TEST_F(FieldSetTest, ButtonFieldsStoreTheirTextUnchanged) {
    SetEditScriptField(grid, 0, "c", "s", "old");
    grid.SetFieldValue(0, "new script");
    EXPECT_EQ(std::get<std::string>(grid.Fields[0].Data), "new script");
    EXPECT_TRUE(grid.SetFieldValue(9, "beyond the fields"));
}

TEST(FormatFieldMessageTest, PlaceholdersTakeTheArgumentsInTurn) {
    EXPECT_EQ(FormatFieldMessage("%d - %D", {"1", "2"}), "1 - 2");
    EXPECT_EQ(FormatFieldMessage("%g..%G 100%%", {"0.5", "7"}), "0.5..7 100%");
    EXPECT_EQ(FormatFieldMessage("\"%s\" %n %x", {"a%d"}), "\"a%d\" %n %x");
    EXPECT_EQ(FormatFieldMessage("%d %d %d", {"1"}), "1  ");
    EXPECT_EQ(FormatFieldMessage("end %", {}), "end %");
}

}  // namespace
}  // namespace qrv::config
