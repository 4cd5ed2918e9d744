#pragma once
// The characters no element name of the server may hold, whoever gives
// the name: the name dialogs, the plug-in description of a package, the
// protocol tree of drivercraft. A "." joins the names of a path (tag "a.b"
// would read as item b of group a), a '"' ends a name in a script.
#include <string_view>

namespace qrv::config {

enum class TNameMark { None, Dot, Quote };

// The first rule the name breaks.
TNameMark ForbiddenNameMark(std::string_view name);

// The refusal, untranslated, of a name of an element of `category`
// ("Device", "SubDevice", "Group" or "Teg"); null when the name passes or
// the category has no names of this rule.
const char* ElementNameRefusal(std::string_view category, std::string_view name);

}  // namespace qrv::config
