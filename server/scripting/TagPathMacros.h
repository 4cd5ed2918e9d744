#pragma once
// Path macros in the tag names that scripts pass: an element of the dotted
// name that is exactly "$(N)", "$(D)" or "$(S)" stands for the name of the
// node, device or subdevice the script state is bound to.
#include <lua.hpp>

#include <string>
#include <string_view>

namespace qrv {

// The text with its macro elements replaced; an empty last element (a text
// ending in ".") is dropped. A macro whose object is not bound stays as it
// is, so the name is reported as not found.
std::string ExpandTagPathMacros(std::string_view text, lua_State* L);

}  // namespace qrv
