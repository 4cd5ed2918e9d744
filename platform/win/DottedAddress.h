#pragma once
// The one reader of an IPv4 address text, for the node page that refuses a
// bad one and for every socket that connects, sends or binds to it. Host
// names are not resolved.
#include <cstdint>
#include <optional>
#include <string_view>

namespace win {

// Exactly four decimal numbers of one to three digits, each at most 255,
// joined by "." and nothing else ("010.000.001.005" is 10.0.1.5): the
// address in network byte order (first number in the lowest-addressed
// byte). None for any other text.
std::optional<uint32_t> ParseDottedAddress(std::string_view text);

}  // namespace win
