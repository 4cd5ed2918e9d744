#pragma once
// Splitting a Windows command-line text into arguments by the Microsoft C
// run-time rules, so that texts written for Windows programs start the same
// arguments here.
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The first argument is the program name: quotes only group, backslashes
// are plain. Later arguments are separated by blanks and tabs; "..." groups,
// "" inside quotes is one literal quote, 2n backslashes before a quote give
// n backslashes and the quote groups, 2n+1 give n backslashes and a literal
// quote; other backslashes are plain. Leading blanks are skipped; an empty
// or blank text gives no arguments.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace win
