#pragma once
// One property definition of a plug-in property set: a member whose key is
// the property's name and whose value holds the string members "type",
// "inival", "minval", "maxval", "comboval", "description", "visible" and
// "visibleintable". Two readers take it apart (bounds as numbers or as
// checked texts), and THiddenPluginProperties keeps the names that the
// current choices of "combodata" properties hide.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <cjson/cJSON.h>

#include "config/ConfigHooks.h"

namespace qrv::config {

// Shown (or logged) when a definition lacks a required member.
inline constexpr const char* kPluginPropertyError = "В свойствах устройства обнаружена ошибка";

// How a failed reading is reported; gets the untranslated literal. The
// window shows it in a box, the run-time builder logs it.
using PluginPropertyErrorReport = std::function<void(std::string_view literal)>;

// Translated and shown in the server's message box.
PluginPropertyErrorReport ShowPluginPropertyErrors(const TextTranslator& translator,
                                                   MainWindowCalls& window);

// Callers preset the fields; a field the reader does not reach keeps its
// preset.
struct TPluginPropertyDef {
    std::string Name;
    std::string Description;
    std::string Type = "double";
    std::string Inival = "0";
    std::string Comboval = "0";
    bool Visible = true;
    bool VisibleInTable = true;
};

struct TPluginPropertyBounds {
    double MinVal = 0;
    double MaxVal = 0;
};

struct TPluginPropertyBoundTexts {
    std::string MinVal = "0";
    std::string MaxVal = "0";
};

// "string", "combo", "combodata", "bool" and "password"; every other type
// text, an empty one too, is numeric.
bool IsNumericPluginPropertyType(std::string_view type);

// A number text with "." as separator: blanks around it, an optional sign,
// digits with an optional fraction and exponent. Nothing else, and nothing
// out of range, reads.
std::optional<double> ParsePluginPropertyNumber(std::string_view text);

// Bounds as numbers; a numeric inival gets its first comma replaced by a
// point and becomes "0" when it is no number. False after a missing member,
// reported once.
bool ReadPluginPropertyDef(const cJSON* member, TPluginPropertyDef& def,
                           TPluginPropertyBounds& bounds, const PluginPropertyErrorReport& report);

// The same with the bounds as texts, normalised like inival for numeric
// types and kept as written for the others.
bool ReadPluginPropertyDefText(const cJSON* member, TPluginPropertyDef& def,
                               TPluginPropertyBoundTexts& bounds,
                               const PluginPropertyErrorReport& report);

// The ";"-separated names hidden by the current choices of the set last
// examined. Full names, prefix included, letter case counts.
class THiddenPluginProperties {
public:
    // Rebuilt from the members of a "properties" object (null: emptied).
    void Collect(const cJSON* properties, const PluginPropertyErrorReport& report);
    bool IsHidden(std::string_view name) const;
    const std::string& Text() const { return text_; }

private:
    void Append(std::string_view names);

    std::string text_;
};

}  // namespace qrv::config
