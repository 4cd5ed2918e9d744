#include "config/ServerCfgReader.h"

#include <charconv>
#include <optional>
#include <vector>

#include "config/ObjectTree.h"
#include "config/TextCase.h"
#include "config/XmlConfigReader.h"
#include "win/Files.h"

namespace qrv::config {
namespace {

std::optional<int32_t> ParseInteger(const std::string& text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || begin == end) return std::nullopt;
    return value;
}

// A font that must be there: the name is taken even when empty, the size
// must convert.
bool TakeMandatoryFont(const TPropertyList& list, const std::string& prefix, FontSetting& font) {
    font.Name = list.Value(prefix + "FontName");
    const std::optional<int32_t> size = ParseInteger(list.Value(prefix + "FontSize"));
    if (!size) return false;
    font.Size = *size;
    return true;
}

// A font whose keys are each taken only when not empty.
bool TakeOptionalFont(const TPropertyList& list, const std::string& prefix, FontSetting& font) {
    const std::string name = list.Value(prefix + "FontName");
    if (!name.empty()) font.Name = name;
    const std::string sizeText = list.Value(prefix + "FontSize");
    if (sizeText.empty()) return true;
    const std::optional<int32_t> size = ParseInteger(sizeText);
    if (!size) return false;
    font.Size = *size;
    return true;
}

FontPitch PitchOf(const std::string& text) {
    if (TextEquals(text, "fpVariable")) return FontPitch::fpVariable;
    if (TextEquals(text, "fpDefault")) return FontPitch::fpDefault;
    return FontPitch::fpFixed;
}

int32_t InRangeOr(const std::string& text, int32_t low, int32_t high, int32_t fallback) {
    const std::optional<int32_t> value = ParseInteger(text);
    return value && *value >= low && *value <= high ? *value : fallback;
}

void TakeNumbers(const TPropertyList& list, WindowSettings& settings) {
    const std::string precision = list.Value("fpPrecisionKoefficient");
    if (!precision.empty()) {
        settings.fpPrecisionKoefficient = InRangeOr(precision, 5, 15, 6);
        settings.FloatDisplayPattern = "0." + std::string(size_t(settings.fpPrecisionKoefficient), '0');
    }
    const std::string quantum = list.Value("SystemScanningKwant");
    if (!quantum.empty()) settings.SystemScanningKwant = InRangeOr(quantum, 1, 200, 200);
    const std::string refresh = list.Value("OpcRefreshRate");
    if (!refresh.empty()) settings.OpcRefreshRate = uint32_t(InRangeOr(refresh, 10, 1000, 50));
}

}  // namespace

ServerCfgReading ApplyServerCfgList(const TPropertyList& list, WindowSettings& settings) {
    InterfaceFonts& fonts = settings.Fonts;
    const bool fontsTaken = TakeMandatoryFont(list, "TreeView", fonts.TreeView) &&
                            TakeMandatoryFont(list, "ListView", fonts.ListView) &&
                            TakeMandatoryFont(list, "Propertys", fonts.Propertys) &&
                            TakeMandatoryFont(list, "Scripts", fonts.Scripts) &&
                            TakeOptionalFont(list, "ContextMenu", fonts.ContextMenu) &&
                            TakeOptionalFont(list, "TabSheet", fonts.TabSheet) &&
                            TakeOptionalFont(list, "StatusBar", fonts.StatusBar) &&
                            TakeOptionalFont(list, "RibbonMenu", fonts.RibbonMenu);
    if (!fontsTaken) return ServerCfgReading{false};
    fonts.ScriptsFontPitch = PitchOf(list.Value("ScriptsFontPitch"));
    TakeNumbers(list, settings);
    settings.DebugLog = false;
    return ServerCfgReading{true};
}

ServerCfgReading ReadServerCfg(const std::string& path, WindowSettings& settings,
                               const TextTranslator& translator, MainWindowCalls& window) {
    if (!win::FileExists(path)) return ServerCfgReading{true};
    ObjectTree hidden;
    std::vector<TPropertyList*> collection;
    if (!LoadXmlConfig(path, hidden, collection, translator, window)) return ServerCfgReading{true};
    for (const TPropertyList* list : collection) {
        if (TextEquals(list->Value("Category"), "Fonts")) return ApplyServerCfgList(*list, settings);
    }
    return ServerCfgReading{true};
}

}  // namespace qrv::config
