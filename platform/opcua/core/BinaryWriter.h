#pragma once
// Appends the little-endian primitives of the binary encoding to a buffer.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/Types.h"

namespace opcua {

class BinaryWriter {
public:
    void Boolean(bool v) { Byte(v ? 1 : 0); }
    void Byte(uint8_t v) { buf_.push_back(v); }
    void SByte(int8_t v) { Byte(uint8_t(v)); }
    void UInt16(uint16_t v) { Little(v, 2); }
    void Int16(int16_t v) { Little(uint16_t(v), 2); }
    void UInt32(uint32_t v) { Little(v, 4); }
    void Int32(int32_t v) { Little(uint32_t(v), 4); }
    void UInt64(uint64_t v) { Little(v, 8); }
    void Int64(int64_t v) { Little(uint64_t(v), 8); }
    void Float(float v);
    void Double(double v);
    // Empty text is written as null (length -1), which peers read as "no
    // text" (an empty index range, for one, is not a range of length 0).
    void String(std::string_view v);
    // Keeps an empty text as length 0, for values whose emptiness matters.
    void StringValue(std::string_view v);
    void NullString() { Int32(-1); }
    // An empty byte string is written as null (length -1).
    void Bytes(std::span<const uint8_t> v);
    void Raw(std::span<const uint8_t> v) { buf_.insert(buf_.end(), v.begin(), v.end()); }
    void Guid(const opcua::Guid& g);

    size_t Size() const { return buf_.size(); }
    // Overwrites a 32-bit field written earlier (a length or size).
    void PatchUInt32(size_t offset, uint32_t v);
    const std::vector<uint8_t>& Data() const { return buf_; }
    std::vector<uint8_t> Take() { return std::move(buf_); }

private:
    void Little(uint64_t v, int bytes);
    std::vector<uint8_t> buf_;
};

}  // namespace opcua
