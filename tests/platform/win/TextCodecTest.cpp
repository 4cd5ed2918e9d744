/*
 * Pins down the conversions between Windows-1251, UTF-8 and UTF-16 with fixed tables, round trips
 * over all byte values and a comparison with iconv. Bad input does not make a conversion fail:
 * Unicode output gets U+FFFD in its place and Windows-1251 output gets a question mark. The round
 * trips show that nothing is lost where both sides can hold the text, and the truncation tests
 * show that a view's length is respected.
 */
#include "win/TextCodec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the 256 byte values in order, so an index in the converted text equals the byte it came
// from. Byte 0 is included, which makes the length, not a terminator, mark the end.
std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(TextCodec, AllWindows1251BytesRoundTrip) {
    const std::string bytes = AllBytes();
    const std::u16string utf16 = win::Windows1251ToUtf16(bytes);
    // One UTF-16 unit per byte: every character of this code page lies in the Basic Multilingual
    // Plane, so no surrogate pairs arise.
    ASSERT_EQ(utf16.size(), 256u);
    EXPECT_EQ(win::Utf16ToWindows1251(utf16), bytes);
    EXPECT_EQ(win::Utf8ToWindows1251(win::Windows1251ToUtf8(bytes)), bytes);
    // The direct route to UTF-8 and the route through UTF-16 must give the same text.
    EXPECT_EQ(win::Utf16ToUtf8(utf16), win::Windows1251ToUtf8(bytes));
    for (int b = 0; b < 256; ++b) {
        // Repeats the round trip one byte at a time, so that a failure names the byte and no
        // neighbour can influence the result.
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(win::Utf16ToWindows1251(win::Windows1251ToUtf16(one)), one) << "byte " << b;
    }
}

TEST(TextCodec, Windows1251Characters) {
    const struct {
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {0x00, 0x0000}, {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x0402}, {0x88, 0x20AC},
        {0x98, 0x0098}, {0xA0, 0x00A0}, {0xA8, 0x0401}, {0xB8, 0x0451}, {0xB9, 0x2116},
        {0xC0, 0x0410}, {0xDF, 0x042F}, {0xE0, 0x0430}, {0xFF, 0x044F},
    };
    for (const auto& c : cases) {
        const std::string one(1, static_cast<char>(c.byte));
        EXPECT_EQ(win::Windows1251ToUtf16(one), std::u16string(1, c.character)) << int(c.byte);
    }
}

// The system's own table agrees on every byte it defines (it leaves 0x98 out).
TEST(TextCodec, AgreesWithTheSystemTable) {
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    // iconv_open reports failure as the value -1, not as null. Without the converter there is
    // nothing to compare with, so the test is skipped.
    if (cd == iconv_t(-1)) GTEST_SKIP() << "no CP1251 converter installed";
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98) continue;
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), size_t(-1)) << "byte " << b;
        // Joins the two bytes low first, as UTF-16LE stores them: byte 0xC0 gives 0x10, 0x04 and
        // so 0x0410.
        const char16_t expected = char16_t(out[0] | (out[1] << 8));
        EXPECT_EQ(win::Windows1251ToUtf16(std::string(1, in)), std::u16string(1, expected)) << "byte " << b;
    }
    iconv_close(cd);
}

TEST(TextCodec, CharactersWithoutAByteBecomeQuestionMarks) {
    // Of the five characters, U+0416 has the byte 0xC6 and the euro sign 0x88; the other two
    // non-ASCII ones have none and turn into question marks.
    EXPECT_EQ(win::Utf16ToWindows1251(u"A\u0416\u00E9\u20AC\u4E2D"), "A\xC6?\x88?");
    EXPECT_EQ(win::Utf16ToWindows1251(u"\U0001F600x"), "?x");  // one mark per character
    EXPECT_EQ(win::Utf16ToWindows1251(std::u16string{0xD800, u'x', 0xDC00}), "?x?");
    EXPECT_EQ(win::Utf8ToWindows1251("caf\xC3\xA9 \xD0\x96"), "caf? \xC6");
    EXPECT_EQ(win::Utf8ToWindows1251("\xFF"), "?");
}

