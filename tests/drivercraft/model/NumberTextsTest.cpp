// The five-decimal number text and the tool's widening of 8-bit literals.
#include <gtest/gtest.h>

#include "model/NumberTexts.h"

namespace qrv::drivercraft {
namespace {

TEST(FormatFixed5, WritesFiveDecimalsOrNoneAndReturnsTheLength) {
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {
        {12.5L, "12.50000"},  {-0.25L, "-0.25000"},  {3.000001L, "3"},     {0.0L, "0"},
        {0.987654L, "0.98765"}, {0.05L, "0.05000"},  {-7.0L, "-7"},        {4294967295.0L, "4294967295"},
        // Just below a whole number in double precision, a whole number in single precision.
        {1.15, "1.15000"},
        // A fraction that rounds up to a whole one carries into the integer part.
        {2.9999999999L, "3"},
    };
    for (const Case& c : cases) {
        char text[FormatFixed5Size];
        const size_t length = FormatFixed5(text, c.value);
        EXPECT_STREQ(text, c.text) << double(c.value);
        EXPECT_EQ(length, std::string(c.text).size()) << double(c.value);
        EXPECT_EQ(FormatNumber5(c.value), c.text) << double(c.value);
    }
}

TEST(Cp1251ToUnicode, MapsYoAndTheRussianLettersAndStopsAtTheZeroByte) {
    EXPECT_EQ(Cp1251ToUnicode("\xA8\xB8\xC0\xFF"), u"\u0401\u0451\u0410\u044F");
    EXPECT_EQ(Cp1251ToUnicode(std::string_view("Ab\xCF\0x", 5)), u"Ab\u041F");
}

}  // namespace
}  // namespace qrv::drivercraft
