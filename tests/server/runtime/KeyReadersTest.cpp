/*
 * Exercises the small functions that turn the text after a key into a bool, an integer or a count
 * of milliseconds. The cases centre on the fallback: what comes back when a key is missing, empty
 * or unreadable, and whether the reader then writes its default into the list. Some readers change
 * the list they are given, so the tests check its lines as well as the result.
 */
#include "runtime/KeyReaders.h"

#include <gtest/gtest.h>

#include "runtime/ReadingInterval.h"

namespace qrv {
namespace {

TEST(KeyReadersTest, BoolReadersByWord) {
    struct Case {
        const char* line;
        bool plain;
        bool withDefaultTrue;
    };
    // Words match exactly, including case and blanks. "TRUE", "1" and " true" are not recognised,
    // so the plain readers return false and the third returns its default, just as for an empty or
    // missing key. A recognised false word wins over a default of true.
    const Case cases[] = {
        {"K=true", true, true},    {"K=True", true, true},     {"K=Истина", true, true},
        {"K=false", false, false}, {"K=Ложь", false, false},   {"K=TRUE", false, true},
        {"K=1", false, true},      {"K= true", false, true},   {"K=", false, true},
        {"Other=true", false, true},
    };
    for (const auto& c : cases) {
        TPropertyList list({c.line});
        EXPECT_EQ(GetBoolValue("K", list), c.plain) << c.line;
        EXPECT_EQ(ReadBoolKey("K", list), c.plain) << c.line;
        EXPECT_EQ(ReadBoolKeyOrDefault("K", list, true), c.withDefaultTrue) << c.line;
    }
}

TEST(KeyReadersTest, OrAddFalseAppendsAMissingKey) {
    TPropertyList list({"A=1"});
    EXPECT_FALSE(ReadBoolKeyOrAddFalse("EnableBreakingConnection", list));
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"A=1", "EnableBreakingConnection=False"}));
}

TEST(KeyReadersTest, OrAddFalseFillsAPresentEmptyKeyInPlace) {
    TPropertyList list({"K=", "B=2"});
    EXPECT_FALSE(ReadBoolKeyOrAddFalse("K", list));
    // The empty value is filled at its own position; no second K line appears at the end.
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"K=False", "B=2"}));
    TPropertyList on({"K=True"});
    EXPECT_TRUE(ReadBoolKeyOrAddFalse("K", on));
    EXPECT_EQ(on.Count(), 1u);
}

TEST(KeyReadersTest, WholeNumbers) {
    EXPECT_EQ(TextToIntOrDefault("12", 7), 12);
    EXPECT_EQ(TextToIntOrDefault("-3", 7), -3);
    EXPECT_EQ(TextToIntOrDefault("", 7), 7);
    // The whole text must be a number: trailing letters give the default, not 12. The same holds
    // for a number that does not fit in an int.
    EXPECT_EQ(TextToIntOrDefault("12a", 7), 7);
    EXPECT_EQ(TextToIntOrDefault("99999999999", 7), 7);
    TPropertyList list({"A=5", "B=x"});
    EXPECT_EQ(ReadIntKey(list, "A", 1), 5);
    EXPECT_EQ(ReadIntKey(list, "B", 1), 1);
    EXPECT_EQ(ReadIntKey(list, "C", 1), 1);
}

TEST(KeyReadersTest, IntOrDefaultWritesOnlyAMissingValue) {
    TPropertyList missing({"A=1"});
    EXPECT_EQ(ReadIntKeyOrDefault(missing, "RepeatCountForWrite", 3), 3);
    EXPECT_EQ(missing.Value("RepeatCountForWrite"), "3");
    TPropertyList bad({"RepeatCountForWrite=x"});
    // An unreadable value yields the default but stays in the list as it was; only a missing one
    // is written.
    EXPECT_EQ(ReadIntKeyOrDefault(bad, "RepeatCountForWrite", 3), 3);
    EXPECT_EQ(bad.Value("RepeatCountForWrite"), "x");
    TPropertyList untouched({"A=1"});
    // An empty key name gives 0, not the default, and adds no line.
    EXPECT_EQ(ReadIntKeyOrDefault(untouched, "", 3), 0);
    EXPECT_EQ(untouched.Count(), 1u);
}

TEST(KeyReadersTest, IntervalToMilliseconds) {
    struct Case {
        const char* number;
        const char* unit;
        int32_t ms;
    };
    // If either part cannot be read the result is 1000, and the other part is dropped: 5 "minutes"
    // is 1000, not 5000. The product must fit in 32 bits: 596 hours are 2145600000 and pass, 1000
    // hours are 3600000000 and fall back to 1000.
    const Case cases[] = {
        {"5", "мин", 300000}, {"5", "min", 300000}, {"250", "мс", 250},  {"250", "ms", 250},
        {"2", "с", 2000},     {"2", "s", 2000},     {"1", "час", 3600000}, {"1", "h", 3600000},
        {"5", "minutes", 1000}, {"5", "", 1000},    {"x", "s", 1000},    {"", "s", 1000},
        {"1000", "h", 1000},  // beyond 32 bits
        {"596", "h", 2145600000}, {"2147483647", "ms", 2147483647},
        {"-2147483648", "ms", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntervalToMilliseconds(c.number, c.unit), c.ms) << c.number << " " << c.unit;
}

}  // namespace
}  // namespace qrv