TEST(TextCodec, InvalidUtf8BecomesReplacementCharacters) {
    // A byte that cannot start or continue a sequence costs one U+FFFD, while a correct but
    // unfinished beginning costs one in total: E0 80 AF gives three marks, E2 82 before "A" gives
    // one. That literal is split in two because a hex escape would otherwise swallow the "A" as
    // another digit.
    const struct {
        std::string input;
        std::u16string expected;
    } cases[] = {
        {"\x80", u"\uFFFD"},
        {"\xFF", u"\uFFFD"},
        {"\xF5\x80", u"\uFFFD\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82" "A", u"\uFFFDA"},                      // cut short, next byte kept
        {"a\xC3", u"a\uFFFD"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(win::Utf8ToUtf16(c.input), c.expected) << testing::PrintToString(c.input);
}

TEST(TextCodec, Utf8Validity) {
    // EF BF BD is U+FFFD properly encoded and counts as valid, so validity cannot be judged by
    // looking for U+FFFD in converted text. The explicit length 3 keeps the embedded zero byte.
    for (const std::string& valid : {std::string(), std::string("plain"), std::string("\xD0\x96\xE2\x82\xAC"),
                                    std::string("\xEF\xBF\xBD"), std::string("\xF4\x8F\xBF\xBF"),
                                    std::string("a\0b", 3)})
        EXPECT_TRUE(win::IsValidUtf8(valid)) << testing::PrintToString(valid);
    for (const std::string invalid : {"\x80", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xC3",
                                      "\xE2\x82" "A", "\xEF\xBF"})
        EXPECT_FALSE(win::IsValidUtf8(invalid)) << testing::PrintToString(invalid);
}

// Each proper prefix of a sequence, alone in a buffer of its exact size (the
// sanitizer build catches a read past it), and as a view in front of the
// rest of the sequence (which must not be looked at).
TEST(TextCodec, TruncatedUtf8AtTheEndIsNotReadPast) {
    for (const std::string full : {"\xD0\x96", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        // Stops short of the full size: a four-byte sequence is tried with 1, 2 and 3 bytes, each
        // of which must yield a single mark.
        for (size_t length = 1; length < full.size(); ++length) {
            auto exact = std::make_unique<char[]>(length);
            std::copy(full.begin(), full.begin() + length, exact.get());
            EXPECT_EQ(win::Utf8ToUtf16({exact.get(), length}), u"\uFFFD");
            EXPECT_EQ(win::Utf8ToUtf16(std::string_view(full).substr(0, length)), u"\uFFFD");
            EXPECT_EQ(win::Utf8ToWindows1251(std::string_view(full).substr(0, length)), "?");
        }
    }
}

TEST(TextCodec, LoneSurrogatesBecomeReplacementCharacters) {
    // In D800 D800 DC00 the first unit has no partner and is replaced, while the second still
    // pairs with DC00 into U+10000. A failed pairing must therefore not consume the unit after it.
    const struct {
        std::u16string input;
        std::string expected;
    } cases[] = {
        {{0xD800}, "\xEF\xBF\xBD"},
        {{0xDC00, u'a'}, "\xEF\xBF\xBD" "a"},
        {{u'a', 0xDBFF}, "a\xEF\xBF\xBD"},
        {{0xD800, 0xD800, 0xDC00}, "\xEF\xBF\xBD\xF0\x90\x80\x80"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(win::Utf16ToUtf8(c.input), c.expected);

    const std::u16string pair{0xD83D, 0xDE00};
    // Holds only the high half of a pair in a buffer of one unit; the view on the next check has
    // the low half right behind it. Both must give the same mark.
    auto exact = std::make_unique<char16_t[]>(1);
    exact[0] = pair[0];
    EXPECT_EQ(win::Utf16ToUtf8({exact.get(), 1}), "\xEF\xBF\xBD");
    EXPECT_EQ(win::Utf16ToUtf8(std::u16string_view(pair).substr(0, 1)), "\xEF\xBF\xBD");
}

TEST(TextCodec, Utf8AndUtf16RoundTrip) {
    const std::string text = "Hi \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x82\xAC \xF0\x9F\x98\x80";
    const std::u16string utf16 = win::Utf8ToUtf16(text);
    EXPECT_EQ(utf16, u"Hi \u041F\u0440\u0438\u0432\u0435\u0442 \u20AC \U0001F600");
    EXPECT_EQ(win::Utf16ToUtf8(utf16), text);
    EXPECT_EQ(win::Utf8ToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

}  // namespace
