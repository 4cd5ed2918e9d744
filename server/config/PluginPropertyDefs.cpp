#include "config/PluginPropertyDefs.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "config/JsonDocument.h"

namespace qrv::config {

namespace {

constexpr std::string_view kBlanks = " \t";

// A present member gives its string (empty for one that is no string); a
// missing one gives nothing, which fails the reading.
bool TakeMember(const cJSON* definition, const char* key, std::string& out) {
    const cJSON* item = cJSON_GetObjectItem(definition, key);
    if (!item) return false;
    out = JsonStringValue(item);
    return true;
}

std::string WithPoint(std::string text) {
    const size_t comma = text.find(',');
    if (comma != text.npos) text[comma] = '.';
    return text;
}

double NumberOrZero(const std::string& text) {
    return ParsePluginPropertyNumber(WithPoint(text)).value_or(0);
}

std::string CheckedNumberText(const std::string& text) {
    std::string pointed = WithPoint(text);
    return ParsePluginPropertyNumber(pointed) ? pointed : std::string("0");
}

// The members after the type, value and bounds; both readers end alike.
bool ReadTail(const cJSON* member, TPluginPropertyDef& def) {
    if (!TakeMember(member, "comboval", def.Comboval)) return false;
    if (!TakeMember(member, "description", def.Description)) return false;
    std::string flag;
    def.Visible = TakeMember(member, "visible", flag) ? flag == "true" : true;
    def.VisibleInTable = TakeMember(member, "visibleintable", flag) ? flag == "true" : false;
    return true;
}

bool Fail(const PluginPropertyErrorReport& report) {
    if (report) report(kPluginPropertyError);
    return false;
}

std::string MemberName(const cJSON* member) {
    return member && member->string ? std::string(member->string) : std::string();
}

// Items between the separators; a final separator (or an empty text) adds
// no empty item.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> items;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(separator, start);
        if (end == text.npos) {
            items.push_back(text.substr(start));
            break;
        }
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// The names between the first and the second "#" of a choice's descriptor.
std::string_view HiddenPart(std::string_view descriptor) {
    const size_t first = descriptor.find('#');
    if (first == descriptor.npos) return descriptor;
    const size_t second = descriptor.find('#', first + 1);
    return descriptor.substr(first + 1, second == descriptor.npos ? descriptor.npos
                                                                   : second - first - 1);
}

}  // namespace

PluginPropertyErrorReport ShowPluginPropertyErrors(const TextTranslator& translator,
                                                   MainWindowCalls& window) {
    return [&translator, &window](std::string_view literal) {
        window.ShowServerMessage(translator.TranslateText(literal));
    };
}

bool IsNumericPluginPropertyType(std::string_view type) {
    return type != "string" && type != "combo" && type != "combodata" && type != "bool" &&
           type != "password";
}

std::optional<double> ParsePluginPropertyNumber(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == text.npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') text.remove_prefix(1);
    // from_chars would also take "inf", "nan" and a second sign.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) ||
                          text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return negative ? -value : value;
}

bool ReadPluginPropertyDef(const cJSON* member, TPluginPropertyDef& def,
                           TPluginPropertyBounds& bounds, const PluginPropertyErrorReport& report) {
    def.Name = MemberName(member);
    std::string maxText;
    std::string minText;
    if (!TakeMember(member, "type", def.Type) || !TakeMember(member, "maxval", maxText) ||
        !TakeMember(member, "minval", minText) || !TakeMember(member, "inival", def.Inival))
        return Fail(report);
    if (IsNumericPluginPropertyType(def.Type)) {
        bounds.MaxVal = NumberOrZero(maxText);
        bounds.MinVal = NumberOrZero(minText);
        def.Inival = CheckedNumberText(def.Inival);
    } else {
        bounds = TPluginPropertyBounds{};
    }
    return ReadTail(member, def) || Fail(report);
}

bool ReadPluginPropertyDefText(const cJSON* member, TPluginPropertyDef& def,
                               TPluginPropertyBoundTexts& bounds,
                               const PluginPropertyErrorReport& report) {
    def.Name = MemberName(member);
    if (!TakeMember(member, "type", def.Type) || !TakeMember(member, "inival", def.Inival) ||
        !TakeMember(member, "minval", bounds.MinVal) || !TakeMember(member, "maxval", bounds.MaxVal))
        return Fail(report);
    if (IsNumericPluginPropertyType(def.Type)) {
        bounds.MinVal = CheckedNumberText(bounds.MinVal);
        bounds.MaxVal = CheckedNumberText(bounds.MaxVal);
        def.Inival = CheckedNumberText(def.Inival);
    }
    return ReadTail(member, def) || Fail(report);
}

void THiddenPluginProperties::Collect(const cJSON* properties,
                                      const PluginPropertyErrorReport& report) {
    text_.clear();
    if (!properties) return;
    for (const cJSON* member = properties->child; member; member = member->next) {
        TPluginPropertyDef def;
        TPluginPropertyBoundTexts bounds;
        // A failed reading still hides by what it read.
        ReadPluginPropertyDefText(member, def, bounds, report);
        // A property hidden by an earlier choice hides nothing itself.
        if (!def.Visible || def.Type != "combodata" || IsHidden(def.Name)) continue;
        const auto choices = SplitAt(def.Comboval, ',');
        const auto descriptors = SplitAt(bounds.MaxVal, ',');
        for (size_t j = 0; j < choices.size() && j < descriptors.size(); ++j)
            if (choices[j] == def.Inival) Append(HiddenPart(descriptors[j]));
    }
}

bool THiddenPluginProperties::IsHidden(std::string_view name) const {
    for (std::string_view hidden : SplitAt(text_, ';'))
        if (hidden == name) return true;
    return false;
}

void THiddenPluginProperties::Append(std::string_view names) {
    if (!text_.empty()) text_ += ';';
    text_ += names;
}

}  // namespace qrv::config
