#pragma once
// Byte masks: the request encoder and the answer decoder that turn script
// numbers into wire bytes and wire bytes into script values. A mask item is
// a text of ":"-separated fields (type, count, order or width). Byte orders
// are digit texts naming, for result byte i, the input byte it is taken
// from; the default "10325476" swaps the bytes of each 16-bit word.
#include <cstdint>
#include <string>
#include <vector>

namespace qrv {

class MyMBBuf;

inline constexpr const char* DefaultByteOrder = "10325476";

// Reorders `size` bytes (2, 4 or 8) in place by the decoder's rule: an
// order shorter than the size, or one whose first `size` characters are not
// all digits below the size, counts as the default.
void ReorderBytes(uint8_t* bytes, int size, const std::string& order);

// The encoder's order: the text laid over the default from the left, at most
// 8 characters, up to its first character that is not "0".."7".
std::string EffectiveEncodeOrder(const std::string& order);

struct TRequestItem {
    std::string Type;  // empty: one byte as "byte"
    std::string Order;
};
TRequestItem ParseRequestItem(const std::string& item);

// Appends the encoded value (little-endian bytes reordered by the effective
// order); nothing for "string", one byte for "byte" and unknown types.
void EncodeMaskValue(const std::string& type, double value, MyMBBuf& buffer, const std::string& order);

// A decoded value: a number, or a text.
struct TMaskValue {
    bool IsText = false;
    double Number = 0;
    std::string Text;
};

// Decodes `length` bytes by the answer items, reordering multi-byte values
// in place; bytes no item consumed come last as one text value.
std::vector<TMaskValue> DecodeByMask(uint8_t* bytes, int length, const std::vector<std::string>& items);

}  // namespace qrv
