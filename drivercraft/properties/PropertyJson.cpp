#include "properties/PropertyJson.h"

#include <cmath>

#include "core/NumberParsing.h"
#include "model/NumberTexts.h"
#include "properties/PropertyColumns.h"
#include "properties/PropertyTypes.h"
#include "win/TextCase.h"

namespace qrv::drivercraft {
namespace {

constexpr const char* kPropertiesKey = "Properties";

bool ReadText(const cJSON* member, const char* key, std::string& out) {
    const cJSON* value = cJSON_GetObjectItem(member, key);
    if (!value) return false;
    out = config::JsonStringValue(value);
    return true;
}

bool ReadFlag(const cJSON* member, const char* key, bool missing) {
    const cJSON* value = cJSON_GetObjectItem(member, key);
    return value ? win::TextEqualsNoCase(config::JsonStringValue(value), "true") : missing;
}

double ReadLimit(const cJSON* member, const char* key) {
    std::string text;
    if (!ReadText(member, key, text)) return 0;
    const auto value = ParseDecimalNumber(text);
    return value && std::isfinite(*value) ? *value : 0;
}

bool HasTextLimits(std::string_view type) {
    return type == "string" || type == "combo" || type == "combodata" || type == "password" ||
           type == "bool";
}

bool ReportBadItem(const ProgramServices& services) {
    services.ShowProgramMessage(services.TranslateText("В свойствах  обнаружена ошибка"));
    return false;
}

void ReadFlags(const cJSON* member, PropertyItem& item) {
    item.Editable = ReadFlag(member, "visible", true);
    item.InRegion = ReadFlag(member, "_visr_", false);
    item.InAddress = ReadFlag(member, "_visar_", false);
}

int32_t ItemView(const PropertyItem& item) {
    if (item.InRegion) return viRegion;
    return item.InAddress ? viAddress : viNone;
}

void AddRow(PropertyRowList& rows, const ProgramServices& services, const PropertyItem& item,
            std::string minimum, std::string maximum) {
    PropertyRow row;
    row.Caption = item.Name;
    row.SubItems = {item.Type,  item.Description, EditColumnText(services, item.Editable),
                    ViewColumnText(services, ItemView(item)), item.Value, std::move(minimum),
                    std::move(maximum)};
    rows.Rows.push_back(std::move(row));
}

bool IsWord(std::string_view type, std::string_view word) { return win::TextEqualsNoCase(type, word); }

// Reads one description both ways, as the list and the template nodes take it.
PropertyItem ReadBothWays(const ProgramServices& services, const cJSON* member) {
    PropertyItem item;
    ReadPropertyItem(services, member, item);
    ReadPropertyItemTexts(services, member, item);
    return item;
}

// Each description of the text's "properties", in order; nothing for a
// text that is no JSON or lacks the member.
template <typename Visit>
void ForEachDescription(std::string_view text, Visit visit) {
    const config::JsonPtr root = config::ParseJson(text);
    const cJSON* list = root ? cJSON_GetObjectItem(root.get(), "properties") : nullptr;
    for (const cJSON* member = list ? list->child : nullptr; member; member = member->next) visit(member);
}

std::string AnsiSafe(std::string_view text) { return config::AnsiToUtf8(config::Utf8ToAnsi(text)); }

std::string IntegerText(std::string_view text, bool isUnsigned) {
    if (isUnsigned) {
        const auto value = ParseWholeInteger(text, 0, UINT32_MAX);
        return std::to_string(value ? *value : 0);
    }
    const auto value = ParseWholeInteger(text, INT32_MIN, INT32_MAX);
    return std::to_string(value ? *value : 0);
}

std::string BoolText(std::string_view value) {
    if (value == "0" || value == "false") return "false";
    if (value == "1" || value == "true") return "true";
    return ParseIntegerIsNonZero(value).value_or(false) ? "true" : "false";
}

// The five values of a row's type; false for a type word that is none of the nine.
struct StoredValues {
    std::string Type, Inival, Minval, Maxval, Comboval;
};

bool StoredValuesOf(const PropertyRow& row, StoredValues& out) {
    const std::string& type = row.At(ColumnType);
    const std::string value = AnsiSafe(row.At(ColumnValue));
    const std::string minimum = AnsiSafe(row.At(ColumnMinimum));
    const std::string maximum = AnsiSafe(row.At(ColumnMaximum));
    if (type == "bool") {
        out = {"combo", BoolText(value), "0", "0", "true,false"};
    } else if (type == "int32" || type == "uint32") {
        const bool isUnsigned = type == "uint32";
        const std::string low = IntegerText(minimum, isUnsigned);
        out = {type, IntegerText(value, isUnsigned), low, IntegerText(maximum, isUnsigned), low};
    } else if (type == "float" || type == "double") {
        const std::string low = FormatGeneralNumber(ParseDecimalText(minimum));
        out = {type, FormatGeneralNumber(ParseDecimalText(value)), low,
               FormatGeneralNumber(ParseDecimalText(maximum)), low};
    } else if (type == "string") {
        out = {type, value, "0", "0", "0"};
    } else if (type == "combo") {
        out = {type, value, "0", "0", minimum};
    } else if (type == "combodata") {
        out = {type, value, "0", maximum, minimum};
    } else if (type == "password") {
        out = {type, value, minimum, "0", "0"};
    } else {
        return false;
    }
    return true;
}

void AddString(cJSON* object, const char* key, const std::string& value) {
    cJSON_AddItemToObject(object, key, cJSON_CreateString(value.c_str()));
}

cJSON* PropertyObject(const StoredValues& values, const std::string& comment, int32_t code) {
    cJSON* object = cJSON_CreateObject();
    AddString(object, "type", values.Type);
    AddString(object, "inival", values.Inival);
    AddString(object, "minval", values.Minval);
    AddString(object, "maxval", values.Maxval);
    AddString(object, "comboval", values.Comboval);
    AddString(object, "description", comment);
    auto flag = [](bool set) { return std::string(set ? "true" : "false"); };
    AddString(object, "visible", flag(code == 1 || code == 3 || code == 8));
    AddString(object, "_visr_", flag(code == 3 || code == 4));
    AddString(object, "_visar_", flag(code == 8 || code == 16));
    return object;
}

}  // namespace

bool ReadPropertyItem(const ProgramServices& services, const cJSON* member, PropertyItem& item) {
    item.Name = member->string ? member->string : "";
    if (!ReadText(member, "type", item.Type)) return ReportBadItem(services);
    if (!ReadText(member, "inival", item.Value)) return ReportBadItem(services);
    if (!HasTextLimits(item.Type)) {
        item.Minimum = ReadLimit(member, "minval");
        item.Maximum = ReadLimit(member, "maxval");
    }
    if (!ReadText(member, "comboval", item.Choice)) return ReportBadItem(services);
    if (!ReadText(member, "description", item.Description)) return ReportBadItem(services);
    ReadFlags(member, item);
    return true;
}

bool ReadPropertyItemTexts(const ProgramServices& services, const cJSON* member, PropertyItem& item) {
    item.Name = member->string ? member->string : "";
    if (!ReadText(member, "type", item.Type)) return ReportBadItem(services);
    if (!ReadText(member, "inival", item.Value)) return ReportBadItem(services);
    if (!ReadText(member, "minval", item.MinimumText)) return ReportBadItem(services);
    if (!ReadText(member, "maxval", item.MaximumText)) return ReportBadItem(services);
    if (!ReadText(member, "comboval", item.Choice)) return ReportBadItem(services);
    if (!ReadText(member, "description", item.Description)) return ReportBadItem(services);
    ReadFlags(member, item);
    return true;
}

void AddNumericPropertyRow(PropertyRowList& rows, const ProgramServices& services, const PropertyItem& item) {
    if (IsWord(item.Type, "bool")) return AddRow(rows, services, item, "0", "0");
    if (IsWord(item.Type, "string")) return AddRow(rows, services, item, "", "");
    if (IsWord(item.Type, "combo")) return AddRow(rows, services, item, item.Choice, "");
    AddRow(rows, services, item, FormatGeneralNumber(item.Minimum), FormatGeneralNumber(item.Maximum));
}

void AddTextPropertyRow(PropertyRowList& rows, const ProgramServices& services, const PropertyItem& item) {
    if (IsWord(item.Type, "combodata")) return AddRow(rows, services, item, item.Choice, item.MaximumText);
    if (IsWord(item.Type, "password")) return AddRow(rows, services, item, "", "");
    AddRow(rows, services, item, item.MinimumText, item.MaximumText);
}

void FillPropertyList(PropertyRowList& rows, const ProgramServices& services, std::string_view text) {
    if (text.empty()) return;
    rows.Clear();
    ForEachDescription(text, [&](const cJSON* member) {
        const PropertyItem item = ReadBothWays(services, member);
        for (const char* word : {"bool", "int32", "uint32", "float", "double", "string", "combo"})
            if (IsWord(item.Type, word)) return AddNumericPropertyRow(rows, services, item);
        if (IsWord(item.Type, "combodata") || IsWord(item.Type, "password"))
            AddTextPropertyRow(rows, services, item);
    });
}

std::string StorePropertyList(const PropertyRowList& rows, config::TPropertyList& node,
                              const ProgramServices& services) {
    const config::JsonPtr root = config::MakeJsonObject();
    cJSON* properties = cJSON_AddObjectToObject(root.get(), "properties");
    for (const PropertyRow& row : rows.Rows) {
        StoredValues values;
        if (!StoredValuesOf(row, values)) continue;
        const int32_t code = MakeEditCode(RowIsEditable(row, services) ? 1 : 0, RowView(row, services));
        cJSON_AddItemToObject(properties, AnsiSafe(row.Caption).c_str(),
                              PropertyObject(values, AnsiSafe(row.At(ColumnComment)), code));
    }
    if (const auto text = config::PrintJson(root.get())) node.SetValue(kPropertiesKey, *text);
    return node.Value(kPropertiesKey);
}

double ParseDecimalText(std::string_view text) {
    if (text == "True") return 1;
    if (text == "False") return 0;
    const auto value = ParseDecimalNumber(text);
    return value && std::isfinite(*value) ? *value : 0;
}

void AddDevicePropertyNodes(const ProgramServices& services, std::string_view text, DK::XML_N& parent) {
    if (text.empty()) return;
    ForEachDescription(text, [&](const cJSON* member) {
        const PropertyItem item = ReadBothWays(services, member);
        for (int32_t type = 0; type < kPropertyTypeCount; ++type) {
            if (!IsWord(item.Type, PropertyTypeWord(type))) continue;
            parent.AddChild("devprop")->SetAttribute("name", item.Name);
            return;
        }
    });
}

}  // namespace qrv::drivercraft
