/*
 * Builds the whole catalogue in memory as header, table of originals, table of translations, then
 * the texts.
 */
#pragma once
// A little-endian gettext catalogue (.mo) of the given entries, without a
// hash table.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qrv::testing {

// Entries are written in the order given; gettext searches the originals by bisection, so pass
// them sorted.
inline std::string MakeMo(const std::vector<std::pair<std::string, std::string>>& entries) {
    auto word = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const uint32_t count = uint32_t(entries.size());
    std::string strings;
    // Texts start after 28 header bytes and two 8-byte table rows per entry. For "a" to "bc" they
    // start at 44, with "bc" at 46; lengths omit the closing zero.
    uint32_t offset = 28 + 16 * count;
    std::string originals, translations;
    for (const auto& [original, translation] : entries) {
        originals += word(uint32_t(original.size())) + word(offset + uint32_t(strings.size()));
        strings += original + std::string(1, '\0');
        translations += word(uint32_t(translation.size())) + word(offset + uint32_t(strings.size()));
        strings += translation + std::string(1, '\0');
    }
    return word(0x950412DE) + word(0) + word(count) + word(28) + word(28 + 8 * count) + word(0) +
           word(0) + originals + translations + strings;
}

}  // namespace qrv::testing
