/*
 * Compresses a text into bytes stored with its original length, and restores it only if exactly
 * that length comes back.
 */
#include "package/PackedText.h"

#include <zlib.h>

namespace qrv::drivercraft {

PackedText PackText(std::string_view text) {
    PackedText packed;
    uLongf size = compressBound(uLong(text.size()));
    packed.Bytes.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(packed.Bytes.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  uLong(text.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    // compress2 has replaced the upper bound in `size` with the length written; shrinking then
    // asks to give back the rest, which MemoryBytes would otherwise count.
    packed.Bytes.resize(size);
    packed.Bytes.shrink_to_fit();
    packed.TextSize = text.size();
    return packed;
}

std::optional<std::string> UnpackText(const PackedText& packed) {
    std::string text(packed.TextSize, '\0');
    uLongf size = uLongf(text.size());
    // Longer data fails for lack of room in the buffer; shorter data is caught by the size
    // comparison.
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(packed.Bytes.data()),
                   uLong(packed.Bytes.size())) != Z_OK ||
        size != text.size())
        return std::nullopt;
    return text;
}

}  // namespace qrv::drivercraft
