#pragma once
// The five items of "Открыть заново" and the file that carries them from
// one run to the next: per item an integer (02 nn, 03 nn nn or 04 nn nn nn
// nn, little-endian; the writer takes the shortest) saying whether it is in
// use, then a length byte and that many bytes of caption.
#include <array>
#include <string>

namespace qrv::drivercraft {

struct ReopenItem {
    bool Visible = false;
    std::string Caption;
};

class ReopenList {
public:
    static constexpr size_t kItems = 5;

    ReopenList();

    const ReopenItem& Item(size_t index) const { return items_.at(index); }
    // Nothing when the path is listed already (captions compared without
    // their first "&"); else every item moves down one slot, the fifth is
    // dropped and the path becomes the visible first item.
    void AddToReopenList(const std::string& path);
    // The caption of the item without its first "&".
    std::string PathOf(size_t index) const;

    // Reads as far as the file is sound; a missing file changes nothing.
    void Read(const std::string& path);
    // Replaces the file through a temporary one; false when it cannot be written.
    bool Write(const std::string& path) const;
    std::string Encode() const;
    void Decode(const std::string& bytes);

private:
    std::array<ReopenItem, kItems> items_;
};

// The text cut to at most 255 bytes without splitting a UTF-8 character.
std::string CutCaption(const std::string& text);

}  // namespace qrv::drivercraft
