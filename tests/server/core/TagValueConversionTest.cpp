/*
 * Checks how a tag's value text becomes the typed value in its request record, and how the time
 * text helpers format and subtract. The conversion tests put a text in ValueText, run
 * SetTagValueFromText with a fixed time and read the slot of the tag's type back, often as text
 * through Slot(). Many convert twice on one tag, because the first value is what a rejected text
 * leaves in place and what the Prev fields receive. StoreTypedValueFromText and the time helpers
 * are checked on their own at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DeviceFixture.h"
#include "core/NodeTimeText.h"
#include "core/TagValueConversion.h"
#include "win/TextCodec.h"

namespace qrv::test {
namespace {

// The tag's value slot of its type, or its previous slot, as text for the
// tables.
std::string Slot(const TTeg& tag, bool previous = false) {
    const _ZaprosFT& r = *tag.RequestRecord;
    // The type number picks the slot. std::to_string prints types 10 and 11 with six decimals,
    // which is why the tables expect "3.000000" and not "3".
    switch (tag.Type) {
        case 1: return std::to_string(previous ? r.PrevBool : r.ValueBool);
        case 2: return std::to_string(previous ? r.PrevSByte : r.ValueSByte);
        case 3: return std::to_string(previous ? r.PrevByte : r.ValueByte);
        case 4: return std::to_string(previous ? r.PrevInt16 : r.ValueInt16);
        case 5: return std::to_string(previous ? r.PrevUInt16 : r.ValueUInt16);
        case 6: return std::to_string(previous ? r.PrevInt32 : r.ValueInt32);
        case 7: return std::to_string(previous ? r.PrevUInt32 : r.ValueUInt32);
        case 8: return std::to_string(previous ? r.PrevInt64 : r.ValueInt64);
        case 9: return std::to_string(previous ? r.PrevUInt64 : r.ValueUInt64);
        case 10: return std::to_string(previous ? r.PrevFloat : r.ValueFloat);
        case 11: return std::to_string(previous ? r.PrevDouble : r.ValueDouble);
        case 12: return win::Utf16ToUtf8(previous ? r.PrevString : r.ValueString);
        case 13: return win::Utf16ToUtf8(previous ? r.PrevDateText : r.ValueDateText);
        default: return "?";
    }
}

// The defaults change nothing: no calculation and no bounds. With calc set the value becomes a *
// value + b, so 10 with a = 2 and b = 1 gives 21; the bounds are applied to that result.
struct TScaling {
    bool calc = false;
    double a = 1, b = 0;
    bool isMin = false, isMax = false;
    double min = 0, max = 100;
};

struct TCase {
    int type;
    std::string text;
    std::string expected;
    TScaling scaling{};
    int precision = 6;
    // Rows with a text that types 6, 10 or 11 reject, such as "abc" or "12,5", expect this 7 back,
    // which shows that the slot was left alone.
    std::string previous = "7";  // converted first, without scaling
};

class ConversionTest : public ::testing::Test {
protected:
    // The counter gives each tag its own name, so one test can add many tags to the same device.
    TTeg& Tag(int type) { return fixture.AddTag(device, "T" + std::to_string(++count), type); }

    void Convert(TTeg& tag, const std::string& text, int precision = 6) {
        tag.RequestRecord->ValueText = text;
        SetTagValueFromText(tag, precision, now);
    }

    TDeviceFixture fixture;
    TDevice& device = fixture.AddDevice("D1");
    // A fixed time handed to each conversion, so the stamps can be compared exactly.
    win::FILETIME now{0x12345678u, 0x01D00000u};
    int count = 0;
};

TEST_F(ConversionTest, TablePerType) {
    const TScaling scale21{true, 2, 1};
    // 10 gives 2 * 10 + 1 = 21, which the upper bound cuts to 20; -5 gives -9 and passes.
    const TScaling max20{true, 2, 1, false, true, 0, 20};
    // The calculation is off here, yet the bound still applies. 5 is raised to 10.5, which an
    // integer slot stores as 10 and a double slot as 10.5.
    const TScaling min105{false, 1, 0, true, false, 10.5, 100};
    // Switches the calculation on without changing the value, so these rows show the rounding
    // alone: 2.5 at 0 decimals gives 3, and -2.5 gives -3, away from zero.
    const TScaling unit{true, 1, 0};
    // -5 * 0.5 is -2.5, which the integer slot cuts towards zero to -2.
    const TScaling half{true, 0.5, 0};
    // The types differ in what they accept. Type 1 takes "True" and "true" but not "TRUE", and any
    // of the tested nonzero numbers gives 1. Type 7 wraps -1 to 4294967295. Type 8 reads the
    // leading digits of "12abc" and gives 0 for an empty text, where type 6 keeps its old value
    // for "abc". For type 10, 1e39 is beyond the range of a float and is rejected. The large type
    // 8 rows fail if the value passes through a double, which cannot hold 9007199254740993.
    const TCase cases[] = {
        {1, "True", "1"}, {1, "true", "1"}, {1, "TRUE", "0"}, {1, "2", "1"}, {1, "0", "0"},
        {1, "on", "0"}, {1, "False", "0"},
        {4, "12.7", "12"}, {4, "-3.9", "-3"}, {3, "300", "300"}, {2, "-5", "-5"},
        {6, "10", "21", scale21}, {6, "10", "20", max20}, {6, "10", "10", min105},
        {6, "5", "10", min105}, {6, "abc", "7"}, {6, "12,5", "7"}, {6, " 42 ", "42"},
        // Negatives stay signed through the bounds and a fractional factor.
        {6, "-5", "-9", max20}, {6, "-20", "10", min105}, {6, "-5", "-2", half},
        {7, "4000000000", "4000000000"}, {7, "-1", "4294967295"}, {7, "10", "21", scale21},
        {8, "12abc", "12"}, {8, "", "0"}, {8, "-5000000000", "-5000000000"},
        {8, "  +77", "77"}, {8, "10", "21", scale21},
        {9, "18446744073709551615", "18446744073709551615"}, {9, "10", "21", scale21},
        // 64-bit values are scaled and bounded to the last digit.
        {8, "4611686018427387903", "9223372036854775806", {true, 2, 0}},
        {8, "9007199254740993", "9007199254740992", {false, 1, 0, false, true, 0, 9007199254740992.0}},
        {10, "2.5", "3.000000", unit, 0}, {10, "-2.5", "-3.000000", unit, 0},
        {10, "1.234", "1.230000", unit, 2}, {10, "12,5", "7.000000"}, {10, "1e39", "7.000000"},
        {10, "150", "100.000000", {false, 1, 0, false, true, 0, 100}},
        {11, "1.5", "4.000000", scale21}, {11, "2.346", "2.350000", unit, 2},
        {11, "-2.346", "-2.350000", unit, 2}, {11, "x", "7.000000"},
        {11, "1e20", "1e20", unit}, {11, "5", "10.500000", min105},
        // 15 decimals keep a factor that 6 (the fallback of 16) round to 0.
        {11, "10000000", "4.000000", {true, 0.0000004, 0}, 15},
        {11, "10000000", "0.000000", {true, 0.0000004, 0}, 16},
        {12, "текст", "текст"}, {13, "2024-03-05 10:00:00.000", "2024-03-05 10:00:00.000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " '" + c.text + "'");
        TTeg& tag = Tag(c.type);
        Convert(tag, c.previous);
        tag.TegCalculation = c.scaling.calc;
        tag.KoffA = c.scaling.a;
        tag.KoffB = c.scaling.b;
        tag.IsBoundMin = c.scaling.isMin;
        tag.IsBoundMax = c.scaling.isMax;
        tag.BoundMin = c.scaling.min;
        tag.BoundMax = c.scaling.max;
        Convert(tag, c.text, c.precision);
        // to_string would print all 21 digits and six decimals, so this expected text is only a
        // mark for comparing the double itself. 1e20 does not fit a 64-bit integer, so rounding by
        // way of one would spoil it.
        if (c.expected == "1e20") {
            EXPECT_EQ(tag.RequestRecord->ValueDouble, 1e20);
        } else {
            EXPECT_EQ(Slot(tag), c.expected);
        }
        // Holds for the rows with a rejected text too: the quality does not tell that the old
        // value was kept.
        EXPECT_EQ(tag.RequestRecord->Quality, 192);
    }
}

TEST_F(ConversionTest, StampsBeforeConvertingAndKeepsThePrevious) {
    TTeg& tag = Tag(10);
    _ZaprosFT& r = *tag.RequestRecord;
    Convert(tag, "1.5");
    r.Quality = 0;
    // A copy, because r refers to the live record and the next conversion overwrites its stamp.
    const win::FILETIME earlier = r.TimeStamp;
    now.dwLowDateTime += 10000;
    // The comma makes the text invalid for a float. The value stays 1.5, but stamp and quality are
    // renewed and the old ones move to the Prev fields.
    Convert(tag, "12,5");
    EXPECT_EQ(r.ValueFloat, 1.5f);
    EXPECT_EQ(r.PrevFloat, 1.5f);
    EXPECT_EQ(r.Quality, 192);
    EXPECT_EQ(r.PrevQuality, 0);
    EXPECT_EQ(win::FileTimeToUInt64(r.TimeStamp), win::FileTimeToUInt64(now));
    EXPECT_EQ(win::FileTimeToUInt64(r.PrevTimeStamp), win::FileTimeToUInt64(earlier));
}

TEST_F(ConversionTest, SuppliedStampIsUsedOnce) {
    TTeg& tag = Tag(6);
    _ZaprosFT& r = *tag.RequestRecord;
    // The supplied quality and time replace 192 and now for one conversion, which also clears the
    // flag; the second conversion is back to the defaults.
    r.StampSupplied = true;
    r.SuppliedQuality = 24;
    r.SuppliedTime = win::FILETIME{5, 6};
    Convert(tag, "1");
    EXPECT_EQ(r.Quality, 24);
    EXPECT_EQ(r.TimeStamp.dwLowDateTime, 5u);
    EXPECT_TRUE(r.TimeStampSet);
    EXPECT_FALSE(r.StampSupplied);
    Convert(tag, "2");
    EXPECT_EQ(r.Quality, 192);
    EXPECT_EQ(win::FileTimeToUInt64(r.TimeStamp), win::FileTimeToUInt64(now));
}

TEST_F(ConversionTest, DatetimeKeepsItsDateAndStringKeepsThePrevious) {
    TTeg& date = Tag(13);
    // Set by hand, since the conversion of type 13 stores the text and leaves the numeric date as
    // it is. Both are still copied to their Prev fields.
    date.RequestRecord->ValueDate = 45000.5;
    Convert(date, "a");
    Convert(date, "b");
    EXPECT_EQ(date.RequestRecord->ValueDate, 45000.5);
    EXPECT_EQ(date.RequestRecord->PrevDate, 45000.5);
    EXPECT_EQ(date.RequestRecord->PrevDateText, u"a");
    TTeg& text = Tag(12);
    Convert(text, "x");
    Convert(text, "y");
    EXPECT_EQ(text.RequestRecord->PrevString, u"x");
}

TEST_F(ConversionTest, EveryNumericTypeKeepsItsPreviousValue) {
    for (int type = 1; type <= 11; ++type) {
        SCOPED_TRACE(type);
        TTeg& tag = Tag(type);
        Convert(tag, "1");
        // 1 and 0 are valid for all eleven types and differ, so a slot copied too late, or from
        // another type, shows up.
        Convert(tag, "0");
        EXPECT_EQ(Slot(tag, true), type >= 10 ? "1.000000" : "1");
        EXPECT_EQ(Slot(tag), type >= 10 ? "0.000000" : "0");
    }
}

TEST_F(ConversionTest, Int64PreviousKeepsTheWholeValue) {
    TTeg& tag = Tag(8);
    // Does not fit 32 bits: a copy through a 32-bit integer would leave 705032704.
    Convert(tag, "5000000000");
    Convert(tag, "1");
    EXPECT_EQ(tag.RequestRecord->PrevInt64, 5000000000);
}

TEST_F(ConversionTest, PrecisionComesFromTheRunSettings) {
    TTeg& tag = Tag(10);
    tag.TegCalculation = true;
    fixture.core.Settings.FPPrecisionKoefficient = 1;
    // Set directly, because Convert() passes a precision and this test needs the overload that
    // takes it from the settings. One decimal turns 1.26 into 1.3.
    tag.RequestRecord->ValueText = "1.26";
    SetTagValueFromText(tag);
    EXPECT_FLOAT_EQ(tag.RequestRecord->ValueFloat, 1.3f);
}

// Stricter than the conversion above: "1.5" for type 6 and "abc" for type 9 give 0, and no earlier
// value is kept.
TEST_F(ConversionTest, StoreTypedValueFromText) {
    const std::tuple<int, std::string, std::string> cases[] = {
        {1, "3", "1"}, {1, "x", "0"}, {2, "-5", "-5"}, {6, "-12", "-12"}, {6, "1.5", "0"},
        {7, "4000000000", "4000000000"}, {8, "-5000000000", "-5000000000"}, {9, "abc", "0"},
        {9, "18446744073709551615", "18446744073709551615"}, {10, "1.5", "1.500000"},
        {11, "2.5", "2.500000"}, {11, "bad", "0.000000"}, {12, "s", "s"}, {13, "d", "d"}};
    for (const auto& [type, text, expected] : cases) {
        TTeg& tag = Tag(type);
        // A nonzero start, so the expected 0 for "1.5" in type 6 proves that the slot was written.
        tag.RequestRecord->ValueInt32 = 99;
        StoreTypedValueFromText(text, *tag.RequestRecord);
        EXPECT_EQ(Slot(tag), expected) << type << " " << text;
    }
}

TEST(NodeTimeText, IntToZeroPaddedStr) {
    // The zeros go in front of the sign, so -5 in width 3 is "0-5". The width is a minimum: 1234
    // in width 2 keeps all its digits.
    EXPECT_EQ(IntToZeroPaddedStr(-5, 3), u"0-5");
    EXPECT_EQ(IntToZeroPaddedStr(7, 3), u"007");
    EXPECT_EQ(IntToZeroPaddedStr(1234, 2), u"1234");
    EXPECT_EQ(IntToZeroPaddedStr(0, 0), u"0");
}

TEST(NodeTimeText, GetElapsedMs) {
    // Times are milliseconds within a day of 86400000. From 86399000 it is 1000 to midnight, plus
    // 500 after it, so 1500. A step back of at least an hour, such as 3600000 to 0, counts as
    // passing midnight.
    EXPECT_EQ(GetElapsedMs(86399000, 500), 1500u);
    EXPECT_EQ(GetElapsedMs(1000, 500), 0u);
    EXPECT_EQ(GetElapsedMs(500, 1000), 500u);
    EXPECT_EQ(GetElapsedMs(3600000, 0), 86400000u - 3600000u);
    // Less than an hour back is a clock going backwards, not a wrap.
    EXPECT_EQ(GetElapsedMs(3599999, 0), 0u);
}

TEST(NodeTimeText, FormatFileTime) {
    // The third field is the day of the week. It is 0 here although the date is a Tuesday, so the
    // result must come from the other fields.
    win::SYSTEMTIME st{2024, 3, 0, 5, 7, 8, 9, 42};
    win::FILETIME ft;
    ASSERT_TRUE(win::SystemTimeToFileTime(st, ft));
    char buffer[254];
    EXPECT_TRUE(FormatFileTime(ft.dwLowDateTime, ft.dwHighDateTime, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "2024-03-05 07:08:09.042");
    char small[10];
    // The full text needs 23 characters and a terminator. A buffer of 10 gets the first nine,
    // still terminated, and the call reports failure.
    EXPECT_FALSE(FormatFileTime(ft.dwLowDateTime, ft.dwHighDateTime, small, sizeof small));
    EXPECT_STREQ(small, "2024-03-0");
    EXPECT_FALSE(FormatFileTime(0xFFFFFFFFu, 0xFFFFFFFFu, buffer, sizeof buffer));
}

}  // namespace
}  // namespace qrv::test
