#include "config/pages/PluginLocalization.h"

#include <fstream>
#include <iterator>

#include "config/pages/PageFields.h"

namespace qrv::config {

namespace {

bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == name.npos && name.find('\\') == name.npos &&
           name.find("..") == name.npos && name.find('\0') == name.npos;
}

}  // namespace

JsonPtr LoadPluginLocalizationFile(const std::string& inputFolder, std::string_view protocol,
                                   std::string_view language) {
    if (!IsPlainName(protocol) || !IsPlainName(language)) return nullptr;
    const std::string path =
        inputFolder + "/qrvplugin-" + LowerText(protocol) + "-" + std::string(language) + ".loc";
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    return ParseJson(language == "ch" ? bytes : AnsiToUtf8(bytes));
}

}  // namespace qrv::config
