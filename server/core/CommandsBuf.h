#pragma once
// MyCommandsBuf: the growable byte buffer of a node's command buffer.
// Length never exceeds Capacity. Not locked.
#include <cstdint>
#include <memory>

namespace qrv {

class MyCommandsBuf {
public:
    // A capacity of 0 or less means 0x8000 bytes; the bytes start zeroed.
    explicit MyCommandsBuf(int capacity);

    const uint8_t* Data() const { return data_.get(); }
    uint8_t* Data() { return data_.get(); }
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }

    // Zeroes every byte of the capacity; Length 0.
    void Clear();
    // Appends n bytes; a block too short is replaced by one of at least
    // twice its size. 0, or -1 (nothing changed) when n is negative or memory
    // runs out.
    int Append(const uint8_t* bytes, int n);
    // Grows the block to c zeroed bytes keeping the data; -1 when c does
    // not exceed the capacity or memory runs out.
    int Reserve(int c);
    // Moves the data n bytes up and grows Length by n; the caller fills the
    // first n bytes. -1 (nothing changed) when n is negative or memory runs
    // out.
    int MakeRoomAtFront(int n);
    // Drops n bytes from the front (all of them when n >= Length).
    void DropFromFront(int n);

private:
    std::unique_ptr<uint8_t[]> data_;
    int length_ = 0;
    int capacity_ = 0;
};

}  // namespace qrv
