#pragma once
// Decoding of BER elements from a byte span: each element's identifier and
// length are checked against the bytes that are there; indefinite lengths
// (which the protocols here never use) are refused. Nothing reads outside
// the span.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "BerTypes.h"

namespace iec61850::ber {

struct Element {
    Tag tag;
    std::span<const uint8_t> content;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : rest_(bytes) {}

    bool AtEnd() const { return rest_.empty(); }
    bool Failed() const { return failed_; }
    // The next element, or nothing at the end or when it is malformed (then
    // Failed() is true and every later call gives nothing).
    std::optional<Element> Next();
    // The next element when it has this tag (it is then consumed).
    std::optional<Element> NextIf(const Tag& tag);
    // The next element when it has this tag; otherwise the reader fails.
    std::optional<Element> Expect(const Tag& tag);
    const Tag* PeekTag();
    void Fail() { failed_ = true; }

private:
    std::span<const uint8_t> rest_;
    std::optional<Element> peeked_;
    bool failed_ = false;
};

// Content decoders; nothing for content of the wrong shape.
std::optional<int64_t> DecodeInteger(std::span<const uint8_t> content);
// A non-negative integer of up to 64 bits (a leading zero octet allowed).
std::optional<uint64_t> DecodeUnsigned(std::span<const uint8_t> content);
std::optional<bool> DecodeBoolean(std::span<const uint8_t> content);
std::optional<BitString> DecodeBitString(std::span<const uint8_t> content);
// Dotted text of the arcs.
std::optional<std::string> DecodeObjectIdentifier(std::span<const uint8_t> content);
bool IsNull(std::span<const uint8_t> content);
std::string Text(std::span<const uint8_t> content);
Bytes Copy(std::span<const uint8_t> content);

}  // namespace iec61850::ber
