#include "core/MoCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "win/TextCodec.h"

namespace qrv {

namespace {

constexpr uint32_t kMagic = 0x950412DE;
constexpr uint32_t kMagicSwapped = 0xDE120495;
constexpr size_t kHeaderBytes = 28;

class TMoReader {
public:
    explicit TMoReader(std::string_view data) : data_(data) {}

    bool ReadHeader() {
        if (data_.size() < kHeaderBytes) return false;
        const uint32_t magic = RawWord(0);
        if (magic != kMagic && magic != kMagicSwapped) return false;
        swapped_ = magic == kMagicSwapped;
        count_ = Word(8);
        originals_ = Word(12);
        translations_ = Word(16);
        return TableFits(originals_) && TableFits(translations_);
    }

    uint32_t Count() const { return count_; }

    std::optional<std::string_view> Original(uint32_t i) const { return Entry(originals_, i); }
    std::optional<std::string_view> Translation(uint32_t i) const { return Entry(translations_, i); }

private:
    uint32_t RawWord(size_t offset) const {
        return uint32_t(uint8_t(data_[offset])) | uint32_t(uint8_t(data_[offset + 1])) << 8 |
               uint32_t(uint8_t(data_[offset + 2])) << 16 | uint32_t(uint8_t(data_[offset + 3])) << 24;
    }
    uint32_t Word(size_t offset) const {
        const uint32_t w = RawWord(offset);
        return swapped_ ? __builtin_bswap32(w) : w;
    }
    bool TableFits(uint32_t offset) const {
        return uint64_t(offset) + uint64_t(count_) * 8 <= data_.size();
    }
    std::optional<std::string_view> Entry(uint32_t table, uint32_t i) const {
        const size_t at = size_t(table) + size_t(i) * 8;
        const uint32_t length = Word(at);
        const uint32_t offset = Word(at + 4);
        if (uint64_t(offset) + length >= data_.size()) return std::nullopt;  // room for the zero
        return data_.substr(offset, length);
    }

    std::string_view data_;
    bool swapped_ = false;
    uint32_t count_ = 0;
    uint32_t originals_ = 0;
    uint32_t translations_ = 0;
};

std::string_view Singular(std::string_view text) { return text.substr(0, text.find('\0')); }

bool HeaderNamesWindows1251(std::string_view header) {
    std::string lower(header);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const size_t at = lower.find("charset=");
    if (at == std::string::npos) return false;
    const std::string_view charset = std::string_view(lower).substr(at + 8);
    return charset.starts_with("windows-1251") || charset.starts_with("cp1251");
}

}  // namespace

std::optional<std::unordered_map<std::string, std::string>> ParseMoCatalogue(std::string_view data) {
    TMoReader reader(data);
    if (!reader.ReadHeader()) return std::nullopt;
    bool windows1251 = false;
    std::unordered_map<std::string, std::string> texts;
    for (uint32_t i = 0; i < reader.Count(); ++i) {
        const auto original = reader.Original(i);
        const auto translation = reader.Translation(i);
        if (!original || !translation) return std::nullopt;
        if (original->empty()) {
            windows1251 = HeaderNamesWindows1251(*translation);
            continue;
        }
        const std::string_view key = Singular(*original);
        const std::string_view text = Singular(*translation);
        if (key.empty() || text.empty()) continue;
        texts.emplace(key, text);
    }
    if (!windows1251) return texts;
    std::unordered_map<std::string, std::string> converted;
    for (const auto& [original, text] : texts)
        converted.emplace(win::Windows1251ToUtf8(original), win::Windows1251ToUtf8(text));
    return converted;
}

}  // namespace qrv
