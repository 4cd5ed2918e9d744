#pragma once
// Import templates: the JSON text that tells the import, for every tag
// property, where its value comes from in a CSV row. Texts are UTF-8 in
// memory; files hold Windows-1251 with CR LF after every line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/PropertyList.h"

namespace qrv::import {

// The four properties every template starts with, in this order.
inline constexpr std::string_view kStandardImportProperties[] = {"IDENT", "DATATYPE", "ACCESS", "COMMENT"};
// The six members of a property object, in the order they are written.
inline constexpr std::string_view kImportRuleMembers[] = {"IsField", "Field", "IsScript",
                                                          "Script",  "IsValue", "Value"};

// The five lines of the default conversion script, each ended by CR LF.
std::string DefaultConvertScript();
// The stored (encoded) script of a property: the header "--" + name + " "
// with CR LF, then the default script.
std::string DefaultStoredScript(std::string_view property);

// The editor's value list: one line "<property>_<member>=<text>" per member
// of every property; the defaults of a new template for the four standard
// properties and the further ones given.
void FillDefaultTemplateValues(config::TPropertyList& values, const std::vector<std::string>& further);

// The template text (cJSON's formatted print) of a comment and the value
// list, for the four standard properties and then the further ones in
// their order; a missing value line gives an empty member.
std::string WriteImportTemplateText(std::string_view comment, const config::TPropertyList& values,
                                    const std::vector<std::string>& further);

// Copies the members of the named properties into the value list and sets
// the comment; a missing property or member leaves its line as it was.
// False, with nothing changed, for a text that does not parse or lacks
// "Template" or "Properties".
bool ReadImportTemplateText(std::string_view text, const std::vector<std::string>& further,
                            config::TPropertyList& values, std::string& comment);

// The header members of a template ("Name", "Comment", "UseUtil", "Util",
// "DeviceProperty"; names in any letter case), empty when missing.
struct TImportTemplateHeader {
    std::string Name;
    std::string Comment;
    bool HasComment = false;
    bool UseUtil = false;  // "UseUtil" is exactly "true"
    std::string Util;
    std::string DeviceProperty;
};
std::optional<TImportTemplateHeader> ReadImportTemplateHeader(std::string_view text);

// The names of the members of "Properties" in their order; empty for an
// unusable text.
std::vector<std::string> ImportTemplatePropertyNames(std::string_view text);

// The file: the text's lines in Windows-1251, each ended by CR LF, written
// through a temporary file and a rename. False when it cannot be written.
bool SaveImportTemplateFile(const std::string& path, std::string_view text);
// The file's text in UTF-8; nothing when it cannot be read.
std::optional<std::string> LoadImportTemplateFile(const std::string& path);

}  // namespace qrv::import
