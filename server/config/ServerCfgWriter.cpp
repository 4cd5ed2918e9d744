#include "config/ServerCfgWriter.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "config/FileReplacement.h"
#include "config/JsonDocument.h"
#include "win/Files.h"

namespace qrv::config {
namespace {

constexpr mode_t kNewCfgMode = 0644;

std::string XmlEscaped(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

const char* PitchName(FontPitch pitch) {
    switch (pitch) {
        case FontPitch::fpDefault: return "fpDefault";
        case FontPitch::fpVariable: return "fpVariable";
        default: return "fpFixed";
    }
}

std::vector<std::pair<std::string, std::string>> Properties(const WindowSettings& s) {
    const InterfaceFonts& f = s.Fonts;
    std::vector<std::pair<std::string, std::string>> keys;
    const std::pair<const char*, const FontSetting*> fonts[] = {
        {"TreeView", &f.TreeView},       {"ListView", &f.ListView},
        {"Propertys", &f.Propertys},     {"Scripts", &f.Scripts},
        {"ContextMenu", &f.ContextMenu}, {"RibbonMenu", &f.RibbonMenu},
        {"TabSheet", &f.TabSheet},       {"StatusBar", &f.StatusBar},
    };
    for (const auto& [prefix, font] : fonts) {
        keys.emplace_back(std::string(prefix) + "FontName", font->Name);
        keys.emplace_back(std::string(prefix) + "FontSize", std::to_string(font->Size));
    }
    keys.emplace_back("ScriptsFontPitch", PitchName(f.ScriptsFontPitch));
    keys.emplace_back("fpPrecisionKoefficient", std::to_string(s.fpPrecisionKoefficient));
    keys.emplace_back("SystemScanningKwant", std::to_string(s.SystemScanningKwant));
    keys.emplace_back("OpcRefreshRate", std::to_string(s.OpcRefreshRate));
    keys.emplace_back("DebugLog", s.DebugLog ? "true" : "false");
    return keys;
}

}  // namespace

std::string ServerCfgText(const WindowSettings& settings) {
    const char* const crlf = "\r\n";
    std::string text;
    text += "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>";
    text += crlf;
    text += "<Root xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";
    text += crlf;
    text += "  <Element>";
    text += crlf;
    text += "        <Property value = \"Fonts\"         name   = \"Category\"  />";
    text += crlf;
    text += "        <Property value = \"Сервер\"       name   = \"NameInTree\" />";
    text += crlf;
    for (const auto& [name, value] : Properties(settings)) {
        text += "        <Property value = \"" + XmlEscaped(value) + "\" name = \"" + name +
                "\"  />";
        text += crlf;
    }
    text += "  </Element>";
    text += crlf;
    text += "</Root>";
    text += crlf;
    return text;
}

bool SaveServerCfg(const std::string& path, const WindowSettings& settings) {
    std::optional<FileReplacement> file = FileReplacement::Begin(path, ".server.cfg", kNewCfgMode);
    return file && file->Write(Utf8ToAnsi(ServerCfgText(settings))) && file->Commit();
}

bool EnsureServerCfg(const std::string& path, const WindowSettings& settings) {
    if (win::PathExists(path)) return true;
    return SaveServerCfg(path, settings);
}

}  // namespace qrv::config
