#pragma once
// Reads the primitives of the binary encoding from a peer's bytes. Every
// read is bounds-checked; lengths are checked against the limits and the
// bytes left, so a lying length never allocates.
#include <cstdint>
#include <span>
#include <string>

#include "core/Types.h"

namespace opcua {

struct DecodeLimits {
    uint32_t maxStringLength = 1u << 20;
    uint32_t maxByteStringLength = 1u << 24;
    uint32_t maxArrayLength = 1u << 20;
    uint32_t maxDepth = 16;  // nesting of Variants, DataValues, DiagnosticInfos
};

class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> data, DecodeLimits limits = {})
        : data_(data), limits_(limits) {}

    bool Boolean() { return Byte() != 0; }
    uint8_t Byte();
    int8_t SByte() { return int8_t(Byte()); }
    uint16_t UInt16() { return uint16_t(Little(2)); }
    int16_t Int16() { return int16_t(Little(2)); }
    uint32_t UInt32() { return uint32_t(Little(4)); }
    int32_t Int32() { return int32_t(Little(4)); }
    uint64_t UInt64() { return Little(8); }
    int64_t Int64() { return int64_t(Little(8)); }
    float Float();
    double Double();
    std::string String();
    ByteString Bytes();
    opcua::Guid Guid();
    std::span<const uint8_t> Raw(size_t n);
    // Length of an array that follows; -1 (null) reads as 0. Each element
    // takes at least minElementSize bytes, which bounds the count.
    uint32_t ArrayLength(size_t minElementSize = 1);

    size_t Remaining() const { return data_.size() - pos_; }
    size_t Position() const { return pos_; }
    const DecodeLimits& Limits() const { return limits_; }

    // Counts nesting while decoding a recursive type.
    class DepthGuard {
    public:
        explicit DepthGuard(BinaryReader& r);
        ~DepthGuard() { --r_.depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        BinaryReader& r_;
    };

private:
    uint64_t Little(int bytes);
    void Need(size_t n) const;

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    DecodeLimits limits_;
    uint32_t depth_ = 0;
};

}  // namespace opcua
