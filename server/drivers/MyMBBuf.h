#pragma once
// MyMBBuf: the growable byte buffer in which the node drivers collect
// requests, answers and echoes, and in which slave answers come back from
// the protocol plug-ins. Users read `data` and `length` directly.
#include <cstdint>

namespace qrv {

class MyMBBuf {
public:
    static constexpr int DefaultCapacity = 32768;

    // A zero-filled block of `capacity` bytes (DefaultCapacity for 0 or
    // less); length 0.
    explicit MyMBBuf(int capacity = DefaultCapacity);
    ~MyMBBuf();
    MyMBBuf(const MyMBBuf&) = delete;
    MyMBBuf& operator=(const MyMBBuf&) = delete;

    // Copies the bytes behind the used part; a block too short is replaced
    // by a zero-filled one of at least twice its size. Null bytes or a
    // negative count change nothing. Returns 0.
    int Append(const uint8_t* bytes, int count);
    // The byte at the position, or the first byte of the block for a
    // position outside 0..length-1.
    uint8_t GetByte(int position) const;
    // Zero-fills the whole capacity and sets the length to 0; the capacity
    // stays.
    void Clear();

    uint8_t* data = nullptr;
    int length = 0;
    int capacity = 0;
};

}  // namespace qrv
