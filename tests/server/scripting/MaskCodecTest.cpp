/*
 * Checks the codec that turns answer bytes into values by a list of mask items, and single numbers
 * into request bytes. Decoding cases are compared as one line of text built by Show, encoding
 * cases byte by byte. A decoding item reads type, count, then byte order or text width, while an
 * encoding item has its order directly after the type. The expected values fix the default byte
 * orders and the fallbacks for malformed items.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drivers/MyMBBuf.h"
#include "scripting/MaskCodec.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Numbers as "%g", texts as 't' + their bytes in hex, joined by blanks.
std::string Show(const std::vector<qrv::TMaskValue>& values) {
    std::string text;
    for (const qrv::TMaskValue& value : values) {
        if (!text.empty()) text += ' ';
        if (!value.IsText) {
            char number[64];
            // Ten digits are needed to show a 32-bit value in full: 4294967294 would come out as
            // 4.29497e+09 with a plain "%g".
            snprintf(number, sizeof number, "%.10g", value.Number);
            text += number;
            continue;
        }
        text += 't';
        for (const char c : value.Text) {
            char hex[3];
            // Without the cast a negative char would be widened to FFFFFF80, and the three-byte
            // buffer would keep only "FF" instead of "80".
            snprintf(hex, sizeof hex, "%02X", uint8_t(c));
            text += hex;
        }
    }
    return text;
}

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// One decoding case: the mask items, the answer bytes, and the values as Show writes them. Bytes
// that no item takes come last as a text.
struct DecodeCase {
    std::vector<std::string> mask;
    Bytes bytes;
    std::string values;
};

TEST(DecodeByMask, Table) {
    // Default order swaps the bytes within each 16-bit word. For int32 the bytes 1, 2, 3, 4 give
    // 0x03040102 = 50594050, and 1, 0, 0, 0 give 256. An item that lacks enough bytes leaves them
    // to the rest: "int32:2" on six bytes gives one number and a text of two bytes.
    const DecodeCase cases[] = {
        {{"int16"}, {0x01, 0x02}, "258"},
        {{"int16:1:10"}, {0x01, 0x02}, "258"},
        {{"int16:1:01"}, {0x01, 0x02}, "513"},  // three-field order "01" keeps the wire order
        {{"int16"}, {0xFF, 0xFE}, "-2"},
        {{"uint16"}, {0xFF, 0xFE}, "65534"},
        {{"int32"}, {0x01, 0x00, 0x00, 0x00}, "256"},
        {{"uint32:1:3210"}, {0xFF, 0xFF, 0xFF, 0xFE}, "4294967294"},
        {{"int32:1:3210"}, {0xFF, 0xFF, 0xFF, 0xFE}, "-2"},
        {{"float:1:3210"}, {0x41, 0x20, 0x00, 0x00}, "10"},
        {{"double:1:76543210"}, {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}, "3.141592654"},
        {{"int16:2"}, {1, 2, 3, 4, 5}, "258 772 t05"},
        {{"int32:2"}, {1, 0, 0, 0, 7, 8}, "256 t0708"},
        {{"string", "int16"}, {0x41, 0x42, 0x43}, "t414243"},
        {{"byte:3"}, {0xFF, 0x01, 0x80, 0x09}, "255 1 128 t09"},
        {{"sint32:2:3"}, Of("012-45"), "12 -45"},
        {{"sdouble:1:4"}, Of("1,25"), "1.25"},
        {{"sint32:1:3"}, Of("1x2"), "0"},
        {{"sint32:1:4"}, Bytes{'4', '2', 0, '9'}, "42"},  // a zero byte ends the text
        {{"int16:1:10:x"}, {1, 2}, "t0102"},               // four fields decode nothing
        {{"nosuch", "int16"}, {1, 2}, "258"},
        {{"int16:x"}, {1, 2, 3, 4}, "258 t0304"},  // a count that is no integer counts as 1
        {{"sint32:1:0"}, Of("75"), "7 t35"},         // a width below 1 counts as 1
        {{"int16:1:2"}, {1, 2}, "258"},              // a digit not below the size: default order
        {{"int32:1:32x0"}, {1, 2, 3, 4}, "50594050"},  // non-digit: default "1032"
        {{"int16:1:9"}, {1, 2}, "258"},
        {{"int16"}, {}, ""},
        {{}, {1, 2}, "t0102"},
    };
    for (const DecodeCase& c : cases) {
        // DecodeByMask reorders the bytes it is given, so each case works on a copy.
        Bytes bytes = c.bytes;
        EXPECT_EQ(Show(qrv::DecodeByMask(bytes.data(), int(bytes.size()), c.mask)), c.values)
            << (c.mask.empty() ? "" : c.mask[0]);
    }
}

TEST(DecodeByMask, ReordersInPlace) {
    Bytes bytes{0x01, 0x02, 0x03, 0x04, 0x05};
    qrv::DecodeByMask(bytes.data(), int(bytes.size()), {"int16:2"});
    EXPECT_EQ(bytes, (Bytes{0x02, 0x01, 0x04, 0x03, 0x05}));
}

TEST(DecodeByMask, LongRestIsOneText) {
    // One text value holds at most 4095 bytes, so the "string" item takes that many and the
    // remaining 5000 - 4095 = 905 follow as the rest.
    Bytes bytes(5000, 'a');
    const auto values = qrv::DecodeByMask(bytes.data(), int(bytes.size()), {"string"});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].Text.size(), 4095u);
    EXPECT_EQ(values[1].Text.size(), 905u);
}

struct EncodeCase {
    std::string item;
    double value;
    Bytes bytes;
};

TEST(EncodeMaskValue, Table) {
    // Integer types drop the fraction and keep the low bits: 300 as a byte is 300 - 256 = 44 =
    // 0x2C, and -2.7 becomes -2. Types without a wider form of their own, such as "sint32" here,
    // give one byte, but "string" gives none.
    const EncodeCase cases[] = {
        {"int16", 258, {0x01, 0x02}},
        {"int16:01", 258, {0x02, 0x01}},
        {"int16:1:10", 258, {0x02}},  // three fields: one byte
        {"uint16", -1, {0xFF, 0xFF}},
        {"int16", 70000.9, {0x11, 0x70}},  // low 16 bits of 70000 = 0x1170
        {"int32", 1, {0x00, 0x01, 0x00, 0x00}},
        {"int32:3210", 0x01020304, {0x01, 0x02, 0x03, 0x04}},
        {"uint32:0123", -2.7, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"float:3210", 10, {0x41, 0x20, 0x00, 0x00}},
        {"double:76543210", 1, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"byte", 300, {0x2C}},
        {"byte", -1, {0xFF}},
        {"sint32", 5, {0x05}},
        {"nosuch", 7.9, {0x07}},
        {"string", 5, {}},
        {"int16:x1", 258, {0x01, 0x02}},   // overlay stops at the non-digit
        {"int16:9", 258, {0x01, 0x02}},    // '9' is not an order digit
        {"int16:22", 258, {0x01, 0x02}},   // digit not below the size: default
        {"int32:10", 0x01020304, {0x03, 0x04, 0x01, 0x02}},  // "10" over "10325476"
    };
    for (const EncodeCase& c : cases) {
        qrv::MyMBBuf buffer(16);
        const qrv::TRequestItem item = qrv::ParseRequestItem(c.item);
        qrv::EncodeMaskValue(item.Type, c.value, buffer, item.Order);
        EXPECT_EQ(Bytes(buffer.data, buffer.data + buffer.length), c.bytes) << c.item;
    }
}

TEST(EncodeMaskValue, EffectiveOrder) {
    // The given digits replace the start of the default "10325476" until the first character that
    // is no order digit: "3a21" changes only the first place. Anything after eight digits is
    // dropped.
    EXPECT_EQ(qrv::EffectiveEncodeOrder(""), "10325476");
    EXPECT_EQ(qrv::EffectiveEncodeOrder("01"), "01325476");
    EXPECT_EQ(qrv::EffectiveEncodeOrder("76543210999"), "76543210");
    EXPECT_EQ(qrv::EffectiveEncodeOrder("3a21"), "30325476");
}

TEST(EncodeMaskValue, HugeAndNanValuesAreSafe) {
    qrv::MyMBBuf buffer(16);
    qrv::EncodeMaskValue("int32", 1e300, buffer, "");
    qrv::EncodeMaskValue("int16", std::nan(""), buffer, "");
    // Only the sizes are fixed, 4 + 2 bytes; what is written for values outside the integer range
    // is left open.
    EXPECT_EQ(buffer.length, 6);
}

}  // namespace
