#pragma once
// Letter-case conversion of UTF-8 names (Latin and Cyrillic letters), for
// protocol and package file names.
#include <string>
#include <string_view>

namespace qrv::drivers {

std::string ToLowerText(std::string_view text);
std::string ToUpperText(std::string_view text);
// The text with its first letter in upper case: a message made to follow
// other words, shown on its own.
std::string WithCapitalFirst(std::string_view text);

}  // namespace qrv::drivers
