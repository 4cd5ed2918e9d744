#include "serving/ServedValue.h"

#include <gtest/gtest.h>

#include <limits>

#include "com/Bstr.h"
#include "com/HResult.h"
#include "core/ZaprosFT.h"
#include "serving/QualityWords.h"

namespace qrv::serving {
namespace {

using namespace com;

TEST(ServedValue, EachTypeFromItsSlot) {
    _ZaprosFT r;
    r.ValueBool = 1;
    r.ValueSByte = -3;
    r.ValueByte = 0x1FF;
    r.ValueInt16 = 70000;
    r.ValueUInt16 = 65535;
    r.ValueInt32 = -7;
    r.ValueUInt32 = 4000000000u;
    r.ValueFloat = 2.5f;
    r.ValueDouble = 1.0 / 3;
    r.ValueDate = 45000.5;
    r.ValueDateText = u"2023-03-15 12:00:00";
    r.ValueString = u"Привет";
    struct TCase {
        uint16_t Type;
        std::string Text;
        int64_t Value;
    };
    const TCase cases[] = {
        {VT_BOOL, "true", -1}, {VT_I1, "-3", -3},        {VT_UI1, "511", 0xFF},
        {VT_I2, "70000", 4464},          {VT_UI2, "65535", 65535}, {VT_I4, "-7", -7},
        {VT_UI4, "4000000000", 4000000000}, {VT_R4, "2.500000", 0},     {VT_R8, "0.333333", 0},
        {VT_DATE, "2023-03-15 12:00:00", 0}, {VT_ERROR, "", 0},
    };
    for (const auto& c : cases) {
        VARIANT row;
        row.vt = VT_BSTR;
        row.bstrVal = SysAllocString(u"old");
        EXPECT_EQ(ServedValue(r, c.Type, 0, 6, &row), c.Text) << c.Type;
        if (c.Type == VT_ERROR) {
            EXPECT_EQ(row.vt, VT_BSTR);
            VariantClear(&row);
            continue;
        }
        EXPECT_EQ(row.vt, c.Type);
        if (c.Type == VT_R4 || c.Type == VT_R8 || c.Type == VT_DATE) {
            VARIANT expected;
            expected.vt = VT_R8;
            expected.dblVal = c.Type == VT_R4 ? 2.5 : c.Type == VT_R8 ? 1.0 / 3 : 45000.5;
            VARIANT got;
            ASSERT_EQ(VariantChangeType(&got, &row, VT_R8), S_OK);
            EXPECT_FLOAT_EQ(got.dblVal, expected.dblVal) << c.Type;
        } else {
            VARIANT got;
            ASSERT_EQ(VariantChangeType(&got, &row, VT_I8), S_OK);
            EXPECT_EQ(got.llVal, c.Value) << c.Type;
        }
        VariantClear(&row);
    }
    VARIANT text;
    EXPECT_EQ(ServedValue(r, VT_BSTR, 0, 6, &text), "Привет");
    EXPECT_EQ(std::u16string(text.bstrVal), u"Привет");
    VariantClear(&text);
}

TEST(ServedValue, SixtyFourBitConversions) {
    _ZaprosFT wide;
    wide.TypeCode = 8;
    wide.ValueInt64 = (int64_t(1) << 32) + 1;
    VARIANT row;
    EXPECT_EQ(ServedValue(wide, VT_I4, 2, 6, &row), "4294967297");
    EXPECT_EQ(row.lVal, 1);
    wide.ValueInt64 = -5;
    EXPECT_EQ(ServedValue(wide, VT_I8, 1, 6, &row), "-5");
    EXPECT_EQ(row.vt, VT_I8);
    EXPECT_EQ(row.llVal, -5);
    EXPECT_EQ(ServedValue(wide, VT_BSTR, 1, 6, &row), "-5");
    EXPECT_EQ(std::u16string(row.bstrVal), u"-5");
    _ZaprosFT huge;
    huge.TypeCode = 9;
    huge.ValueUInt64 = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(ServedValue(huge, VT_BSTR, 1, 6, &row), "18446744073709551615");
    EXPECT_EQ(std::u16string(row.bstrVal), u"18446744073709551615");
    EXPECT_EQ(ServedValue(huge, VT_UI4, 2, 6, &row), "18446744073709551615");
    EXPECT_EQ(row.ulVal, 0xFFFFFFFFu);
    EXPECT_EQ(ServedValue(huge, VT_UI8, 5, 6, nullptr), "18446744073709551615");
    VariantClear(&row);
}

TEST(QualityWords, TableAndNumbers) {
    EXPECT_EQ(QualityWord(192), "GOOD");
    EXPECT_EQ(QualityWord(28), "OUT_OF_SERVICE");
    EXPECT_EQ(QualityWord(0xFFFE), "OUT_OF_SERVICE");
    EXPECT_EQ(QualityWord(24), "COMM_FAILURE");
    EXPECT_EQ(QualityWord(0), "BAD");
    EXPECT_EQ(QualityWord(4), "CONFIG_ERROR");
    EXPECT_EQ(QualityWord(5), "5");
}

}  // namespace
}  // namespace qrv::serving
