#include "templates/TemplateEditorLogic.h"

#include <cjson/cJSON.h>

#include "config/JsonDocument.h"
#include "config/TemplateWorkList.h"
#include "model/Dkutils.h"
#include "model/PropertyGridFields.h"
#include "model/TemplateValues.h"

namespace qrv::drivercraft {
namespace {

constexpr const char* Standard[] = {"DATATYPE", "ACCESS", "COMMENT"};
constexpr const char* StandardCategories[] = {"Тип данных", "Доступ", "Комментарий"};
constexpr const char* DataTypeChoices = "bool,int16,uint16,int32,uint32,float,double,string";
constexpr const char* AccessChoices = "ReadWrite,ReadOnly,WriteOnly";
constexpr const char* Switch = "False,True";
constexpr const char* Marker = "{:::}";

std::string Key(const std::string& property, const char* member) { return property + "_" + member; }

void Put(config::TPropertyList& list, const std::string& key, const std::string& value) {
    const int index = list.IndexOfName(key);
    if (index >= 0) list.SetLine(size_t(index), key + "=" + value);
    else list.AddLine(key + "=" + value);
}

// What a row shows: the chosen text of a choice, else its text.
std::string RowText(const TFieldList& fields, size_t row) {
    const TField& field = fields.at(row);
    if (field.DataType == dtCombo) {
        const int32_t index = std::get<int32_t>(field.Data);
        return index >= 0 && size_t(index) < field.ComboData.size() ? field.ComboData[size_t(index)] : std::string();
    }
    return std::get<std::string>(field.Data);
}

const cJSON* MemberIgnoringCase(const cJSON* object, const char* name) {
    return object ? cJSON_GetObjectItem(object, name) : nullptr;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, size_t from) {
    std::string text;
    for (size_t i = from; i < lines.size(); ++i) text += lines[i] + "\r\n";
    return text;
}

void SplitAtMarker(const std::string& value, std::string& encoded, std::string& tail) {
    const size_t at = value.find(Marker);
    encoded = value.substr(0, at);
    tail = at == std::string::npos ? std::string() : value.substr(at);
}

}  // namespace

TemplateEditorLogic::TemplateEditorLogic(const ProgramServices& services, const DK::XML_N& attributes)
    : services_(services) {
    for (size_t i = 0; i < attributes.ChildCount(); ++i) {
        const DK::XML_N* child = attributes.GetChild(int(i));
        attributes_.push_back({child->GetAttribute("name")});
        attributeComments_.push_back(child->GetAttribute("comment"));
    }
    config::AddStandardTemplateDefaults(work_);
    for (const TemplateAttributeEntry& entry : attributes_) config::AddPropertyTemplateDefaults(work_, entry.Name);
}

void TemplateEditorLogic::LoadTemplateText(const std::string& text) {
    config::JsonPtr root = config::ParseJson(text);
    const cJSON* templ = MemberIgnoringCase(root.get(), "Template");
    cJSON* properties = templ ? cJSON_GetObjectItem(templ, "Properties") : nullptr;
    if (!properties) return;
    const auto text_of = [&](const char* name, std::string& target) {
        const cJSON* member = cJSON_GetObjectItem(templ, name);
        if (cJSON_IsString(member)) target = member->valuestring;
    };
    const cJSON* useUtil = cJSON_GetObjectItem(templ, "UseUtil");
    UseUtil = cJSON_IsString(useUtil) && std::string(useUtil->valuestring) == "true";
    text_of("Name", Name);
    text_of("Comment", Comment);
    text_of("Util", Util);
    text_of("DeviceProperty", DeviceProperty);
    for (const char* property : {"IDENT", "DATATYPE", "ACCESS", "COMMENT"})
        config::ReadPropertyJson(properties, property, work_);
    for (const TemplateAttributeEntry& entry : attributes_) {
        if (!cJSON_GetObjectItem(properties, entry.Name.c_str()))
            config::WritePropertyJson(properties, entry.Name, work_);
        config::ReadPropertyJson(properties, entry.Name, work_);
    }
}

std::string TemplateEditorLogic::BuildTemplateText() const {
    config::JsonPtr root = config::MakeJsonObject();
    cJSON* templ = cJSON_CreateObject();
    cJSON_AddItemToObject(root.get(), "Template", templ);
    cJSON_AddItemToObject(templ, "Name", cJSON_CreateString(Name.c_str()));
    cJSON_AddItemToObject(templ, "Comment", cJSON_CreateString(Comment.c_str()));
    cJSON_AddItemToObject(templ, "UseUtil", cJSON_CreateString(UseUtil ? "true" : "false"));
    cJSON_AddItemToObject(templ, "Util", cJSON_CreateString(Util.c_str()));
    cJSON_AddItemToObject(templ, "DeviceProperty", cJSON_CreateString(DeviceProperty.c_str()));
    cJSON* properties = cJSON_CreateObject();
    cJSON_AddItemToObject(templ, "Properties", properties);
    for (const char* property : {"IDENT", "DATATYPE", "ACCESS", "COMMENT"})
        config::WritePropertyJson(properties, property, work_);
    for (const TemplateAttributeEntry& entry : attributes_) config::WritePropertyJson(properties, entry.Name, work_);
    char* printed = cJSON_Print(root.get());
    std::string out = printed ? printed : "";
    cJSON_free(printed);
    return out;
}

void TemplateEditorLogic::PropertyRows(TFieldList& fields, size_t& row, const std::string& property,
                                       const std::string& category, const char* valueChoices, bool& isField,
                                       bool& isScript) {
    const auto tr = [&](const char* text) { return services_.TranslateText(text); };
    isField = ReadBoolValue(Key(property, "IsField"), work_);
    SetTreeChoiceField(fields, row++, category, tr("Использовать поле CSV файла"), Switch,
                       work_.Value(Key(property, "IsField")));
    if (isField) {
        SetTreeStringField(fields, row++, category, tr("Поле CSV файла"), work_.Value(Key(property, "Field")));
        isScript = ReadBoolValue(Key(property, "IsScript"), work_);
        SetTreeChoiceField(fields, row++, category, tr("Использовать скрипт для преобразования"), Switch,
                           work_.Value(Key(property, "IsScript")));
        if (isScript)
            SetTreeScriptField(fields, row++, category, tr("Редактирование скрипта преобразования"),
                               work_.Value(Key(property, "Script")));
    } else if (valueChoices) {
        SetTreeChoiceField(fields, row++, category, tr("Использовать постоянное значение"), valueChoices,
                           work_.Value(Key(property, "Value")));
    } else {
        SetTreeStringField(fields, row++, category, tr("Использовать постоянное значение"),
                           work_.Value(Key(property, "Value")));
    }
}

void TemplateEditorLogic::BuildTemplateRows(TFieldList& fields) {
    // A switch read as true must show (and read back) as "True", whatever its spelling.
    std::vector<std::string> properties{"IDENT", "DATATYPE", "ACCESS", "COMMENT"};
    for (const TemplateAttributeEntry& entry : attributes_) properties.push_back(entry.Name);
    for (const std::string& property : properties)
        for (const char* member : {"IsField", "IsScript"})
            if (work_.IndexOfName(Key(property, member)) >= 0)
                Put(work_, Key(property, member), ReadBoolValue(Key(property, member), work_) ? "True" : "False");

    fields.clear();
    size_t row = 0;
    const auto tr = [&](const char* text) { return services_.TranslateText(text); };
    const std::string identCategory = tr("Идентификатор");
    SetTreeStringField(fields, row++, identCategory, tr("Поле CSV файла"), work_.Value("IDENT_Field"));
    identIsScript_ = ReadBoolValue("IDENT_IsScript", work_);
    SetTreeChoiceField(fields, row++, identCategory, tr("Использовать скрипт для преобразования"), Switch,
                       work_.Value("IDENT_IsScript"));
    if (identIsScript_)
        SetTreeScriptField(fields, row++, identCategory, tr("Редактирование скрипта преобразования"),
                           work_.Value("IDENT_Script"));
    for (size_t i = 0; i < 3; ++i) {
        bool isField = false, isScript = false;
        PropertyRows(fields, row, Standard[i], tr(StandardCategories[i]),
                     i == 0 ? DataTypeChoices : i == 1 ? AccessChoices : nullptr, isField, isScript);
        isField_[i] = isField;
        isScript_[i] = isScript;
    }
    for (size_t i = 0; i < attributes_.size(); ++i) {
        TemplateAttributeEntry& entry = attributes_[i];
        const std::string category = attributeComments_[i] + " (" + entry.Name + " )";
        PropertyRows(fields, row, entry.Name, category, nullptr, entry.IsField, entry.IsScript);
    }
}

bool TemplateEditorLogic::ReadProperty(TFieldList& fields, size_t& row, const std::string& property, bool& isField,
                                       bool& isScript) {
    Put(work_, Key(property, "IsField"), RowText(fields, row));
    if (ReadBoolValue(Key(property, "IsField"), work_) != isField) return true;
    if (isField) {
        Put(work_, Key(property, "Field"), RowText(fields, row + 1));
        Put(work_, Key(property, "IsScript"), RowText(fields, row + 2));
        if (ReadBoolValue(Key(property, "IsScript"), work_) != isScript) return true;
        if (isScript) {
            Put(work_, Key(property, "Script"), RowText(fields, row + 3));
            row += 4;
        } else {
            row += 3;
        }
        return false;
    }
    const std::string value = RowText(fields, row + 1);
    Put(work_, Key(property, "Value"), value.empty() ? " " : value);
    Put(work_, Key(property, "IsValue"), "True");
    row += 2;
    return false;
}

bool TemplateEditorLogic::ReadTemplateRows(TFieldList& fields) {
    try {
        Put(work_, "IDENT_Field", RowText(fields, 0));
        Put(work_, "IDENT_IsScript", RowText(fields, 1));
        if (ReadBoolValue("IDENT_IsScript", work_) != identIsScript_) {
            BuildTemplateRows(fields);
            return true;
        }
        size_t row = 2;
        if (identIsScript_) Put(work_, "IDENT_Script", RowText(fields, row++));
        for (size_t i = 0; i < 3; ++i) {
            bool isField = isField_[i], isScript = isScript_[i];
            if (ReadProperty(fields, row, Standard[i], isField, isScript)) {
                BuildTemplateRows(fields);
                return true;
            }
        }
        for (TemplateAttributeEntry& entry : attributes_) {
            if (ReadProperty(fields, row, entry.Name, entry.IsField, entry.IsScript)) {
                BuildTemplateRows(fields);
                return true;
            }
        }
    } catch (...) {
        // A row list that does not fit what was built: the next pass starts again.
    }
    return false;
}

TemplateEditorLogic::ScriptParts TemplateEditorLogic::SplitScript(const std::string& value) const {
    ScriptParts parts;
    std::string encoded, tail;
    SplitAtMarker(value, encoded, tail);
    std::string text = DecodeText64(encoded);
    if (!text.empty() && text.back() == '\r') text += '\n';
    const std::vector<std::string> lines = SplitLines(text);
    // Only a first line that begins with "--" is the header; a user's first line stays.
    const bool header = !lines.empty() && lines.front().rfind("--", 0) == 0;
    if (header) parts.Header = lines.front().substr(2);
    parts.Body = EncodeText64(JoinLines(lines, header ? 1 : 0)) + tail;
    std::string name = parts.Header;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    parts.CsvField = name.empty() ? std::string() : work_.Value(name + "_Field");
    parts.Attributes = {parts.Header};
    ValidateAttributeList(parts.Attributes);
    return parts;
}

std::string TemplateEditorLogic::PutBackScript(const ScriptParts& parts, const std::string& edited) {
    std::string encoded, tail;
    SplitAtMarker(edited, encoded, tail);
    std::vector<std::string> lines = SplitLines(DecodeText64(encoded));
    if (!parts.Header.empty()) lines.insert(lines.begin(), "--" + parts.Header);
    return EncodeText64(JoinLines(lines, 0)) + tail;
}

}  // namespace qrv::drivercraft
