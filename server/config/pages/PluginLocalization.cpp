#include "config/pages/PluginLocalization.h"

#include <fstream>
#include <iterator>

#include "config/pages/PageFields.h"
#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv::config {

namespace {

bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == name.npos && name.find('\\') == name.npos &&
           name.find("..") == name.npos && name.find('\0') == name.npos;
}

// The file of that name, else the one whose name differs only in letter
// case; empty when there is none.
std::string FindFile(const std::string& folder, const std::string& name) {
    if (win::FileExists(folder + "/" + name)) return folder + "/" + name;
    const std::string wanted = LowerText(name);
    for (const win::FolderEntry& entry : win::ListFolder(folder))
        if (!entry.isFolder && LowerText(entry.name) == wanted) return folder + "/" + entry.name;
    return {};
}

std::u16string Utf16Of(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return text;
}

// A byte-order mark decides; without one the text is the system's UTF-8.
std::string MarkedText(const std::string& bytes) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
    if (bytes.rfind("\xFF\xFE", 0) == 0) return win::Utf16ToUtf8(Utf16Of(std::string_view(bytes).substr(2), false));
    if (bytes.rfind("\xFE\xFF", 0) == 0) return win::Utf16ToUtf8(Utf16Of(std::string_view(bytes).substr(2), true));
    return bytes;
}

}  // namespace

JsonPtr LoadPluginLocalizationFile(const std::string& inputFolder, std::string_view protocol,
                                   std::string_view language) {
    if (!IsPlainName(protocol) || !IsPlainName(language)) return nullptr;
    const std::string path =
        FindFile(inputFolder, "qrvplugin-" + LowerText(protocol) + "-" + std::string(language) + ".loc");
    if (path.empty()) return nullptr;
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    return ParseJson(language == "ch" ? MarkedText(bytes) : AnsiToUtf8(bytes));
}

}  // namespace qrv::config
