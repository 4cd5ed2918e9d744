/*
 * Runs SplitCommandLine over a table of command lines and compares the arguments with those
 * expected, the program name following rules of its own.
 */
#include "win/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Backslashes count only before a quote: three and a quote give one backslash and a plain quote,
// four give two and open a quoted part. A doubled quote inside quotes gives one quote and leaves
// the part open, so a"b"" c d is a single argument up to the end of the line.
TEST(CommandLine, SplitsByTheCRuntimeRules) {
    const struct {
        std::string line;
        Args expected;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"prog", {"prog"}},
        {"  prog  a  ", {"prog", "a"}},
        {"prog\ta\tb", {"prog", "a", "b"}},
        {R"(prog "a b c" d e)", {"prog", "a b c", "d", "e"}},
        {R"(prog "ab\"c" "\\" d)", {"prog", R"(ab"c)", R"(\)", "d"}},
        {R"(prog a\\\b d"e f"g h)", {"prog", R"(a\\\b)", "de fg", "h"}},
        {R"(prog a\\\"b c d)", {"prog", R"(a\"b)", "c", "d"}},
        {R"(prog a\\\\"b c" d e)", {"prog", R"(a\\b c)", "d", "e"}},
        {R"(prog a"b"" c d)", {"prog", R"(ab" c d)"}},
        {R"(prog "a""b")", {"prog", R"(a"b)"}},
        {R"(prog """")", {"prog", R"(")"}},
        {R"(prog "" "")", {"prog", "", ""}},
        {R"(prog "unterminated text)", {"prog", "unterminated text"}},
        {R"(prog trailing\)", {"prog", R"(trailing\)"}},
        {R"(prog \\server\share)", {"prog", R"(\\server\share)"}},
        // The program name: quotes group, backslashes are plain.
        {R"("C:\Program Files\x.exe" -a)", {R"(C:\Program Files\x.exe)", "-a"}},
        {R"(C:\dir\"a b"\x.exe next)", {R"(C:\dir\a b\x.exe)", "next"}},
        {R"(a\"b c)", {R"(a\b c)"}},
        {R"(qrv.exe "/srv/qrv data/qrvparameters.prf" )", {"qrv.exe", "/srv/qrv data/qrvparameters.prf"}},
    };
    for (const auto& c : cases) EXPECT_EQ(win::SplitCommandLine(c.line), c.expected) << c.line;
}

}  // namespace
