#pragma once
// Tables of typed setters and their texts over all tag types, shared by the
// value tests and by the same tests under a Russian locale.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace qrvtest {

// Every tag type, in the column order of the tables.
constexpr std::array<int32_t, 14> kAllTypes = {
    OPCQX_TYPE_BOOL,   OPCQX_TYPE_SBYTE,  OPCQX_TYPE_BYTE,   OPCQX_TYPE_INT16,  OPCQX_TYPE_UINT16,
    OPCQX_TYPE_INT32,  OPCQX_TYPE_UINT32, OPCQX_TYPE_INT64,  OPCQX_TYPE_UINT64, OPCQX_TYPE_FLOAT,
    OPCQX_TYPE_DOUBLE, OPCQX_TYPE_STRING, OPCQX_TYPE_DATETIME, OPCQX_TYPE_BYTESTRING,
};

constexpr const char* kZeroTime = "1601-01-01 00:00:00.000";

// One typed setter call and the text qrv_getTagAsString gives afterwards on
// a fresh tag of each type (columns as kAllTypes).
struct SetterCase {
    const char* name;
    std::function<void(OpcQX_tag_t*)> set;
    std::array<const char*, 14> text;
};

inline std::function<void(OpcQX_tag_t*)> SetText(const char* text) {
    return [text](OpcQX_tag_t* t) { qrv_setTagAsString(t, text, 192, nullptr); };
}

