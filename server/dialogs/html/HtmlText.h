#pragma once
// What the HTML text window decides without a window: colour texts, the
// command sequence of a font choice, the subscript and superscript HTML,
// the decoding of page files and the temporary page file of EditHtmlText.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qrv::dialogs {

// "#rrggbb" in lower-case hex; red is the lowest byte of the value.
std::string RGBtoHTMLColor(uint32_t color);

struct TFontChoice {
    std::string Family;
    int PointSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint32_t Color = 0;  // red in the lowest byte
};
// Command and value, in the order they reach the selection. Strike-out
// does not stop the style commands.
std::vector<std::pair<std::string, std::string>> FontChoiceCommands(const TFontChoice& font);

// "<sub>v</sub>" (kind "IS_SUB") or "<sup>v</sup>" ("IS_SUP"); none for an
// empty value or another kind.
std::optional<std::string> IndexInsertion(const std::string& kind, const std::string& value);

// A page file's bytes as UTF-8: a byte-order mark decides, else valid UTF-8
// stays and anything else is read as Windows-1251.
std::string DecodePageBytes(const std::string& bytes);

// The temporary page file: made by mkstemp as "QRV" and six characters in
// $TMPDIR (else /tmp), mode 0600, removed when the object goes.
class TTempHtmlFile {
public:
    TTempHtmlFile();
    ~TTempHtmlFile();
    TTempHtmlFile(const TTempHtmlFile&) = delete;
    TTempHtmlFile& operator=(const TTempHtmlFile&) = delete;

    // Empty when no file could be made.
    const std::string& Path() const { return path_; }
    // Replaces the content; false on failure.
    bool Write(const std::string& bytes) const;

private:
    std::string path_;
};

// The lines joined as a text list saves them: each line ended by a line break.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace qrv::dialogs
