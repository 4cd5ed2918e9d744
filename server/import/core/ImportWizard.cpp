/*
 * Template text goes through two helpers: PropertiesOf finds the "Template"."Properties" object,
 * and RulesOf turns its members into an ordered rule list, on which both step 1's view and step
 * 2's load are built. The two gate functions, for the wizard's entry and for step 2, answer with a
 * translated message or with an empty string for no objection, while a template that cannot be
 * read comes back as an empty optional. Apart from ResetForEntry, which overwrites part of the
 * shared wizard state, the functions work from their arguments alone.
 */
#include "import/core/ImportWizard.h"

#include <cctype>

#include <cjson/cJSON.h>

#include "config/JsonDocument.h"
#include "import/core/ImportCsvReader.h"

namespace qrv::import {

namespace {

std::string T(const config::TextTranslator& translator, std::string_view literal) {
    return translator.TranslateText(literal);
}

// Compares byte by byte after a length test, which suits the Latin property keys it is used for.
// The casts are needed because tolower is undefined for a negative char, which a UTF-8 byte can
// be.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Both results point into the tree under root, so the caller must keep its JsonPtr alive while it
// uses them. *tmpl is written in every case, as null when root is null. cJSON_GetObjectItem
// ignores letter case, so "template" is found too.
const cJSON* PropertiesOf(const cJSON* root, const cJSON** tmpl) {
    *tmpl = root ? cJSON_GetObjectItem(root, "Template") : nullptr;
    const cJSON* properties = *tmpl ? cJSON_GetObjectItem(*tmpl, "Properties") : nullptr;
    return properties;
}

// Needs a non-null properties object. A member that ReadImportRule gives nothing for is left out,
// so a rule's index is its place among the readable members, not among all members of the JSON
// object.
TImportRuleList RulesOf(const cJSON* properties) {
    TImportRuleList rules;
    for (const cJSON* p = properties->child; p; p = p->next)
        if (auto rule = ReadImportRule(p)) rules.push_back({p->string ? p->string : "", *rule});
    return rules;
}

}  // namespace

// Clears what belongs to the previous entry, the CSV path included. The delimiter, the window
// places, the finished and cancelled flags and the template's display name keep their values.
void TImportWizardState::ResetForEntry(std::string protocol, std::string deviceName, std::string defaultText) {
    ImportProtocolName = std::move(protocol);
    ImportDeviceName = std::move(deviceName);
    DefaultTemplateText = std::move(defaultText);
    CurrentTemplateText = DefaultTemplateText;
    // Built from the members because the parameters have been moved from by now. The result has
    // the "name=text" form that TemplateTextOfLine takes apart again in Step2OpeningError.
    DefaultTemplateEntry = ImportProtocolName + "=" + DefaultTemplateText;
    ImportCsvPath.clear();
}

// Later "=" signs belong to the text: "A=x=y" gives "x=y". A line without "=" gives an empty text,
// which the callers here report as a template error.
std::string TemplateTextOfLine(std::string_view line) {
    const size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
}

// A null list and an empty list are different cases: null names the protocol in the message, empty
// is reported as a template error. One bad line is enough to refuse the wizard, whichever template
// would be used later.
std::string CheckWizardTemplates(const std::vector<std::string>* templates, std::string_view protocol,
                                 const config::TextTranslator& translator) {
    if (!templates) return T(translator, kTemplatesUndefined) + "-" + std::string(protocol);
    if (templates->empty()) return T(translator, kTemplateError);
    for (const std::string& line : *templates) {
        const std::string text = TemplateTextOfLine(line);
        if (text.empty() || !CheckImportTemplate(text)) return T(translator, kTemplateError);
    }
    return {};
}

// Step 1 asks with exact case and step 2 without, so a key "ident" stays "ident" in step 1's table
// but gets its caption in step 2. An unknown key is returned untranslated.
std::string StandardPropertyCaption(std::string_view key, bool ignoreCase, const config::TextTranslator& translator) {
    static constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
        {"IDENT", "Идентификатор"}, {"DATATYPE", "Тип данных"}, {"ACCESS", "Доступ"}, {"COMMENT", "Комментарий"}};
    for (const auto& [name, caption] : kCaptions)
        if (ignoreCase ? EqualNoCase(key, name) : key == name) return T(translator, caption);
    return std::string(key);
}

// Has three outcomes: nothing when there is no "Properties", a partly filled result with Shown
// false when "Comment" or the properties' members are missing, and a full result with one row per
// rule.
std::optional<TShownTemplate> ReadShownTemplate(std::string_view text, const config::TextTranslator& translator) {
    // Owns the parsed tree until the function returns; tmpl, properties and the member lambda read
    // from it.
    config::JsonPtr root = config::ParseJson(text);
    const cJSON* tmpl = nullptr;
    const cJSON* properties = PropertiesOf(root.get(), &tmpl);
    if (!properties) return std::nullopt;
    TShownTemplate shown;
    auto member = [&](const char* name) { return config::JsonStringValue(cJSON_GetObjectItem(tmpl, name)); };
    // Assigned only when the member exists, so the default "false" remains for a template without
    // it.
    if (const cJSON* useUtil = cJSON_GetObjectItem(tmpl, "UseUtil")) shown.UseUtil = config::JsonStringValue(useUtil);
    shown.Util = member("Util");
    shown.DeviceProperty = member("DeviceProperty");
    shown.Name = member("Name");
    const cJSON* comment = cJSON_GetObjectItem(tmpl, "Comment");
    // The utility settings and the name are already filled in here, so the caller can take them
    // although no rows are shown.
    if (!comment || !properties->child) return shown;
    shown.Shown = true;
    shown.Comment = config::JsonStringValue(comment);
    shown.Rules = RulesOf(properties);
    for (const TImportRule& rule : shown.Rules) {
        TShownTemplateRow row;
        row.Property = StandardPropertyCaption(rule.Property, false, translator);
        // A rule on a CSV field shows the field's name with either the word for a script or "...";
        // a fixed value has no field, so it shows " --- " and the value itself.
        if (rule.Rule.IsField) {
            row.Field = rule.Rule.Field;
            row.ScriptOrValue = rule.Rule.IsScript ? T(translator, "Скрипт") : "...";
        } else {
            row.Field = " --- ";
            row.ScriptOrValue = rule.Rule.Value;
        }
        shown.Rows.push_back(std::move(row));
    }
    return shown;
}

