#include "drivers/MyMBBuf.h"

#include <climits>
#include <cstring>

#include "core/BufferGrowth.h"

namespace qrv {

MyMBBuf::MyMBBuf(int capacity)
    : data(nullptr), length(0), capacity(capacity > 0 ? capacity : DefaultCapacity) {
    data = new uint8_t[size_t(this->capacity)]();
}

MyMBBuf::~MyMBBuf() { delete[] data; }

int MyMBBuf::Append(const uint8_t* bytes, int count) {
    if (!bytes || count <= 0) return 0;
    if (count <= capacity - length) {
        std::memcpy(data + length, bytes, size_t(count));
        length += count;
        return 0;
    }
    if (count > INT_MAX - length) return 0;
    const int grown = GrownCapacity(capacity, length + count);
    auto* block = new uint8_t[size_t(grown)]();
    std::memcpy(block, data, size_t(length));
    std::memcpy(block + length, bytes, size_t(count));
    delete[] data;
    data = block;
    length += count;
    capacity = grown;
    return 0;
}

uint8_t MyMBBuf::GetByte(int position) const {
    if (position < 0 || position >= length) return data[0];
    return data[position];
}

void MyMBBuf::Clear() {
    std::memset(data, 0, size_t(capacity));
    length = 0;
}

}  // namespace qrv
