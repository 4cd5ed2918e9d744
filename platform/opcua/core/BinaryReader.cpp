/*
 * Turns a peer's message bytes into numbers, texts and blocks while one position moves forward.
 * The reads rest on Byte, Little and Raw, which call Need first, so a short message throws
 * CodecError before the position passes its end.
 */
#include "core/BinaryReader.h"

#include <bit>

#include "core/CodecError.h"

namespace opcua {

void BinaryReader::Need(size_t n) const {
    // Comparing with the bytes left, rather than adding n to the position, cannot overflow.
    if (n > Remaining()) throw CodecError(status::BadDecodingError, "message ends inside a field");
}

uint8_t BinaryReader::Byte() {
    Need(1);
    return data_[pos_++];
}

uint64_t BinaryReader::Little(int bytes) {
    Need(size_t(bytes));
    uint64_t v = 0;
    // The lowest byte comes first: 34 12 reads as 0x1234.
    for (int i = 0; i < bytes; ++i) v |= uint64_t(data_[pos_ + i]) << (8 * i);
    pos_ += size_t(bytes);
    return v;
}

float BinaryReader::Float() { return std::bit_cast<float>(UInt32()); }

double BinaryReader::Double() { return std::bit_cast<double>(UInt64()); }

std::string BinaryReader::String() {
    int32_t len = Int32();
    // A null text (-1) and an empty one both read as empty.
    if (len < 0) return {};
    if (uint32_t(len) > limits_.maxStringLength)
        throw CodecError(status::BadEncodingLimitsExceeded, "string longer than the limit");
    auto bytes = Raw(size_t(len));
    return std::string(bytes.begin(), bytes.end());
}

ByteString BinaryReader::Bytes() {
    int32_t len = Int32();
    if (len < 0) return {};
    if (uint32_t(len) > limits_.maxByteStringLength)
        throw CodecError(status::BadEncodingLimitsExceeded, "byte string longer than the limit");
    auto bytes = Raw(size_t(len));
    return ByteString(bytes.begin(), bytes.end());
}

opcua::Guid BinaryReader::Guid() {
    opcua::Guid g;
    g.data1 = UInt32();
    g.data2 = UInt16();
    g.data3 = UInt16();
    auto tail = Raw(8);
    std::copy(tail.begin(), tail.end(), g.data4.begin());
    return g;
}

// Returns a view into the message, not a copy, so it must not outlive those bytes.
std::span<const uint8_t> BinaryReader::Raw(size_t n) {
    Need(n);
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
}

uint32_t BinaryReader::ArrayLength(size_t minElementSize) {
    int32_t len = Int32();
    if (len < 0) return 0;
    if (uint32_t(len) > limits_.maxArrayLength)
        throw CodecError(status::BadEncodingLimitsExceeded, "array longer than the limit");
    // Dividing avoids an overflowing product: with 40 bytes left and 4 per element, a count of 11
    // is refused.
    if (minElementSize > 0 && size_t(len) > Remaining() / minElementSize)
        throw CodecError(status::BadDecodingError, "array longer than the message");
    return uint32_t(len);
}

BinaryReader::DepthGuard::DepthGuard(BinaryReader& r) : r_(r) {
    // Throws before counting, since the destructor does not run after a failed constructor.
    if (r_.depth_ >= r_.limits_.maxDepth)
        throw CodecError(status::BadEncodingLimitsExceeded, "values nested too deeply");
    ++r_.depth_;
}

}  // namespace opcua
