/*
 * Builds a message by appending to one growing buffer, lowest byte first. Variable-length values
 * get a signed 32-bit length in front, which is why longer ones are refused with CodecError before
 * their length is written.
 */
#include "core/BinaryWriter.h"

#include <bit>
#include <limits>

#include "core/CodecError.h"

namespace opcua {

void BinaryWriter::Little(uint64_t v, int bytes) {
    // 0x1234 in two bytes becomes 34 12.
    for (int i = 0; i < bytes; ++i) buf_.push_back(uint8_t(v >> (8 * i)));
}

void BinaryWriter::Float(float v) { UInt32(std::bit_cast<uint32_t>(v)); }

void BinaryWriter::Double(double v) { UInt64(std::bit_cast<uint64_t>(v)); }

void BinaryWriter::String(std::string_view v) {
    if (v.empty()) {
        NullString();
        return;
    }
    StringValue(v);
}

void BinaryWriter::StringValue(std::string_view v) {
    if (v.size() > size_t(std::numeric_limits<int32_t>::max()))
        throw CodecError(status::BadEncodingLimitsExceeded, "string too long to encode");
    Int32(int32_t(v.size()));
    buf_.insert(buf_.end(), v.begin(), v.end());
}

void BinaryWriter::Bytes(std::span<const uint8_t> v) {
    if (v.empty()) {
        Int32(-1);
        return;
    }
    if (v.size() > size_t(std::numeric_limits<int32_t>::max()))
        throw CodecError(status::BadEncodingLimitsExceeded, "byte string too long to encode");
    Int32(int32_t(v.size()));
    Raw(v);
}

void BinaryWriter::Guid(const opcua::Guid& g) {
    UInt32(g.data1);
    UInt16(g.data2);
    UInt16(g.data3);
    // The last eight bytes go out in stored order; only the first three fields are little-endian
    // numbers.
    Raw(g.data4);
}

void BinaryWriter::PatchUInt32(size_t offset, uint32_t v) {
    // Replaces four existing bytes without growing the buffer; at() throws when the offset lies
    // beyond it.
    for (int i = 0; i < 4; ++i) buf_.at(offset + i) = uint8_t(v >> (8 * i));
}

}  // namespace opcua
