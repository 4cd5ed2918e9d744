#pragma once
// Texts kept deflated in memory (zlib, fastest level): the undo ring holds
// its whole-tree snapshots so.
#include <optional>
#include <string>
#include <string_view>

namespace qrv::drivercraft {

struct PackedText {
    std::string Bytes;
    size_t TextSize = 0;

    // Heap bytes held, the unused capacity included.
    size_t MemoryBytes() const { return Bytes.capacity(); }
};

// Empty bytes when zlib refuses (out of memory).
PackedText PackText(std::string_view text);
// Nothing when the bytes do not inflate to the recorded size.
std::optional<std::string> UnpackText(const PackedText& packed);

}  // namespace qrv::drivercraft
