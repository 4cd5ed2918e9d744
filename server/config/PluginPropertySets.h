#pragma once
// The property set kept under an element's PluginProperties key: a JSON
// object either wrapping the element's description in its one member
// (devices, tags) or being the description itself (subdevices). Its
// "properties" member holds one definition per property. A property name
// may start with a prefix "{#kind:first:second#}"; lookups by name compare
// the bare name, the replacement compares the full one.
#include <optional>
#include <string>
#include <string_view>

#include <cjson/cJSON.h>

#include "config/PluginPropertyDefs.h"

namespace qrv::config {

// The name without its prefix: when it holds both "{#" and "#}", all up to
// and including the first "#}" goes.
std::string BarePluginPropertyName(std::string_view name);

// The root's "properties", or else those of its first member; null when
// neither exists. Serves both shapes.
cJSON* FindPluginProperties(const cJSON* root);

// The "properties" of the root's first member only (the wrapped shape).
cJSON* WrappedPluginProperties(const cJSON* root);

// The inival of the first property of a wrapped set whose bare name equals
// the name (letter case counts), as the definition readers leave it;
// nothing when the set does not parse, has no properties or no such one.
std::optional<std::string> FindPluginPropertyValue(std::string_view set, std::string_view name,
                                                   const PluginPropertyErrorReport& report);
// The same with an empty text for nothing.
std::string GetPluginPropertyValue(std::string_view set, std::string_view name,
                                   const PluginPropertyErrorReport& report);

// In a parsed wrapped set: the inival of the first property whose full name
// equals the name becomes a string of the value, in the member's place.
// A set without such a property stays as it is.
void ReplacePluginPropertyInival(cJSON* set, std::string_view name, std::string_view value);

}  // namespace qrv::config
