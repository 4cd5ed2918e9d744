/*
 * Splits the text with one index that the readers share and move forward: first the program name
 * by its own simpler rule, then arguments until the text ends. An argument ends at a blank outside
 * quotes or at the end of the text, so a quote left open takes in all the rest.
 */
#include "win/CommandLine.h"

namespace win {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
}

std::string ReadProgramName(std::string_view s, size_t& i) {
    std::string name;
    bool quoted = false;
    for (; i < s.size() && (quoted || !IsBlank(s[i])); ++i) {
        if (s[i] == '"')
            quoted = !quoted;
        else
            name += s[i];
    }
    return name;
}

// Backslashes at s[i]: appended by the rules for what follows them; a quote
// that they escape is consumed, one that they do not is left for the caller.
void ReadBackslashes(std::string_view s, size_t& i, std::string& arg) {
    size_t end = i;
    while (end < s.size() && s[end] == '\\') ++end;
    const size_t count = end - i;
    i = end;
    if (i >= s.size() || s[i] != '"') {
        arg.append(count, '\\');
        return;
    }
    // Three backslashes before a quote: 3 / 2 = 1 is kept, and the odd one makes the quote
    // literal.
    arg.append(count / 2, '\\');
    if (count % 2 == 1) {
        arg += '"';
        ++i;
    }
}

// Called at a character that is not blank, so it consumes at least one and the caller's loop
// advances. A bare "" gives an empty argument.
std::string ReadArgument(std::string_view s, size_t& i) {
    std::string arg;
    bool quoted = false;
    while (i < s.size() && (quoted || !IsBlank(s[i]))) {
        if (s[i] == '\\') {
            ReadBackslashes(s, i, arg);
        } else if (s[i] != '"') {
            arg += s[i++];
        } else if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
            // The quoting stays on: "a""b" gives a"b.
            arg += '"';
            i += 2;
        } else {
            quoted = !quoted;
            ++i;
        }
    }
    return arg;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> args;
    size_t i = 0;
    SkipBlanks(commandLine, i);
    if (i == commandLine.size()) return args;
    args.push_back(ReadProgramName(commandLine, i));
    for (SkipBlanks(commandLine, i); i < commandLine.size(); SkipBlanks(commandLine, i))
        args.push_back(ReadArgument(commandLine, i));
    return args;
}

}  // namespace win
