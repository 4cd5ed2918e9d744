// The written value in the device's terms, and the server's number texts.
#include <gtest/gtest.h>

#include <string>

#include "PathsFixture.h"
#include "core/DoubleTexts.h"
#include "core/TagValueConversion.h"
#include "core/WriteValueConversion.h"

namespace qrv::test {
namespace {

using TKind = TDeviceWriteValue::TKind;

// One row of the conversion table: the tag's type, scaling and single bound, the written text, and
// the expected outcome. With scaling on, the raw value is (text - b) / a. The expected text is a
// std::string because the date rows use text built at run time.
struct TConversionCase {
    const char* what;
    int type;
    bool scale;
    double a, b;
    const char* bounds;  // "", "min", "max"
    double bound;
    const char* text;
    TKind kind;
    std::string expected;  // the text, or the number as "%g"
};

std::string Shown(const TDeviceWriteValue& value) {
    char text[64];
    switch (value.Kind) {
        case TKind::Float: std::snprintf(text, sizeof text, "%g", double(value.Float)); return text;
        case TKind::Double: std::snprintf(text, sizeof text, "%g", value.Double); return text;
        case TKind::Text: return value.Text;
        case TKind::DateTime:
            std::snprintf(text, sizeof text, "%u,%u", value.DateTime.dwHighDateTime,
                          value.DateTime.dwLowDateTime);
            return text;
        case TKind::Refused: return "refused";
    }
    return {};
}

TEST(WriteValueConversion, ValueTextsInTheDevicesTerms) {
    const win::FILETIME noon = FileTimeOf(2023, 3, 15, 12, 0, 0);
    // Has to outlive the table, which keeps a pointer to its characters in the "filetime words"
    // row.
    const std::string words =
        std::to_string(noon.dwHighDateTime) + "," + std::to_string(noon.dwLowDateTime);
    // Bounds apply to the engineering value: 30 exceeds a maximum of 25 although its raw value is
    // 10. Rounding comes first, so 9.9999999 becomes 10 and meets a minimum of 10. Both values
    // must fit: 3000000000 / 100000 = 30000 would suit INT16, but 3000000000 exceeds the int32
    // slot. In the dates, 45000.5 is noon on 15 March 2023, and the extra 0.000004 of a day, about
    // 0.35 seconds, is dropped.
    const TConversionCase cases[] = {
        {"scaled float", OPCQX_TYPE_FLOAT, true, 2, 10, "", 0, "30", TKind::Float, "10"},
        {"factor 0 unscaled", OPCQX_TYPE_FLOAT, true, 0, 10, "", 0, "30", TKind::Float, "30"},
        {"bounds before scaling", OPCQX_TYPE_FLOAT, true, 2, 10, "max", 25, "30", TKind::Refused,
         "refused"},
        {"float raw beyond the type", OPCQX_TYPE_FLOAT, true, 0.000001, 0, "", 0, "4e32",
         TKind::Refused, "refused"},
        {"float raw within the type", OPCQX_TYPE_FLOAT, true, 0.000001, 0, "", 0, "3e32",
         TKind::Float, "3e+38"},
        {"float beyond the type", OPCQX_TYPE_FLOAT, true, 1000, 0, "", 0, "4e38", TKind::Refused,
         "refused"},
        {"int16 truncated", OPCQX_TYPE_INT16, false, 1, 0, "", 0, "12.7", TKind::Text, "12"},
        {"scaled int32", OPCQX_TYPE_INT32, true, 2, 1, "", 0, "21", TKind::Text, "10"},
        {"at the bound", OPCQX_TYPE_INT32, false, 1, 0, "max", 100, "100", TKind::Text, "100"},
        {"past the bound", OPCQX_TYPE_INT32, false, 1, 0, "max", 100, "100.5", TKind::Refused,
         "refused"},
        {"rounded onto the bound", OPCQX_TYPE_INT32, false, 1, 0, "min", 10, "9.9999999",
         TKind::Text, "10"},
        // The raw value decides the type's range, whatever the scale.
        {"raw that fits", OPCQX_TYPE_INT16, true, 0.1, 0, "", 0, "3000", TKind::Text, "30000"},
        {"raw beyond int16", OPCQX_TYPE_INT16, true, 0.1, 0, "", 0, "4000", TKind::Refused,
         "refused"},
        {"raw at the int16 minimum", OPCQX_TYPE_INT16, true, 0.1, 0, "", 0, "-3276.8", TKind::Text,
         "-32768"},
        {"raw below the int16 minimum", OPCQX_TYPE_INT16, true, 0.1, 0, "", 0, "-3276.9",
         TKind::Refused, "refused"},
        {"raw beyond int16 by a factor of 0.01", OPCQX_TYPE_INT16, true, 0.01, 0, "", 0, "400",
         TKind::Refused, "refused"},
        {"engineering beyond int16, raw within", OPCQX_TYPE_INT16, true, 100, 0, "", 0, "40000",
         TKind::Text, "400"},
        {"offset takes the raw into range", OPCQX_TYPE_BYTE, true, 1, 100, "", 0, "355",
         TKind::Text, "255"},
        {"unsigned slot holds no sign", OPCQX_TYPE_UINT16, true, 1, -10, "", 0, "-5", TKind::Refused,
         "refused"},
        {"int32 slot of an int16 tag", OPCQX_TYPE_INT16, true, 100000, 0, "", 0, "3000000000",
         TKind::Refused, "refused"},
        // 64-bit whole numbers stay exact on their whole way.
        {"int64 beyond a double's digits", OPCQX_TYPE_INT64, false, 1, 0, "", 0, "9007199254740993",
         TKind::Text, "9007199254740993"},
        {"largest int64", OPCQX_TYPE_INT64, false, 1, 0, "", 0, " +9223372036854775807 ", TKind::Text,
         "9223372036854775807"},
        {"smallest int64", OPCQX_TYPE_INT64, false, 1, 0, "", 0, "-9223372036854775808", TKind::Text,
         "-9223372036854775808"},
        {"beyond int64", OPCQX_TYPE_INT64, false, 1, 0, "", 0, "9223372036854775808", TKind::Refused,
         "refused"},
        {"int64 from an exponent", OPCQX_TYPE_INT64, false, 1, 0, "", 0, "1.5e3", TKind::Text, "1500"},
        {"int64 with a fraction", OPCQX_TYPE_INT64, false, 1, 0, "", 0, "9007199254740993.75",
         TKind::Text, "9007199254740993"},
        {"scaled int64 exact", OPCQX_TYPE_INT64, true, 0.5, 0, "", 0, "4611686018427387903",
         TKind::Text, "9223372036854775806"},
        {"int64 engineering beyond its slot", OPCQX_TYPE_INT64, true, 10, 0, "", 0, "1e19",
         TKind::Refused, "refused"},
        {"uint64 exact", OPCQX_TYPE_UINT64, false, 1, 0, "", 0, "18446744073709550001", TKind::Text,
         "18446744073709550001"},
        {"largest uint64", OPCQX_TYPE_UINT64, false, 1, 0, "", 0, "18446744073709551615", TKind::Text,
         "18446744073709551615"},
        {"beyond uint64", OPCQX_TYPE_UINT64, false, 1, 0, "", 0, "18446744073709551616", TKind::Refused,
         "refused"},
        {"uint64 minus zero", OPCQX_TYPE_UINT64, false, 1, 0, "", 0, "-0", TKind::Text, "0"},
        {"uint64 below zero", OPCQX_TYPE_UINT64, false, 1, 0, "", 0, "-1", TKind::Refused, "refused"},
        {"uint64 on its bound", OPCQX_TYPE_UINT64, false, 1, 0, "max", 1e19, "10000000000000000000",
         TKind::Text, "10000000000000000000"},
        {"uint64 one past its bound", OPCQX_TYPE_UINT64, false, 1, 0, "max", 1e19,
         "10000000000000000001", TKind::Refused, "refused"},
        {"blanks and exponent", OPCQX_TYPE_DOUBLE, false, 1, 0, "", 0, " 1.5e2 ", TKind::Double,
         "150"},
        {"rounded to P", OPCQX_TYPE_DOUBLE, false, 1, 0, "", 0, "1.23456789", TKind::Double,
         "1.23457"},
        {"double beyond the type", OPCQX_TYPE_DOUBLE, false, 1, 0, "", 0, "1e309", TKind::Refused,
         "refused"},
        {"zero without a sign", OPCQX_TYPE_INT32, false, 1, 0, "", 0, "-0.0", TKind::Text, "0"},
        {"no number", OPCQX_TYPE_INT32, false, 1, 0, "", 0, "abc", TKind::Refused, "refused"},
        {"empty", OPCQX_TYPE_UINT16, false, 1, 0, "", 0, "", TKind::Refused, "refused"},
        {"infinite integer", OPCQX_TYPE_INT64, false, 1, 0, "", 0, "inf", TKind::Refused,
         "refused"},
        {"infinite double", OPCQX_TYPE_DOUBLE, false, 1, 0, "", 0, "inf", TKind::Double, "inf"},
        {"bool as is", OPCQX_TYPE_BOOL, false, 1, 0, "", 0, "true", TKind::Text, "true"},
        {"bool number as is", OPCQX_TYPE_BOOL, false, 1, 0, "", 0, " -2", TKind::Text, " -2"},
        {"bool no number", OPCQX_TYPE_BOOL, false, 1, 0, "", 0, "on", TKind::Refused, "refused"},
        {"string as is", OPCQX_TYPE_STRING, false, 1, 0, "", 0, "a{:}192", TKind::Text, "a{:}192"},
        {"ole date", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "45000.5", TKind::DateTime, words},
        {"ole date to the second", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "45000.500004",
         TKind::DateTime, words},
        {"ole date with a blank", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, " 45000.5", TKind::Refused,
         "refused"},
        {"ole date with an exponent", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "4.5e4", TKind::Refused,
         "refused"},
        {"no date", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "soon", TKind::Refused, "refused"},
        {"filetime words", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, words.c_str(), TKind::DateTime,
         words},
        {"words with blanks", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, " 7,  9", TKind::DateTime,
         "7,9"},
        {"second word missing", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "12,x", TKind::Refused,
         "refused"},
        {"words of 32 bits", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "4294967295,4294967295",
         TKind::DateTime, "4294967295,4294967295"},
        {"word beyond 32 bits", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "4294967296,1",
         TKind::Refused, "refused"},
        {"date out of range", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "99999999", TKind::Refused,
         "refused"},
    };
    TPathsFixture f;
    TDevice& device = f.AddDevice("D1");
    for (const TConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The row's title doubles as the tag's name, which keeps the tags of the one device apart.
        TTeg& tag = f.AddTag(device, c.what, c.type);
        tag.TegCalculation = c.scale;
        tag.KoffA = c.a;
        tag.KoffB = c.b;
        // At most one bound is switched on; the number is stored in both fields, but only the
        // flagged one counts.
        tag.IsBoundMin = std::string(c.bounds) == "min";
        tag.IsBoundMax = std::string(c.bounds) == "max";
        tag.BoundMin = tag.BoundMax = c.bound;
        // The last argument is P, the number of decimals the value is rounded to. The tag needs no
        // request record for this, since the conversion only uses its settings.
        const TDeviceWriteValue value = ConvertWriteValue(tag, c.text, 6);
        // Checked apart from the text because a float and a double of the same value are shown
        // alike.
        EXPECT_EQ(value.Kind, c.kind);
        EXPECT_EQ(Shown(value), c.expected);
    }
}

// P is accepted up to 15. Both 16 and -1 fall back to 6, which turns 1.123456789 into 1.123457.
TEST(WriteValueConversion, PrecisionOf15IsTakenAndAboveItFallsBackTo6) {
    TPathsFixture f;
    TTeg& tag = f.AddTag(f.AddDevice("D1"), "T", OPCQX_TYPE_DOUBLE);
    EXPECT_DOUBLE_EQ(ConvertWriteValue(tag, "1.123456789", 15).Double, 1.123456789);
    EXPECT_DOUBLE_EQ(ConvertWriteValue(tag, "1.123456789", 16).Double, 1.123457);
    EXPECT_DOUBLE_EQ(ConvertWriteValue(tag, "1.123456789", -1).Double, 1.123457);
}

// An integer tag's scaled value is rounded to P decimals before the type
// truncates it, reading and writing alike: a factor such as 0.3 lies below
// itself as a double, and the truncation of 2.9999... or 29.9999... would be
// one count short. Every whole raw value and every whole engineering value of
// a range is checked against exact integer arithmetic (the factor is k/100;
// no quotient has a fraction close enough to 1 for the rounding to lift it).
TEST(WriteValueConversion, ScaledIntegersRoundToPBeforeTheyTruncateBothWays) {
    TPathsFixture f;
    TDevice& device = f.AddDevice("D1");
    // The factors are whole hundredths, so each expected result can be calculated with integers
    // alone: 30 stands for 0.3 and 110 for 1.1.
    for (const int k : {30, 60, 70, 15, 110}) {
        SCOPED_TRACE("factor " + std::to_string(k) + "/100");
        TTeg& tag = f.AddTag(device, "T" + std::to_string(k), OPCQX_TYPE_INT32);
        // Reading stores its result in the request record, so the record must exist before
        // SetTagValueFromText is called.
        tag.CreateRequestRecord();
        tag.TegCalculation = true;
        tag.KoffA = k / 100.0;
        // Errors are counted rather than reported one by one; a broken rounding then gives a
        // single number per factor instead of thousands of messages.
        int wrongReads = 0, wrongWrites = 0, wrongRoundTrips = 0;
        for (int v = 1; v <= 3000; ++v) {
            tag.RequestRecord->ValueText = std::to_string(v);
            SetTagValueFromText(tag, 6, win::FILETIME{});
            // Integer division cuts just as the type does: at factor 0.3 a raw 10 gives 10 * 30 /
            // 100 = 3, and a raw 11 gives 3.3, cut to 3.
            wrongReads += tag.RequestRecord->ValueInt32 != v * k / 100;
            const TDeviceWriteValue raw = ConvertWriteValue(tag, std::to_string(v), 6);
            // The inverse calculation: 9 written at factor 0.3 must give 9 * 100 / 30 = 30.
            wrongWrites += raw.Text != std::to_string(v * 100 / k);
            // What the device was given reads back as the value written
            // wherever the factor lets a raw value give it.
            tag.RequestRecord->ValueText = raw.Text;
            SetTagValueFromText(tag, 6, win::FILETIME{});
            // Only values with a whole raw value can return unchanged. At 0.3, 9 becomes 30 and
            // reads back as 9, but 10 becomes 33 and reads back as 9.9, cut to 9, so it is left
            // out of the count.
            wrongRoundTrips += (v * 100 % k == 0) && tag.RequestRecord->ValueInt32 != v;
        }
        EXPECT_EQ(wrongReads, 0);
        EXPECT_EQ(wrongWrites, 0);
        EXPECT_EQ(wrongRoundTrips, 0);
    }
    // Texts with one decimal at factors of tenths: d/10 written at k/10 is
    // the raw value d/k, cut.
    for (const int k : {1, 2, 11, 17}) {
        SCOPED_TRACE("factor " + std::to_string(k) + "/10, fractional texts");
        TTeg& tag = f.AddTag(device, "F" + std::to_string(k), OPCQX_TYPE_INT32);
        tag.TegCalculation = true;
        tag.KoffA = k / 10.0;
        int wrong = 0;
        for (int d = 1; d <= 3000; ++d) {
            // Builds the decimal text from integers, so no floating-point formatting can affect
            // the input: d = 13 gives "1.3".
            const std::string text = std::to_string(d / 10) + "." + std::to_string(d % 10);
            // Both tenths cancel out: "5.0" at factor 1.7 is 50 / 17 = 2.94, cut to 2.
            wrong += ConvertWriteValue(tag, text, 6).Text != std::to_string(d / k);
        }
        EXPECT_EQ(wrong, 0);
    }
    // The cases of the faults, and fractions that are real ones still cut.
    struct TCase {
        int type;
        double a, b;
        const char* written;
        const char* raw;      // handed to the device
        const char* readRaw;  // a raw value read
        int read;
    };
    // Each row holds two independent checks, written to raw and readRaw to read. In the row with
    // an offset, (2.05 - 0.3) / 0.5 = 3.5 is cut to 3, and a raw 7 reads as 7 * 0.5 + 0.3 = 3.8,
    // also cut to 3. Negative values are cut towards zero: -3 * 1.1 = -3.3 reads as -3.
    const TCase cases[] = {
        {OPCQX_TYPE_INT32, 0.3, 0, "9", "30", "10", 3},
        {OPCQX_TYPE_INT32, 0.7, 0, "7", "10", "10", 7},
        {OPCQX_TYPE_INT16, 0.1, 0, "1.3", "13", "13", 1},
        {OPCQX_TYPE_INT16, 0.2, 0, "1.4", "7", "7", 1},
        {OPCQX_TYPE_INT16, 1.7, 0, "5.1", "3", "3", 5},
        {OPCQX_TYPE_INT16, 1.1, 0, "-3.3", "-3", "-3", -3},
        {OPCQX_TYPE_INT32, 1, 0, "3.5", "3", "3", 3},
        {OPCQX_TYPE_INT32, 0.5, 0.3, "2.05", "3", "7", 3},
        {OPCQX_TYPE_INT64, 0.3, 0, "9", "30", "10", 3},
        {OPCQX_TYPE_UINT64, 0.3, 0, "9", "30", "10", 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " x" + std::to_string(c.a) + " '" + c.written + "'");
        // The type is part of the name because "9" is written to tags of three different types.
        TTeg& tag = f.AddTag(device, std::string("C") + c.written + std::to_string(c.type), c.type);
        tag.CreateRequestRecord();
        tag.TegCalculation = true;
        tag.KoffA = c.a;
        tag.KoffB = c.b;
        EXPECT_EQ(ConvertWriteValue(tag, c.written, 6).Text, c.raw);
        tag.RequestRecord->ValueText = c.readRaw;
        SetTagValueFromText(tag, 6, win::FILETIME{});
        const _ZaprosFT& r = *tag.RequestRecord;
        // Each integer type has its own field in the record, so the one matching the tag's type
        // has to be picked. The cast from unsigned loses nothing, as the expected value is 3.
        const int64_t read = c.type == OPCQX_TYPE_INT16   ? r.ValueInt16
                             : c.type == OPCQX_TYPE_INT64 ? r.ValueInt64
                             : c.type == OPCQX_TYPE_UINT64 ? int64_t(r.ValueUInt64)
                                                           : r.ValueInt32;
        EXPECT_EQ(read, c.read);
    }
}

TEST(DoubleTexts, FormatDoubleByPrecision) {
    struct TCase {
        double value;
        int precision;
        const char* text;
    };
    // Ties go away from zero: 2.5 gives "3", -2.5 gives "-3" and 0.0078125 gives "0.007813". 0.15
    // gives "0.1" because its double lies just below 0.15. Precision 16 falls back to six decimals
    // with the zeros kept, while 10.0 at precision 6 loses them. A tiny negative number keeps its
    // sign as "-0".
    const TCase cases[] = {{1.23456789, 6, "1.234568"}, {10.0, 6, "10"},     {-2.5, 0, "-3"},
                           {2.5, 0, "3"},               {0.0078125, 6, "0.007813"},
                           {0.15, 1, "0.1"},            {12.5, 16, "12.500000"},
                           {-0.0000001, 6, "-0"},       {1e20, 2, "100000000000000000000"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDoubleByPrecision(c.value, c.precision), c.text);
    }
}

TEST(DoubleTexts, ParseDoubleText) {
    struct TCase {
        const char* text;
        double value;
    };
    // Reads the longest plain decimal number at the start and ignores the rest, so "-12.5abc"
    // gives -12.5 and "1e5" gives 1, as exponents are not understood. A leading blank already ends
    // the number, giving 0. The words are matched by exact case: "True" is 1, but "TRUE" is just
    // text without a number.
    const TCase cases[] = {{"True", 1},   {"false", 0},    {"TRUE", 0},    {"-12.5abc", -12.5},
                           {"+3", 3},     {".5", 0.5},     {"5.", 5},      {"1e5", 1},
                           {" 5", 0},     {"", 0},         {"-", 0},       {"45000.5", 45000.5}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseDoubleText(c.text), c.value);
    }
}

}  // namespace
}  // namespace qrv::test
