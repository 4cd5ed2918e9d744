/*
 * Keeps the settings of import-template properties as flat name_Member lines and converts one
 * property at a time to and from a JSON object. The two default functions append the starting
 * lines; WritePropertyJson and ReadPropertyJson then run over the same member table, so what one
 * writes the other finds.
 */
#include "config/TemplateWorkList.h"

#include <cjson/cJSON.h>

#include "config/ScriptTextCodec.h"

namespace qrv::config {
namespace {

// Each entry is both the key suffix and the JSON member name. The default functions below spell
// the same suffixes themselves, so a renamed member must change there too.
constexpr const char* Members[] = {"IsField", "Field", "IsScript", "Script", "IsValue", "Value"};

std::string Key(std::string_view name, const char* member) { return std::string(name) + "_" + member; }

std::string DefaultScriptValue(std::string_view name) {
    // A Lua comment line naming the property goes before the script: for IDENT the text starts
    // with "--IDENT " and CR LF, and the whole is then encoded.
    return EncodeScriptText("--" + std::string(name) + " \r\n" + DefaultConversionScript());
}

// In place when the key exists, else appended; an empty value stays a line.
void Put(TPropertyList& list, const std::string& key, const std::string& value) {
    const int index = list.IndexOfName(key);
    if (index >= 0) list.SetLine(size_t(index), key + "=" + value);
    else list.AddLine(key + "=" + value);
}

}  // namespace

const std::string& DefaultConversionScript() {
    static const std::string script =
        "-- convert the field of CSV File \r\n"
        "-- return error code (false if no error ) and new content \r\n"
        " function ConvertContent(Content) \r\n"
        " return false,Content \r\n"
        " end \r\n";
    return script;
}

void AddStandardTemplateDefaults(TPropertyList& list) {
    struct Standard {
        const char* Name;
        const char* IsField;
        const char* Field;
        const char* IsValue;
        const char* Value;
    };
    // By default IDENT alone is read from a CSV column, "Name"; the other three use their fixed
    // Value.
    static constexpr Standard standards[] = {
        {"IDENT", "True", "Name", "False", ""},
        {"DATATYPE", "False", "DataType", "True", "int16"},
        {"ACCESS", "False", "Access", "True", "ReadWrite"},
        {"COMMENT", "False", "Comment", "True", " "},
    };
    // Lines are added without looking for existing keys, so a list that already holds these
    // properties would get them twice.
    for (const Standard& s : standards) {
        list.AddLine(Key(s.Name, "IsField") + "=" + s.IsField);
        list.AddLine(Key(s.Name, "Field") + "=" + s.Field);
        list.AddLine(Key(s.Name, "IsScript") + "=False");
        list.AddLine(Key(s.Name, "Script") + "=" + DefaultScriptValue(s.Name));
        list.AddLine(Key(s.Name, "IsValue") + "=" + s.IsValue);
        list.AddLine(Key(s.Name, "Value") + "=" + s.Value);
    }
}

void AddPropertyTemplateDefaults(TPropertyList& list, std::string_view name) {
    list.AddLine(Key(name, "IsField") + "=False");
    list.AddLine(Key(name, "Field") + "=" + std::string(name));
    list.AddLine(Key(name, "IsScript") + "=False");
    list.AddLine(Key(name, "Script") + "=" + DefaultScriptValue(name));
    list.AddLine(Key(name, "IsValue") + "=True");
    list.AddLine(Key(name, "Value") + "=");
}

void WritePropertyJson(cJSON* object, std::string_view name, const TPropertyList& list) {
    if (!object) return;
    cJSON* property = cJSON_CreateObject();
    // cJSON_CreateString copies the text, so the temporary string may go at once.
    for (const char* member : Members)
        cJSON_AddItemToObject(property, member, cJSON_CreateString(list.Value(Key(name, member)).c_str()));
    // The object takes ownership of the property. cJSON does not replace a member of the same
    // name, so a second call with that name adds another one.
    cJSON_AddItemToObject(object, std::string(name).c_str(), property);
}

void ReadPropertyJson(const cJSON* object, std::string_view name, TPropertyList& list) {
    // This lookup ignores letter case, unlike TextEquals.
    const cJSON* property = object ? cJSON_GetObjectItem(object, std::string(name).c_str()) : nullptr;
    if (!cJSON_IsObject(property)) return;
    for (const char* member : Members) {
        const cJSON* value = cJSON_GetObjectItem(property, member);
        // A null or non-string member fails this test and leaves its key alone, while an empty
        // string does overwrite the old value.
        if (cJSON_IsString(value)) Put(list, Key(name, member), value->valuestring);
    }
}

}  // namespace qrv::config
