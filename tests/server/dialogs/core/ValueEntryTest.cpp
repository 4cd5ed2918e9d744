// The value dialogs' checks, key filter, minus rule, date-time texts and
// the scale calculator's text.
#include "dialogs/core/ValueEntry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <cmath>

namespace qrv::dialogs {
namespace {

TEST(ValueChecks, IntegersParseStrictlyPerMode) {
    struct Case {
        std::string text;
        bool bits64, isSigned, ok;
    };
    const std::vector<Case> cases = {
        {"-2147483648", false, true, true},  {"2147483647", false, true, true},
        {"2147483648", false, true, false},  {"-2147483649", false, true, false},
        {"4294967295", false, false, true},  {"4294967296", false, false, false},
        {"-0", false, false, true},          {"-000", false, false, true},
        {"-1", false, false, false},         {"-", false, false, false},
        {"18446744073709551615", true, false, true}, {"18446744073709551616", true, false, false},
        {"-9223372036854775808", true, true, true},  {"9223372036854775808", true, true, false},
        {"300", false, true, true},          {"70000", false, false, true},
        {"", false, true, false},            {"1.0", false, true, false},
        {"1-2", false, true, false},         {" 1", false, true, false},
        {"007", false, true, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsIntegerText(c.text, c.bits64, c.isSigned), c.ok) << c.text;
}

TEST(ValueChecks, NumbersNeedDigitsAndOnePointAndStartTextsFollowTheWords) {
    for (const char* bad : {"", "1,5", "1.2.3", "-", ".", "1e5", "inf", "+1", "1 "})
        EXPECT_FALSE(IsNumberText(bad)) << bad;
    for (const char* good : {"-12.50", "0", "7", ".5", "-0.0"}) EXPECT_TRUE(IsNumberText(good)) << good;
    EXPECT_EQ(NumberStartText("false"), "0");
    EXPECT_EQ(NumberStartText("is true"), "1");
    EXPECT_EQ(NumberStartText("TRUE"), "TRUE");
    EXPECT_EQ(BoolStartText("TRUE"), "TRUE");
    EXPECT_EQ(BoolStartText("xFalsex"), "False");
    EXPECT_EQ(BoolStartText("true False"), "False");
    EXPECT_EQ(BoolStartText("it's true"), "true");
}

TEST(ValueKeys, TheFilterTakesDigitsOnePointAndPutsOneMinusInFront) {
    using F = TValueField;
    using A = TKeyAction;
    EXPECT_EQ(FilterValueKey(F::Number, true, u"12", u'-'), A::PrependMinus);
    EXPECT_EQ(FilterValueKey(F::Number, true, u"-12", u'-'), A::Drop);
    EXPECT_EQ(FilterValueKey(F::Number, true, u"12", u'.'), A::Pass);
    EXPECT_EQ(FilterValueKey(F::Number, true, u"1.2", u'.'), A::Drop);
    EXPECT_EQ(FilterValueKey(F::Number, false, u"12", u'.'), A::Drop);
    EXPECT_EQ(FilterValueKey(F::Scale, false, u"12", u'.'), A::Pass);
    EXPECT_EQ(FilterValueKey(F::Number, true, u"", u'7'), A::Pass);
    EXPECT_EQ(FilterValueKey(F::Number, true, u"", u'\b'), A::Pass);
    EXPECT_EQ(FilterValueKey(F::Number, true, u"", u'Ж'), A::Drop);
    EXPECT_EQ(FilterValueKey(F::Scale, true, u"", u','), A::Drop);
    EXPECT_EQ(FilterValueKey(F::Scale, true, u"", u'x'), A::Drop);
    EXPECT_EQ(FilterValueKey(F::Number, true, u"", u'A'), A::Drop);
    EXPECT_EQ(FilterValueKey(F::ByteString, true, u"", u'A'), A::Pass);
    EXPECT_EQ(FilterValueKey(F::ByteString, true, u"", u'a'), A::Drop);
    EXPECT_EQ(FilterValueKey(F::ByteString, true, u"", u'G'), A::Drop);
}

TEST(ValueKeys, TheMinusRuleMovesEveryMinusToTheFrontOnlyWhenTheFirstIsNotThere) {
    EXPECT_EQ(ApplyMinusRule(u"5-3-"), u"--53");
    EXPECT_EQ(ApplyMinusRule(u"12-"), u"-12");
    EXPECT_EQ(ApplyMinusRule(u"-1-2"), u"-1-2");
    EXPECT_EQ(ApplyMinusRule(u"12"), u"12");
}

TEST(DateTimeTexts, AValueTextGivesThePickersTheSerialAndTheDisplayText) {
    const TDateTimeParts parts = ReadDateTimeText("2024-03-05 14:07:09.123");
    ASSERT_TRUE(parts.Date && parts.Time);
    EXPECT_EQ(parts.Date->Year, 2024);
    EXPECT_EQ(parts.Date->Month, 3);
    EXPECT_EQ(parts.Date->Day, 5);
    EXPECT_EQ(parts.Time->Hour, 14);
    EXPECT_EQ(parts.Time->Minute, 7);
    EXPECT_EQ(parts.Time->Second, 9);
    EXPECT_EQ(FormatSerial(DateTimeSerial(*parts.Date, *parts.Time)), "45356.5882986111");
    EXPECT_EQ(DateTimeDisplayText(*parts.Date, *parts.Time), "2024-03-05 14:07:09");
    EXPECT_EQ(FormatSerial(DateTimeSerial({1899, 12, 30}, {})), "0");
    EXPECT_EQ(FormatSerial(DateTimeSerial({1899, 12, 29}, {12, 0, 0})), "-0.5");
}

TEST(DateTimeTexts, ANeverSetStampAndUnreadablePartsLeaveThePickersAlone) {
    const TDateTimeParts never = ReadDateTimeText("1601-01-01 00:00:00");
    EXPECT_FALSE(never.Date);
    EXPECT_FALSE(never.Time);
    const TDateTimeParts badDate = ReadDateTimeText("05.03.2024 14:07:09");
    EXPECT_FALSE(badDate.Date);
    const TDateTimeParts badTime = ReadDateTimeText("2024-02-30 25:00:00");
    EXPECT_FALSE(badTime.Date);
    EXPECT_FALSE(badTime.Time);
    const TDateTimeParts onlyDate = ReadDateTimeText("2024-3-5");
    ASSERT_TRUE(onlyDate.Date);
    EXPECT_EQ(onlyDate.Date->Day, 5);
    EXPECT_FALSE(onlyDate.Time);
    EXPECT_FALSE(ReadDateTimeText("").Date);
}

TEST(ScaleText, TwoRangesGiveTheFactorAndOffsetWithFiveDecimals) {
    struct Case {
        std::array<std::string, 4> fields;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{"0", "1000", "0", "100"}, "0.10000;0.00000"},
        {{"4", "20", "0", "100"}, "6.25000;-25.00000"},
        {{"1000", "0", "0", "100"}, "0.10000;0.00000"},
        {{"0", "1000", "100", "0"}, "0.10000;0.00000"},
        {{"5", "5", "0", "10"}, "10.00000;-50.00000"},
        {{"-10", "10", "0", "1"}, "0.05000;0.50000"},
    };
    for (const Case& c : cases) EXPECT_EQ(ComputeScaleText(c.fields).value_or("none"), c.text) << c.text;
    for (const char* bad : {"", "-", ".", "1,5", "x"}) EXPECT_FALSE(ComputeScaleText({"0", "1", "0", bad})) << bad;
    // Ranges whose factor or offset overflows give no scale; the largest
    // that do not still give one.
    const std::vector<std::array<std::string, 4>> overflowing = {
        {"0", "1", "-1e308", "1e308"}, {"0", "1e-308", "0", "1e308"}, {"1e308", "1.7e308", "-1e308", "0"}};
    for (const auto& fields : overflowing) EXPECT_FALSE(ComputeScaleText(fields)) << fields[2] << " " << fields[3];
    EXPECT_TRUE(ComputeScaleText({"0", "1", "0", "1e308"}));
    EXPECT_TRUE(ComputeScaleText({"0", "1", "-1e307", "1e307"}));
}

TEST(ScaleText, AFactorThatFiveDecimalsWouldMisstateGetsTheDigitsItNeeds) {
    const std::string text = ComputeScaleText({"0", "65535", "0", "1"}).value();
    const std::string factor = text.substr(0, text.find(';'));
    EXPECT_NE(factor, "0.00002");
    EXPECT_NEAR(std::stod(factor) * 65535.0, 1.0, 1e-9);
    EXPECT_EQ(text.substr(text.find(';')), ";0.00000");
    const std::string million = ComputeScaleText({"0", "1000000", "0", "1"}).value();
    EXPECT_NEAR(std::stod(million.substr(0, million.find(';'))), 1e-6, 1e-15);
    EXPECT_EQ(FormatScaleNumber(0.25), "0.25000");
    EXPECT_EQ(FormatScaleNumber(-0.0), "0.00000");
}

// A global locale with a decimal comma changes neither the texts written
// nor what is read, and nothing here replaces the locale.
struct TCommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ValueTexts, TheTextsUseThePointWhateverTheLocaleAndLeaveItAlone) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new TCommaPoint));
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(ComputeScaleText({"4", "20", "0", "100"}).value_or(""), "6.25000;-25.00000");
    EXPECT_EQ(FormatSerial(45356.5), "45356.5");
    EXPECT_TRUE(IsNumberText("1.5"));
    EXPECT_FALSE(IsNumberText("1,5"));
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cBefore);
    std::locale::global(previous);
}

}  // namespace
}  // namespace qrv::dialogs
