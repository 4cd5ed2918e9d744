#include "config/ScriptTextCodec.h"

#include <gtest/gtest.h>

#include "config/TextCodecAlphabet.h"

namespace qrv::config {
namespace {

using codec::kTextCodecAlphabet;

std::string Chars(std::initializer_list<int> positions) {
    std::string out;
    for (int p : positions) out += kTextCodecAlphabet[size_t(p)];
    return out;
}

TEST(ScriptTextCodec, AlphabetHasSixtyFourDistinctCharactersWithoutPad) {
    for (size_t i = 0; i < kTextCodecAlphabet.size(); ++i) {
        EXPECT_EQ(kTextCodecAlphabet.find(kTextCodecAlphabet[i]), i);
        EXPECT_NE(kTextCodecAlphabet[i], '=');
    }
}

TEST(ScriptTextCodec, PaddedForm) {
    struct Case {
        std::string text, encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", Chars({24, 22, 9, 35})},
        {"ab", Chars({24, 22, 8}) + "="},
        {"a", Chars({24, 16}) + "=="},
        {"x0 ", Chars({30, 3}) + "=" + Chars({32})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeOptText(c.text), c.encoded) << c.text;
        EXPECT_EQ(DecodeOptText(c.encoded), c.text) << c.text;
    }
    // Position 0 is never written but still reads as 0.
    EXPECT_EQ(DecodeOptText(Chars({30, 3, 0, 32})), "x0 ");
}

TEST(ScriptTextCodec, PaddedFormHasNoLengthLimit) {
    const std::string text(30000, 'Z');
    EXPECT_EQ(DecodeOptText(EncodeOptText(text)), text);
}

TEST(ScriptTextCodec, StreamFormKeepsTheLastByte) {
    EXPECT_EQ(EncodeScriptText("ab"), Chars({24, 22, 8}));
    EXPECT_EQ(DecodeScriptText(Chars({24, 22, 8})), "ab");
    // Texts written without the final character read as they always did.
    EXPECT_EQ(DecodeScriptText(Chars({24, 22})), "a");
    EXPECT_EQ(EncodeScriptText("abc"), Chars({24, 22, 9, 35}));
    EXPECT_EQ(EncodeScriptText("").size(), 0u);
    EXPECT_EQ(DecodeScriptText(""), "");
    // The bytes "a", 0, "b" as a stored text holds them: the zero byte is dropped.
    EXPECT_EQ(DecodeScriptText(Chars({24, 16, 1, 34})), "ab");
}

TEST(ScriptTextCodec, StreamFormRoundTripsEveryLength) {
    std::string text;
    for (size_t n = 0; n <= 64; ++n) {
        const std::string encoded = EncodeScriptText(text);
        EXPECT_EQ(encoded.size(), (8 * n + 5) / 6) << n;
        EXPECT_EQ(DecodeScriptText(encoded), text) << n;
        text += char('!' + (n * 7) % 90);
    }
    const std::string cyrillic = "function OnRead() -- Чтение значения\r\n  return «ёЖ»\r\nend";
    EXPECT_EQ(DecodeScriptText(EncodeScriptText(cyrillic)), cyrillic);
    EXPECT_EQ(DecodeOptText(EncodeOptText("Пароль№1")), "Пароль№1");
}

TEST(ScriptTextCodec, StreamDecodingStopsOutsideTheAlphabet) {
    const std::string encoded = EncodeScriptText("abcdef");
    EXPECT_EQ(DecodeScriptText(encoded.substr(0, 4) + "=" + encoded.substr(4)), "abc");
    EXPECT_EQ(DecodeScriptText(encoded.substr(0, 4) + " " + encoded.substr(4)), "abc");
}

}  // namespace
}  // namespace qrv::config
