/*
 * Cuts an overlong text at a character boundary and appends its full length.
 */
#include "core/ShownText.h"

namespace qrv {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string ShownText(std::string_view text) {
    if (text.size() <= kShownTextBytes) return std::string(text);
    // If byte 4096 continues a character begun at 4095, the cut moves to 4095.
    size_t end = kShownTextBytes;
    while (end > 0 && IsContinuationByte(text[end])) --end;
    std::string shown(text.substr(0, end));
    shown += "\xE2\x80\xA6 (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

}  // namespace qrv
