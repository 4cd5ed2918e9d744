// The written value in the device's terms, and the server's number texts.
#include <gtest/gtest.h>

#include <string>

#include "PathsFixture.h"
#include "core/DoubleTexts.h"
#include "core/WriteValueConversion.h"

namespace qrv::test {
namespace {

using TKind = TDeviceWriteValue::TKind;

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
    const std::string words =
        std::to_string(noon.dwHighDateTime) + "," + std::to_string(noon.dwLowDateTime);
    const TConversionCase cases[] = {
        {"scaled float", OPCQX_TYPE_FLOAT, true, 2, 10, "", 0, "30", TKind::Float, "10"},
        {"factor 0 unscaled", OPCQX_TYPE_FLOAT, true, 0, 10, "", 0, "30", TKind::Float, "30"},
        {"bounds before scaling", OPCQX_TYPE_FLOAT, true, 2, 10, "max", 25, "30", TKind::Refused,
         "refused"},
        {"int16 as display text", OPCQX_TYPE_INT16, false, 1, 0, "", 0, "12.7", TKind::Text,
         "12.700000"},
        {"scaled int32", OPCQX_TYPE_INT32, true, 2, 1, "", 0, "21", TKind::Text, "10.000000"},
        {"at the bound", OPCQX_TYPE_INT32, false, 1, 0, "max", 100, "100", TKind::Text,
         "100.000000"},
        {"past the bound", OPCQX_TYPE_INT32, false, 1, 0, "max", 100, "100.5", TKind::Refused,
         "refused"},
        {"rounded onto the bound", OPCQX_TYPE_INT32, false, 1, 0, "min", 10, "9.9999999",
         TKind::Text, "10.000000"},
        {"blanks and exponent", OPCQX_TYPE_DOUBLE, false, 1, 0, "", 0, " 1.5e2 ", TKind::Double,
         "150"},
        {"rounded to P", OPCQX_TYPE_DOUBLE, false, 1, 0, "", 0, "1.23456789", TKind::Double,
         "1.23457"},
        {"zero without a sign", OPCQX_TYPE_INT32, false, 1, 0, "", 0, "0", TKind::Text, "0.000000"},
        {"no number", OPCQX_TYPE_INT32, false, 1, 0, "", 0, "abc", TKind::Refused, "refused"},
        {"empty", OPCQX_TYPE_UINT16, false, 1, 0, "", 0, "", TKind::Refused, "refused"},
        {"infinite integer", OPCQX_TYPE_INT64, false, 1, 0, "", 0, "inf", TKind::Refused,
         "refused"},
        {"infinite double", OPCQX_TYPE_DOUBLE, false, 1, 0, "", 0, "inf", TKind::Double, "inf"},
        {"bool as is", OPCQX_TYPE_BOOL, false, 1, 0, "", 0, "true", TKind::Text, "true"},
        {"string as is", OPCQX_TYPE_STRING, false, 1, 0, "", 0, "a{:}192", TKind::Text, "a{:}192"},
        {"ole date", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "45000.5", TKind::DateTime, words},
        {"ole date to the second", OPCQX_TYPE_DATETIME, false, 1, 0, "", 0, "45000.500004",
         TKind::DateTime, words},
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
        TTeg& tag = f.AddTag(device, c.what, c.type);
        tag.TegCalculation = c.scale;
        tag.KoffA = c.a;
        tag.KoffB = c.b;
        tag.IsBoundMin = std::string(c.bounds) == "min";
        tag.IsBoundMax = std::string(c.bounds) == "max";
        tag.BoundMin = tag.BoundMax = c.bound;
        const TDeviceWriteValue value = ConvertWriteValue(tag, c.text, 6, 6);
        EXPECT_EQ(value.Kind, c.kind);
        EXPECT_EQ(Shown(value), c.expected);
    }
}

TEST(WriteValueConversion, PrecisionOf15IsTakenAndAboveItFallsBackTo6) {
    TPathsFixture f;
    TTeg& tag = f.AddTag(f.AddDevice("D1"), "T", OPCQX_TYPE_DOUBLE);
    EXPECT_DOUBLE_EQ(ConvertWriteValue(tag, "1.123456789", 15, 6).Double, 1.123456789);
    EXPECT_DOUBLE_EQ(ConvertWriteValue(tag, "1.123456789", 16, 6).Double, 1.123457);
    EXPECT_DOUBLE_EQ(ConvertWriteValue(tag, "1.123456789", -1, 6).Double, 1.123457);
}

TEST(DoubleTexts, FormatDoubleByPrecision) {
    struct TCase {
        double value;
        int precision;
        const char* text;
    };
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
