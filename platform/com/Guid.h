#pragma once
// GUID texts: the registry form in upper case, the lower-case form of the
// server's own texts, and parsing of a GUID in braces.
#include <optional>
#include <string>
#include <string_view>

#include "com/Types.h"

namespace com {

// "{0a1b2c3d-...}" in lower case with every field zero-padded.
std::string GuidToLowerText(const GUID& guid);
// "{0A1B2C3D-0A1B-...}", the registry's form.
std::string GuidToRegistryText(const GUID& guid);
// Accepts "{8-4-4-4-12}" hexadecimal digits of either case; none otherwise.
std::optional<GUID> GuidFromText(std::string_view text);
std::optional<GUID> GuidFromText(std::u16string_view text);

// A new random (version 4) GUID.
GUID CoCreateGuid();

}  // namespace com
