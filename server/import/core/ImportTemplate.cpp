/*
 * Moves import templates between three forms: a flat list of name=value lines for editing, JSON
 * text with one object per property, and a file on disk. FillDefaultTemplateValues puts a full set
 * of lines into the list, ReadImportTemplateText overwrites the ones a template has, and
 * WriteImportTemplateText turns the list back into JSON. Text is UTF-8 in memory and ANSI in the
 * file, so loading and saving convert in opposite directions.
 */
#include "import/core/ImportTemplate.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "config/FileReplacement.h"
#include "config/JsonDocument.h"
#include "config/ScriptTextCodec.h"
#include "core/SplitText.h"

namespace qrv::import {

namespace {

std::vector<std::string> AllProperties(const std::vector<std::string>& further) {
    std::vector<std::string> names(std::begin(kStandardImportProperties), std::end(kStandardImportProperties));
    names.insert(names.end(), further.begin(), further.end());
    return names;
}

// IDENT and Field give IDENT_Field. Defaults, reading and writing must build the name the same
// way, or they miss each other's lines.
std::string LineName(std::string_view property, std::string_view member) {
    return std::string(property) + "_" + std::string(member);
}

const cJSON* TemplatePropertiesOf(const cJSON* root) {
    const cJSON* tmpl = cJSON_GetObjectItem(root, "Template");
    return tmpl ? cJSON_GetObjectItem(tmpl, "Properties") : nullptr;
}

}  // namespace

// The script hands Content back unchanged, with false for no error.
std::string DefaultConvertScript() {
    return "-- convert the field of CSV File \r\n"
           "-- return error code (false if no error ) and new content \r\n"
           " function ConvertContent(Content) \r\n"
           " return false,Content \r\n"
           " end \r\n";
}

std::string DefaultStoredScript(std::string_view property) {
    // The leading comment line names the property, so the default differs from one property to the
    // next. It is encoded because a rule's Script holds the stored form.
    return config::EncodeScriptText("--" + std::string(property) + " \r\n" + DefaultConvertScript());
}

void FillDefaultTemplateValues(config::TPropertyList& values, const std::vector<std::string>& further) {
    struct Defaults {
        const char* isField;
        const char* field;
        const char* isValue;
        const char* value;
    };
    auto set = [&](const std::string& property, const Defaults& d) {
        // These texts stand in the order of kImportRuleMembers, which supplies the line names by
        // index; a change of order or number there has to be made here too.
        const std::string texts[] = {d.isField, d.field, "False", DefaultStoredScript(property), d.isValue, d.value};
        for (size_t i = 0; i < 6; ++i) {
            const std::string name = LineName(property, kImportRuleMembers[i]);
            const int index = values.IndexOfName(name);
            // The list keeps empty values as lines, so the editor shows them.
            if (index < 0) values.AddLine(name + "=" + texts[i]);
            else values.SetLine(size_t(index), name + "=" + texts[i]);
        }
    };
    set("IDENT", {"True", "Name", "False", ""});
    set("DATATYPE", {"False", "DataType", "True", "int16"});
    set("ACCESS", {"False", "Access", "True", "ReadWrite"});
    set("COMMENT", {"False", "Comment", "True", " "});
    // A further property starts as a fixed empty value. Its own name already stands in Field but
    // has no effect until IsField is set.
    for (const auto& property : further) set(property, {"False", property.c_str(), "True", ""});
}

std::string WriteImportTemplateText(std::string_view comment, const config::TPropertyList& values,
                                    const std::vector<std::string>& further) {
    config::JsonPtr root = config::MakeJsonObject();
    // The added objects belong to the tree and are freed with root. cJSON copies the strings it is
    // given, so temporaries can be passed below.
    cJSON* tmpl = cJSON_AddObjectToObject(root.get(), "Template");
    cJSON_AddStringToObject(tmpl, "Comment", std::string(comment).c_str());
    cJSON* properties = cJSON_AddObjectToObject(tmpl, "Properties");
    // The standard properties come first, then the further ones; ReadImportRuleList keeps this
    // order, and with it the columns of the import lists.
    for (const auto& property : AllProperties(further)) {
        cJSON* object = cJSON_AddObjectToObject(properties, property.c_str());
        for (auto member : kImportRuleMembers)
            cJSON_AddStringToObject(object, std::string(member).c_str(),
                                    values.Value(LineName(property, member)).c_str());
    }
    // A failed print comes back as an empty text, the only sign of failure a caller gets.
    return config::PrintJson(root.get()).value_or(std::string());
}

bool ReadImportTemplateText(std::string_view text, const std::vector<std::string>& further,
                            config::TPropertyList& values, std::string& comment) {
    config::JsonPtr root = config::ParseJson(text);
    if (!root) return false;
    const cJSON* tmpl = cJSON_GetObjectItem(root.get(), "Template");
    const cJSON* properties = tmpl ? cJSON_GetObjectItem(tmpl, "Properties") : nullptr;
    // Nothing has been changed up to here, so a false result leaves values and comment as they
    // were.
    if (!properties) return false;
    comment = config::JsonStringValue(cJSON_GetObjectItem(tmpl, "Comment"));
    for (const auto& property : AllProperties(further)) {
        const cJSON* object = cJSON_GetObjectItem(properties, property.c_str());
        if (!object) continue;
        for (auto member : kImportRuleMembers) {
            const cJSON* item = cJSON_GetObjectItem(object, std::string(member).c_str());
            // An absent member keeps the line the list already has: with the defaults filled in
            // first, a template whose DATATYPE lacks Value stays at int16.
            if (!item) continue;
            const std::string name = LineName(property, member);
            const std::string line = name + "=" + config::JsonStringValue(item);
            const int index = values.IndexOfName(name);
            if (index < 0) values.AddLine(line);
            else values.SetLine(size_t(index), line);
        }
    }
    return true;
}

std::optional<TImportTemplateHeader> ReadImportTemplateHeader(std::string_view text) {
    config::JsonPtr root = config::ParseJson(text);
    const cJSON* tmpl = root ? cJSON_GetObjectItem(root.get(), "Template") : nullptr;
    if (!tmpl) return std::nullopt;
    TImportTemplateHeader header;
    auto text_of = [&](const char* name) { return config::JsonStringValue(cJSON_GetObjectItem(tmpl, name)); };
    header.Name = text_of("Name");
    // Tells a template without a comment from one whose comment is empty, since Comment is empty
    // in both cases.
    header.HasComment = cJSON_GetObjectItem(tmpl, "Comment") != nullptr;
    header.Comment = text_of("Comment");
    // This comparison is exact, unlike the flags of a rule: "True" leaves UseUtil false.
    header.UseUtil = text_of("UseUtil") == "true";
    header.Util = text_of("Util");
    header.DeviceProperty = text_of("DeviceProperty");
    return header;
}

std::vector<std::string> ImportTemplatePropertyNames(std::string_view text) {
    std::vector<std::string> names;
    config::JsonPtr root = config::ParseJson(text);
    const cJSON* properties = root ? TemplatePropertiesOf(root.get()) : nullptr;
    // The standard entries are not required here, so names also come back for a template that
    // ReadImportRuleList would refuse.
    if (!properties) return names;
    for (const cJSON* p = properties->child; p; p = p->next) names.emplace_back(p->string ? p->string : "");
    return names;
}

bool SaveImportTemplateFile(const std::string& path, std::string_view text) {
    std::string lines;
    // Every line gets CR LF, the last one included.
    for (const auto& line : SplitTextToList(text, {})) lines += line + "\r\n";
    auto file = config::FileReplacement::Begin(path, ".uit", 0644);
    if (!file) return false;
    // Commit runs only once Write has succeeded, and true means that both did.
    return file->Write(config::Utf8ToAnsi(lines)) && file->Commit();
}

std::optional<std::string> LoadImportTemplateFile(const std::string& path) {
    // Binary mode hands the bytes over as stored, with their CR LF pairs, before the conversion to
    // UTF-8.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) return std::nullopt;
    return config::AnsiToUtf8(bytes);
}

}  // namespace qrv::import
