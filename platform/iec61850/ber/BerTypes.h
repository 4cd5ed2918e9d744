#pragma once
// Basic encoding rules: identifiers and the byte type shared by the reader
// and the writer.
#include <cstdint>
#include <vector>

namespace iec61850::ber {

using Bytes = std::vector<uint8_t>;

enum class TagClass : uint8_t { Universal = 0, Application = 1, Context = 2, Private = 3 };

struct Tag {
    TagClass cls = TagClass::Universal;
    bool constructed = false;
    uint32_t number = 0;

    bool operator==(const Tag&) const = default;
};

constexpr Tag Universal(uint32_t n, bool constructed = false) { return {TagClass::Universal, constructed, n}; }
constexpr Tag Application(uint32_t n, bool constructed = true) { return {TagClass::Application, constructed, n}; }
constexpr Tag Context(uint32_t n, bool constructed = false) { return {TagClass::Context, constructed, n}; }
constexpr Tag ContextConstructed(uint32_t n) { return {TagClass::Context, true, n}; }

// Universal tag numbers used here.
namespace universal {
constexpr uint32_t kBoolean = 1;
constexpr uint32_t kInteger = 2;
constexpr uint32_t kBitString = 3;
constexpr uint32_t kOctetString = 4;
constexpr uint32_t kNull = 5;
constexpr uint32_t kObjectIdentifier = 6;
constexpr uint32_t kExternal = 8;
constexpr uint32_t kSequence = 16;
constexpr uint32_t kSet = 17;
constexpr uint32_t kVisibleString = 26;
}  // namespace universal

constexpr Tag kSequenceTag = Universal(universal::kSequence, true);
constexpr Tag kSetTag = Universal(universal::kSet, true);

// A bit string: the bits from the first octet's most significant bit on.
struct BitString {
    Bytes bytes;
    uint32_t bitCount = 0;

    bool Bit(uint32_t i) const { return i < bitCount && (bytes[i / 8] & (0x80 >> (i % 8))) != 0; }
    bool operator==(const BitString&) const = default;
};

}  // namespace iec61850::ber
