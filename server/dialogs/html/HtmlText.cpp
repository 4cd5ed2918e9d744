/*
 * Turns user choices and page files of an HTML editor into text: colour values, editing commands,
 * index markup and UTF-8 page content. Decoding goes by byte-order mark first, then by a UTF-8
 * check, and falls back to Windows-1251 last. The temporary page file belongs to one object, whose
 * path stays empty when creation failed, and both writing and removal depend on that.
 */
#include "dialogs/html/HtmlText.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "win/TextCodec.h"

namespace qrv::dialogs {

namespace {

bool IsValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        if (c >= 0x80) {
            // The top bits of the lead byte give the number of continuation bytes: 0xD0 >> 5 is 6,
            // so one follows. A continuation byte in lead position, such as 0x80, matches none of
            // the cases and fails the text.
            if ((c >> 5) == 6) extra = 1;
            else if ((c >> 4) == 14) extra = 2;
            else if ((c >> 3) == 30) extra = 3;
            else return false;
        }
        // A sequence cut off by the end of the text is rejected before its missing bytes are read.
        if (i + extra >= text.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += extra + 1;
    }
    return true;
}

std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::u16string wide;
    // An odd last byte forms no unit and is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
        wide.push_back(static_cast<char16_t>(hi << 8 | lo));
    }
    return win::Utf16ToUtf8(wide);
}

}  // namespace

std::string RGBtoHTMLColor(uint32_t color) {
    char text[8];
    // For 0x336699 the bytes leave in the order 99, 66, 33, giving "#996633".
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
    return text;
}

std::vector<std::pair<std::string, std::string>> FontChoiceCommands(const TFontChoice& font) {
    std::vector<std::pair<std::string, std::string>> commands;
    if (font.Bold) commands.emplace_back("Bold", "");
    if (font.Italic) commands.emplace_back("Italic", "");
    if (font.Underline) commands.emplace_back("Underline", "");
    const std::string& f = font.Family;
    commands.emplace_back("FontName", "face=\"" + f + "," + f + "," + f + "\"");
    // Integer division: 12 and 14 points both give "4".
    commands.emplace_back("FontSize", std::to_string(font.PointSize / 3));
    commands.emplace_back("ForeColor", RGBtoHTMLColor(font.Color));
    return commands;
}

std::optional<std::string> IndexInsertion(const std::string& kind, const std::string& value) {
    if (value.empty()) return std::nullopt;
    if (kind == "IS_SUB") return "<sub>" + value + "</sub>";
    if (kind == "IS_SUP") return "<sup>" + value + "</sup>";
    return std::nullopt;
}

std::string DecodePageBytes(const std::string& bytes) {
    // Marks are tested before the UTF-8 check, because FF FE and FE FF are not valid UTF-8 and
    // would otherwise end up as Windows-1251 text.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
    if (bytes.rfind("\xFF\xFE", 0) == 0) return Utf16ToUtf8(bytes.substr(2), false);
    if (bytes.rfind("\xFE\xFF", 0) == 0) return Utf16ToUtf8(bytes.substr(2), true);
    return IsValidUtf8(bytes) ? bytes : win::Windows1251ToUtf8(bytes);
}

TTempHtmlFile::TTempHtmlFile() {
    const char* folder = getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/QRVXXXXXX";
    // mkstemp writes the chosen name over the X characters, so it needs the string's own buffer;
    // path_ is set only after it succeeded.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    close(fd);
    path_ = pattern;
}

TTempHtmlFile::~TTempHtmlFile() {
    if (!path_.empty()) unlink(path_.c_str());
}

bool TTempHtmlFile::Write(const std::string& bytes) const {
    if (path_.empty()) return false;
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The flush comes before the stream is tested, so that an error held back by buffering still
    // turns the result false.
    return static_cast<bool>(out.flush());
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace qrv::dialogs
