/*
 * Checks the bit functions that scripts find in the tables bit and server by running short Lua
 * expressions and comparing the printed result. Run gives the returned values as text, joined by
 * "|", so a failed pcall reads as "false|" and the message. The plain 32-bit operations are tried
 * in bit, while BitToData and BitFromData are tried in both tables, which share results but differ
 * in their error texts.
 */
#include <string>

#include "ScriptTestState.h"

namespace {

using BitLibrary = ScriptStateTest;

struct Case {
    const char* expression;
    const char* result;
};

TEST_F(BitLibrary, PatternOperations) {
    // Results are signed 32-bit numbers, so 4294967295 reads as -1. Halves round away from zero:
    // 1.5 gives 2 and -2.5 gives -3. The shifts differ at 32: BitLshift and BitArshift start again
    // from 0, so a left shift of 1 by 33 gives 2, while BitRshift gives 0 from 32 on. A fractional
    // count is cut, so 256 shifted right by 4.9 is 256 / 16 = 16.
    const Case cases[] = {
        {"bit.BitCast(4294967295)", "-1"},     {"bit.BitCast(2147483648)", "-2147483648"},
        {"bit.BitCast(1.5)", "2"},             {"bit.BitCast(-1.5)", "-2"},
        {"bit.BitCast(2.5)", "3"},             {"bit.BitCast(-2.5)", "-3"},
        {"bit.BitNot(0)", "-1"},               {"bit.BitAnd(12, 10)", "8"},
        {"bit.BitOr(12, 10, 1)", "15"},        {"bit.BitXor(5)", "5"},
        {"bit.BitXor(5, 1, 4)", "0"},          {"bit.BitOr('12', 3)", "15"},
        {"bit.BitLshift(1, 31)", "-2147483648"}, {"bit.BitLshift(1, 32)", "1"},
        {"bit.BitLshift(1, 33)", "2"},         {"bit.BitRshift(-1, 28)", "15"},
        {"bit.BitRshift(-1, 32)", "0"},        {"bit.BitRshift(-1, 127)", "0"},
        {"bit.BitRshift(256, 4.9)", "16"},     {"bit.BitArshift(-16, 2)", "-4"},
        {"bit.BitArshift(-16, 32)", "-16"},    {"bit.bits", "32"},
        {"bit.band(12, 10)", "8"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(std::string("return ") + c.expression), c.result) << c.expression;
}

TEST_F(BitLibrary, ArgumentErrorsNameThePosition) {
    const std::string andError = Run("return pcall(bit.BitAnd, 1, 'x')");
    EXPECT_NE(andError.find("bad argument #2"), std::string::npos) << andError;
    // Both arguments are bad and the error names the second, so the shift count is checked before
    // the value.
    const std::string shiftError = Run("return pcall(bit.BitRshift, 'x', 'y')");
    EXPECT_NE(shiftError.find("bad argument #2"), std::string::npos) << shiftError;
}

TEST_F(BitLibrary, BitToDataAndBitFromData) {
    for (const char* table : {"bit", "server"}) {
        const std::string t = table;
        // Data is treated as 64 bits and a fraction is cut towards zero: bit 63.7 is bit 63, bit
        // -0.5 is bit 0, and 5.9 is read as 5. Clearing bit 0 of -1 leaves 2^64 - 2, which a
        // double cannot hold and rounds to 2^64. The comparisons with 2^63 are there because the
        // printed form keeps just 14 digits.
        const Case cases[] = {
            {"BitToData(0, true, 3)", "8"},
            {"BitToData(255, false, 0)", "254"},
            {"BitToData(0, true, 63)", "9.2233720368548e+18"},
            {"BitToData(0, true, 63) == 2^63", "true"},
            {"BitToData(-1, false, 0) == 2^64", "true"},
            {"BitToData(0, true, 63.7) == 2^63", "true"},
            {"BitToData(0, true, -0.5)", "1"},
            {"BitFromData(5, 2)", "true"},
            {"BitFromData(5, 1)", "false"},
            {"BitFromData(5.9, 0)", "true"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Run("return " + t + "." + c.expression), c.result) << t << "." << c.expression;
    }
    // The tables hold two separate functions, so a change to one does not reach the other.
    EXPECT_EQ(Run("return bit.BitToData == server.BitToData"), "false");
}

// Each call once in `bit` (fixed texts) and once in `server` (catalogue
// texts through the error convention).
TEST_F(BitLibrary, BitDataMessages) {
    struct MessageCase {
        const char* call;
        const char* bitMessage;
        const char* serverMessage;
    };
    // Data given as the string '1' is refused here, although bit.BitOr('12', 3) above accepts a
    // numeric string. The limits for a bit number are 0 and 63 inclusive, so -1 and 64 are the
    // nearest values outside.
    const MessageCase cases[] = {
        {"BitToData('1', true, 1)", "BitToData : aгумент (1) data должен быть числовым",
         "BitToData : первый аргумент должен быть числом"},
        {"BitToData(1, '1', 1)", "BitToData : aгумент (2) значение бита должно быть булевым",
         "BitToData : второй аргумент должен быть true/false"},
        {"BitToData(1, true, 64)", "BitToData : aгумент (3) номер бита должен быть >= 0 и <= 63",
         "BitToData : третий аргумент должен быть >= 0 и <= 63"},
        {"BitToData(1, true, 'x')", "BitToData : aгумент (3) номер бита должен быть числовым",
         "BitToData : третий аргумент должен быть числом"},
        {"BitFromData(nil, 1)", "BitToData : aгумент (1) data должен быть числовым",
         "BitToData : первый аргумент должен быть числом"},
        {"BitFromData(1, -1)", "BitToData : aгумент (2) номер бита должен быть >= 0 и <= 63",
         "BitToData : второй аргумент должен быть >= 0 и <= 63"},
        {"BitFromData(1, '3')", "BitToData : aгумент (2) номер бита должен быть числовым",
         "BitToData : второй аргумент должен быть числом"},
    };
    for (const MessageCase& c : cases) {
        // The whole text is compared, so a position such as a chunk name and line in front of the
        // message would fail the test.
        EXPECT_EQ(Run(std::string("return pcall(function() return bit.") + c.call + " end)"),
                  std::string("false|") + c.bitMessage)
            << c.call;
        EXPECT_EQ(Run(std::string("return pcall(function() return server.") + c.call + " end)"),
                  std::string("false|") + c.serverMessage)
            << c.call;
    }
}

}  // namespace