// Stricter than ReadShownTemplate: where that returns a result with Shown false, this returns
// nothing, because step 2 cannot map columns without rules.
std::optional<TStep2Template> LoadStep2Template(std::string_view text, const config::TextTranslator& translator) {
    config::JsonPtr root = config::ParseJson(text);
    const cJSON* tmpl = nullptr;
    const cJSON* properties = PropertiesOf(root.get(), &tmpl);
    if (!properties || !properties->child || !cJSON_GetObjectItem(tmpl, "Comment")) return std::nullopt;
    TStep2Template loaded;
    loaded.Rules = RulesOf(properties);
    loaded.FieldNames = TemplateFieldNamesOf(loaded.Rules);
    loaded.DuplicateFieldCount = DuplicateFieldCountOf(loaded.FieldNames);
    loaded.CsvCaptions = ImportColumnCaptions(loaded.Rules);
    for (const TImportRule& rule : loaded.Rules) {
        const std::string caption = StandardPropertyCaption(rule.Property, true, translator);
        loaded.TagCaptions.push_back(caption);
        static constexpr std::string_view kStandard[] = {"IDENT", "DATATYPE", "ACCESS", "COMMENT"};
        bool standard = false;
        for (std::string_view key : kStandard) standard = standard || EqualNoCase(rule.Property, key);
        // Matched without regard to case, like the caption above, so "Ident" is not listed as a
        // further property. With the rules IDENT, DATATYPE, ACCESS, COMMENT and Historizing there
        // are five tag captions and one further field.
        if (!standard) loaded.FurtherFields.push_back(rule.Property);
    }
    return loaded;
}

// Tests the default entry even when templateText is another template, so a broken default closes
// step 2 for both.
std::string Step2OpeningError(std::string_view defaultTemplateEntry, std::string_view templateText,
                              const config::TextTranslator& translator) {
    if (defaultTemplateEntry.empty()) return T(translator, kTemplatesUndefined);
    const std::string defaultText = TemplateTextOfLine(defaultTemplateEntry);
    if (defaultText.empty() || !CheckImportTemplate(defaultText)) return T(translator, kTemplateError);
    // A template without "Comment" has no rules to read the file with.
    if (!LoadStep2Template(templateText, translator)) return T(translator, kTemplateError);
    return {};
}

// The values stand in the order add subdevice, add group, rename, delete. "Device" therefore
// offers the two additions but no rename or delete, and a category not named here, such as the
// frame nodes' "Main" and "Bus", offers nothing.
TStep3PopupItems Step3PopupItems(std::string_view category) {
    if (category == "Teg") return {false, false, true, true};
    if (category == "Device") return {true, true, false, false};
    if (category == "SubDevice" || category == "Group") return {false, true, true, true};
    return {};
}

bool IsPlacementCategory(std::string_view category) {
    return category == "Device" || category == "SubDevice" || category == "Group";
}

// With "Group" current and a row selected, Move, AddGroup and RenameDelete are on and AddSubDevice
// is off. The row arguments influence SelectAll and Move alone.
TStep3Buttons Step3ButtonStates(std::string_view category, bool canUndo, bool canRedo, size_t rowCount,
                                bool rowSelected) {
    TStep3Buttons buttons;
    buttons.Undo = canUndo;
    buttons.Redo = canRedo;
    buttons.SelectAll = rowCount > 0;
    // Rows placed under a frame node would be lost at the commit.
    buttons.Move = rowSelected && IsPlacementCategory(category);
    buttons.AddSubDevice = category == "Device";
    buttons.AddGroup = IsPlacementCategory(category);
    buttons.RenameDelete = category == "SubDevice" || category == "Group" || category == "Teg";
    return buttons;
}

// "{s}" is the mark at which PlaceTagRows splits off the subdevice name. "S1{s}T" is accepted
// under a device and refused under a group, where the subdevice would have to be created inside
// it.
bool RefusesSubDeviceRow(std::string_view caption, std::string_view category) {
    return caption.find("{s}") != std::string_view::npos && (category == "SubDevice" || category == "Group");
}

// The phrases are translated piece by piece, so the translations must exist for the fragments and
// not for the joined sentence.
std::string ImportProgressCountText(int count, const config::TextTranslator& translator) {
    if (count == 0) return T(translator, "Запуск импорта") + " " + T(translator, "тегов");
    return T(translator, "Импортировано") + " " + std::to_string(count) + " " + T(translator, "тегов");
}

// The total stands before the current number: "Check", 500 and 200 give "Check (500) 200".
std::string ImportProgressStepText(std::string_view caption, int total, int current) {
    return std::string(caption) + " (" + std::to_string(total) + ") " + std::to_string(current);
}

// Counts the bytes that do not continue a UTF-8 character (continuation bytes have the form
// 10xxxxxx), so a two-byte Cyrillic letter counts once. "Тег" takes six bytes but gives 3 * 16 +
// 40 = 88.
int ImportProgressPanelWidth(std::string_view text) {
    int characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    return characters * kProgressFontSize + 40;
}

}  // namespace qrv::import
