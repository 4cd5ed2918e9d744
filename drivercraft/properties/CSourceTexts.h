#pragma once
// What the plug-in source generator may put into C text: names that are
// identifiers of C and C++ alike, numeric defaults that are literals of
// their type, string defaults escaped, comments on one line.
#include <string>
#include <string_view>

namespace qrv::drivercraft {

// An identifier (a letter or "_", then letters, digits and "_", ASCII only)
// that is no keyword of C or C++, no macro the generated text relies on, and
// not "ID", the structures' own member.
bool IsUsableCName(std::string_view name);
// A decimal literal the reader of that type word takes: int32 and uint32
// within their ranges, float and double as C writes them, bool true, false,
// 0 or 1. Any other type word takes no bare literal.
bool IsCLiteralOfType(std::string_view typeWord, std::string_view text);
// The text for the inside of a C string literal.
std::string CEscaped(std::string_view text);
// The text for a line comment: line breaks become blanks.
std::string CLineCommentText(std::string_view text);

}  // namespace qrv::drivercraft
