/*
 * Keeps recently opened protocol paths as menu captions and converts them to and from a small
 * binary file. A caption is both what the menu shows and the stored path, so paths are read back
 * through PathOf. Encode and Decode must stay mirror images: PutInteger and the length byte on one
 * side, Reader on the other. Read hands the file's bytes to Decode, and Write puts Encode's result
 * in place by a rename.
 */
#include "app/ReopenList.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace qrv::drivercraft {
namespace {

// Placeholder for an unused slot; index 0 gives "File1".
std::string DesignedCaption(size_t index) { return "File" + std::to_string(index + 1); }

std::string WithoutFirstAmpersand(std::string text) {
    const size_t at = text.find('&');
    if (at != std::string::npos) text.erase(at, 1);
    return text;
}

// 127 becomes 02 7F, 128 becomes 03 80 00 and -1 becomes 02 FF. Going through uint32_t lets
// negative values be shifted and masked byte by byte.
void PutInteger(std::string& out, int32_t value) {
    if (value >= -128 && value <= 127) {
        out += char(2);
        out += char(int8_t(value));
    } else if (value >= -32768 && value <= 32767) {
        out += char(3);
        for (int i = 0; i < 2; ++i) out += char((uint32_t(value) >> (8 * i)) & 0xFF);
    } else {
        out += char(4);
        for (int i = 0; i < 4; ++i) out += char((uint32_t(value) >> (8 * i)) & 0xFF);
    }
}

// A cursor over the bytes that moves on only after a whole field was read; a failed read changes
// neither the position nor the output. It holds a reference, so the string must outlive it.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}

    bool Integer(int32_t& value) {
        if (at_ >= bytes_.size()) return false;
        const int type = uint8_t(bytes_[at_]);
        // Size 0 marks an unknown type byte, refused on the next line.
        const size_t size = type == 2 ? 1 : type == 3 ? 2 : type == 4 ? 4 : 0;
        if (size == 0 || at_ + 1 + size > bytes_.size()) return false;
        uint32_t raw = 0;
        for (size_t i = 0; i < size; ++i) raw |= uint32_t(uint8_t(bytes_[at_ + 1 + i])) << (8 * i);
        // Narrowing restores the sign: 02 FF gives raw 255, which as int8_t is -1.
        if (size == 1) value = int8_t(raw);
        else if (size == 2) value = int16_t(raw);
        else value = int32_t(raw);
        at_ += 1 + size;
        return true;
    }

    bool Text(std::string& value) {
        if (at_ >= bytes_.size()) return false;
        // Read as unsigned, so lengths from 128 to 255 do not turn negative.
        const size_t length = uint8_t(bytes_[at_]);
        if (at_ + 1 + length > bytes_.size()) return false;
        value = bytes_.substr(at_ + 1, length);
        at_ += 1 + length;
        return true;
    }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

}  // namespace

// The limit is what one length byte can state. text[255] is the first byte to go; if a two-byte
// character occupies 254 and 255, the cut moves back to 254 and the whole character is dropped.
std::string CutCaption(const std::string& text) {
    if (text.size() <= 255) return text;
    size_t end = 255;
    // Back over continuation bytes so the cut lands before a character's lead byte.
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

ReopenList::ReopenList() {
    for (size_t i = 0; i < kItems; ++i) items_[i].Caption = DesignedCaption(i);
}

std::string ReopenList::PathOf(size_t index) const { return WithoutFirstAmpersand(items_.at(index).Caption); }

void ReopenList::AddToReopenList(const std::string& path) {
    // A path already listed keeps its slot; it is not moved to the front.
    for (size_t i = 0; i < kItems; ++i)
        if (PathOf(i) == path) return;
    // Copies from the last slot backwards, so each item is read before it is overwritten: A, B
    // plus C gives C, A, B.
    for (size_t i = kItems - 1; i > 0; --i) items_[i] = items_[i - 1];
    items_[0] = ReopenItem{true, path};
}

std::string ReopenList::Encode() const {
    std::string out;
    for (const ReopenItem& item : items_) {
        PutInteger(out, item.Visible ? 1 : 0);
        const std::string caption = CutCaption(item.Caption);
        out += char(uint8_t(caption.size()));
        out += caption;
    }
    return out;
}

// Stops at the first unsound field. Items read before it stay changed, and the later ones keep
// what they had.
void ReopenList::Decode(const std::string& bytes) {
    Reader reader(bytes);
    for (ReopenItem& item : items_) {
        int32_t used = 0;
        if (!reader.Integer(used)) return;
        item.Visible = used != 0;
        std::string caption;
        if (!reader.Text(caption)) return;
        item.Caption = caption;
    }
}

void ReopenList::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Decode(bytes);
}

bool ReopenList::Write(const std::string& path) const {
    // Placed beside the target because rename works only within one file system.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        const std::string bytes = Encode();
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing here brings write errors to light before the rename can replace the existing
        // file.
        out.flush();
        if (!out) {
            out.close();
            ::unlink(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace qrv::drivercraft
