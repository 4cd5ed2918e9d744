#pragma once
// TranslateText: the user-interface and log texts of the server are
// written in the sources as Russian UTF-8 literals and shown in the
// language named on the first line of locale/LNG.LNG in the program folder,
// through the gettext catalogue locale/<language>/LC_MESSAGES/default.mo.
// The catalogue file is read directly, so no system locale is needed.
// Load once at program start, before other threads translate.
#include <string>
#include <string_view>
#include <unordered_map>

namespace qrv {

class TTextCatalogue {
public:
    // Reads the language from LNG.LNG ("ru" when the file is missing, empty
    // or names no usable language) and loads its catalogue. False when no
    // catalogue was loaded; texts then stay as written.
    bool LoadForProgram(const std::string& programFolder);
    // Replaces the texts by those of one .mo file; false (and no texts)
    // when it cannot be read or is not a catalogue.
    bool LoadMoFile(const std::string& path);

    // The translation of the literal, or the literal itself, as UTF-16.
    std::u16string TranslateText(std::string_view literal) const;
    // The same as UTF-8, for log texts.
    std::string TranslateTextUtf8(std::string_view literal) const;

    const std::string& Language() const { return language_; }
    size_t Size() const { return texts_.size(); }

private:
    std::string language_ = "ru";
    std::unordered_map<std::string, std::string> texts_;
};

// The language code on the first line of locale/LNG.LNG, "ru" when there is
// none. A code that is not a plain name (letters, digits, "_", "-", "@",
// "."; no "..") is refused, since it becomes part of a path.
std::string ReadUiLanguage(const std::string& programFolder);

}  // namespace qrv
