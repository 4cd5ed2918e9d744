#include "core/TextCatalogue.h"

#include <cctype>

#include "core/MoCatalogue.h"
#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

constexpr const char* kDefaultLanguage = "ru";

bool IsPlainLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > 32 || code.find("..") != std::string_view::npos) return false;
    for (const char c : code) {
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                             c == '@' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace

std::string ReadUiLanguage(const std::string& programFolder) {
    const auto text = win::ReadFile(programFolder + "/locale/LNG.LNG");
    if (!text) return kDefaultLanguage;
    std::string line = text->substr(0, text->find_first_of("\r\n"));
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return IsPlainLanguageCode(line) ? line : kDefaultLanguage;
}

bool TTextCatalogue::LoadForProgram(const std::string& programFolder) {
    language_ = ReadUiLanguage(programFolder);
    return LoadMoFile(programFolder + "/locale/" + language_ + "/LC_MESSAGES/default.mo");
}

bool TTextCatalogue::LoadMoFile(const std::string& path) {
    texts_.clear();
    const auto data = win::ReadFile(path);
    if (!data) return false;
    auto texts = ParseMoCatalogue(*data);
    if (!texts) return false;
    texts_ = std::move(*texts);
    return true;
}

std::string TTextCatalogue::TranslateTextUtf8(std::string_view literal) const {
    const auto found = texts_.find(std::string(literal));
    return found == texts_.end() ? std::string(literal) : found->second;
}

std::u16string TTextCatalogue::TranslateText(std::string_view literal) const {
    return win::Utf8ToUtf16(TranslateTextUtf8(literal));
}

}  // namespace qrv
