#pragma once
// The working Key=Value list of an import-template editor: six keys per
// template property (P_IsField, P_Field, P_IsScript, P_Script, P_IsValue,
// P_Value), their defaults, and one property's JSON object written from and
// read into the list. Shared by the template editors of both programs.
#include <string>
#include <string_view>

#include "config/PropertyList.h"

struct cJSON;

namespace qrv::config {

// The default conversion script of a new property (lines ended by CR LF).
const std::string& DefaultConversionScript();

// The 24 lines of IDENT, DATATYPE, ACCESS and COMMENT.
void AddStandardTemplateDefaults(TPropertyList& list);
// The six lines of one further property.
void AddPropertyTemplateDefaults(TPropertyList& list, std::string_view name);

// Adds the member `name`: an object of the six string members, each the
// list's value of name_Member (empty when missing).
void WritePropertyJson(cJSON* object, std::string_view name, const TPropertyList& list);
// Sets the six keys from the member `name` of the object; a missing member
// or string leaves the key as it was.
void ReadPropertyJson(const cJSON* object, std::string_view name, TPropertyList& list);

}  // namespace qrv::config
