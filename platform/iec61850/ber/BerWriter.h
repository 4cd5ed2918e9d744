#pragma once
// Encoding of BER elements: definite lengths in the shortest form, integers
// in the fewest octets.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "BerTypes.h"

namespace iec61850::ber {

void AppendLength(Bytes& out, size_t length);
void AppendElement(Bytes& out, const Tag& tag, std::span<const uint8_t> content);
Bytes Tlv(const Tag& tag, std::span<const uint8_t> content);
// A constructed element of the parts in order.
Bytes Constructed(const Tag& tag, std::initializer_list<std::span<const uint8_t>> parts);
Bytes Join(std::initializer_list<std::span<const uint8_t>> parts);

Bytes Integer(const Tag& tag, int64_t value);
Bytes Unsigned(const Tag& tag, uint64_t value);
Bytes Boolean(const Tag& tag, bool value);
Bytes String(const Tag& tag, std::string_view text);
Bytes Null(const Tag& tag);
Bytes BitStringElement(const Tag& tag, const BitString& bits);
// The arcs of a dotted text; an arc that is no number counts as 0.
Bytes ObjectIdentifier(const Tag& tag, std::string_view dotted);

}  // namespace iec61850::ber