inline const std::vector<SetterCase>& SetterCases() {
    static const OpcQX_FILETIME sample = FileTime(kSampleTime);
    static const uint8_t bytes[] = {0x0A, 0xFF, 0x00};
    static const std::vector<SetterCase> cases = {
        {"Boolean 5 keeps the byte", [](OpcQX_tag_t* t) { qrv_setTagAsBoolean(t, 5, 192, nullptr); },
         {"5", "5", "5", "5", "5", "5", "5", "5", "5", "5.000000", "5.000000", "5", kZeroTime, "<null>"}},
        {"SByte -1", [](OpcQX_tag_t* t) { qrv_setTagAsSByte(t, -1, 192, nullptr); },
         {"1", "-1", "255", "-1", "65535", "-1", "4294967295", "-1", "18446744073709551615", "-1.000000",
          "-1.000000", "-1", kZeroTime, "<null>"}},
        {"Byte 200", [](OpcQX_tag_t* t) { qrv_setTagAsByte(t, 200, 192, nullptr); },
         {"1", "-56", "200", "200", "200", "200", "200", "200", "200", "200.000000", "200.000000", "200",
          kZeroTime, "<null>"}},
        {"Int16 -32768", [](OpcQX_tag_t* t) { qrv_setTagAsInt16(t, -32768, 192, nullptr); },
         {"1", "0", "0", "-32768", "32768", "-32768", "4294934528", "-32768", "18446744073709518848",
          "-32768.000000", "-32768.000000", "-32768", kZeroTime, "<null>"}},
        {"UInt16 65535", [](OpcQX_tag_t* t) { qrv_setTagAsUInt16(t, 65535, 192, nullptr); },
         {"1", "-1", "255", "-1", "65535", "65535", "65535", "65535", "65535", "65535.000000", "65535.000000",
          "65535", kZeroTime, "<null>"}},
        {"Int 256 is true for bool", [](OpcQX_tag_t* t) { qrv_setTagAsInt(t, 256, 192, nullptr); },
         {"1", "0", "0", "256", "256", "256", "256", "256", "256", "256.000000", "256.000000", "256", kZeroTime,
          "<null>"}},
        {"Int minimum", [](OpcQX_tag_t* t) { qrv_setTagAsInt(t, INT32_MIN, 192, nullptr); },
         {"1", "0", "0", "0", "0", "-2147483648", "2147483648", "-2147483648", "18446744071562067968",
          "-2147483648.000000", "-2147483648.000000", "-2147483648", kZeroTime, "<null>"}},
        {"UInt maximum", [](OpcQX_tag_t* t) { qrv_setTagAsUInt(t, UINT32_MAX, 192, nullptr); },
         {"1", "-1", "255", "-1", "65535", "-1", "4294967295", "4294967295", "4294967295",
          "4294967296.000000", "4294967295.000000", "4294967295", kZeroTime, "<null>"}},
        {"Int64 minus five billion", [](OpcQX_tag_t* t) { qrv_setTagAsInt64(t, -5000000000LL, 192, nullptr); },
         {"1", "0", "0", "3584", "3584", "-705032704", "3589934592", "-5000000000", "18446744068709551616",
          "-5000000000.000000", "-5000000000.000000", "-5000000000", kZeroTime, "<null>"}},
        {"Int64 minimum", [](OpcQX_tag_t* t) { qrv_setTagAsInt64(t, INT64_MIN, 192, nullptr); },
         {"1", "0", "0", "0", "0", "0", "0", "-9223372036854775808", "9223372036854775808",
          "-9223372036854775808.000000", "-9223372036854775808.000000", "-9223372036854775808", kZeroTime,
          "<null>"}},
        {"UInt64 maximum", [](OpcQX_tag_t* t) { qrv_setTagAsUInt64(t, UINT64_MAX, 192, nullptr); },
         {"1", "-1", "255", "-1", "65535", "-1", "4294967295", "-1", "18446744073709551615",
          "18446744073709551616.000000", "18446744073709551616.000000", "18446744073709551615", kZeroTime,
          "<null>"}},
        {"Float 2.5", [](OpcQX_tag_t* t) { qrv_setTagAsFloat(t, 2.5f, 192, nullptr); },
         {"1", "2", "2", "2", "2", "2", "2", "2", "2", "2.500000", "2.500000", "2.500000", kZeroTime, "<null>"}},
        {"Double 3.99 truncates", [](OpcQX_tag_t* t) { qrv_setTagAsDouble(t, 3.99, 192, nullptr); },
         {"1", "3", "3", "3", "3", "3", "3", "3", "3", "3.990000", "3.990000", "3.990000", kZeroTime, "<null>"}},
        {"Double -1.5 truncates", [](OpcQX_tag_t* t) { qrv_setTagAsDouble(t, -1.5, 192, nullptr); },
         {"1", "-1", "255", "-1", "65535", "-1", "4294967295", "-1", "18446744073709551615", "-1.500000",
          "-1.500000", "-1.500000", kZeroTime, "<null>"}},
        {"Double 1e20 saturates", [](OpcQX_tag_t* t) { qrv_setTagAsDouble(t, 1e20, 192, nullptr); },
         {"1", "-1", "255", "-1", "65535", "-1", "4294967295", "9223372036854775807", "18446744073709551615",
          "100000002004087734272.000000", "100000000000000000000.000000", "100000000000000000000.000000",
          kZeroTime, "<null>"}},
        {"Double NaN", [](OpcQX_tag_t* t) { qrv_setTagAsDouble(t, std::nan(""), 192, nullptr); },
         {"1", "0", "0", "0", "0", "0", "0", "0", "0", "nan", "nan", "nan", kZeroTime, "<null>"}},
        {"String True", SetText("True"),
         {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1.000000", "1.000000", "True", kZeroTime, "0000"}},
        {"String TRUE is a word", SetText("TRUE"),
         {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.000000", "0.000000", "TRUE", kZeroTime, "0000"}},
        {"String false", SetText("false"),
         {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.000000", "0.000000", "false", kZeroTime, "FA00"}},
        {"String -1", SetText("-1"),
         {"1", "-1", "255", "-1", "65535", "-1", "4294967295", "-1", "18446744073709551615", "-1.000000",
          "-1.000000", "-1", kZeroTime, "00"}},
        {"String 2.5", SetText("2.5"),
         {"1", "2", "2", "2", "2", "2", "2", "2", "2", "2.500000", "2.500000", "2.5", kZeroTime, "00"}},
        {"String with a comma reads up to it", SetText("2,5"),
         {"1", "2", "2", "2", "2", "2", "2", "2", "2", "2.000000", "2.000000", "2,5", kZeroTime, "00"}},
        {"String beyond 32 bits", SetText("99999999999"),
         {"1", "-1", "255", "-1", "65535", "2147483647", "4294967295", "99999999999", "99999999999",
          "99999997952.000000", "99999999999.000000", "99999999999", kZeroTime, "9999999999"}},
        {"String date-time", SetText("2020-01-02 03:04:05.006"),
         {"1", "-28", "228", "2020", "2020", "2020", "2020", "2020", "2020", "2020.000000", "2020.000000",
          "2020-01-02 03:04:05.006", "2020-01-02 03:04:05.006", "2020000002000004000000"}},
        {"String hex with odd digit", SetText("0aFF1"),
         {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.000000", "0.000000", "0aFF1", kZeroTime, "0AFF"}},
        {"String empty", SetText(""),
         {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.000000", "0.000000", "", kZeroTime, "<null>"}},
        {"String null", SetText(nullptr),
         {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.000000", "0.000000", "<null>", kZeroTime, "<null>"}},
        {"DateTime", [](OpcQX_tag_t* t) { qrv_setTagAsDateTime(t, &sample, 192, nullptr); },
         {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.000000", "0.000000", "<null>", "2020-01-02 03:04:05.006",
          "<null>"}},
        {"ByteString", [](OpcQX_tag_t* t) { qrv_setTagAsByteString(t, bytes, 3, 192, nullptr); },
         {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.000000", "0.000000", "<null>", kZeroTime, "0AFF00"}},
    };
    return cases;
}

}  // namespace qrvtest
