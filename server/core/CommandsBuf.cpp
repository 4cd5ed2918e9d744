#include "core/CommandsBuf.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/BufferGrowth.h"

namespace qrv {

namespace {

constexpr int kDefaultCapacity = 0x8000;

std::unique_ptr<uint8_t[]> AllocateZeroed(int size) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(size)]());
}

}  // namespace

MyCommandsBuf::MyCommandsBuf(int capacity)
    : data_(AllocateZeroed(capacity > 0 ? capacity : kDefaultCapacity)),
      capacity_(data_ ? (capacity > 0 ? capacity : kDefaultCapacity) : 0) {}

void MyCommandsBuf::Clear() {
    if (capacity_ > 0) std::memset(data_.get(), 0, size_t(capacity_));
    length_ = 0;
}

int MyCommandsBuf::Append(const uint8_t* bytes, int n) {
    if (n < 0 || (n > 0 && !bytes) || n > INT_MAX - length_) return -1;
    if (n == 0) return 0;
    if (length_ + n > capacity_) {
        const int capacity = GrownCapacity(capacity_, length_ + n);
        auto grown = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(capacity)]);
        if (!grown) return -1;
        if (length_ > 0) std::memcpy(grown.get(), data_.get(), size_t(length_));
        data_ = std::move(grown);
        capacity_ = capacity;
    }
    std::memcpy(data_.get() + length_, bytes, size_t(n));
    length_ += n;
    return 0;
}

int MyCommandsBuf::Reserve(int c) {
    if (c <= capacity_) return -1;
    auto grown = AllocateZeroed(c);
    if (!grown) return -1;
    if (length_ > 0) std::memcpy(grown.get(), data_.get(), size_t(length_));
    data_ = std::move(grown);
    capacity_ = c;
    return 0;
}

int MyCommandsBuf::MakeRoomAtFront(int n) {
    if (n < 0 || n > INT_MAX - length_ - 1) return -1;
    if (length_ + n >= capacity_ && Reserve(GrownCapacity(capacity_, length_ + n + 1)) != 0) return -1;
    if (length_ > 0) std::memmove(data_.get() + n, data_.get(), size_t(length_));
    length_ += n;
    return 0;
}

void MyCommandsBuf::DropFromFront(int n) {
    if (n <= 0) return;
    if (n >= length_) {
        length_ = 0;
        return;
    }
    std::memmove(data_.get(), data_.get() + n, size_t(length_ - n));
    length_ -= n;
}

}  // namespace qrv
