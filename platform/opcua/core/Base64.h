#pragma once
// Base64 (standard alphabet, padded) for opaque identifiers in text form.
#include <optional>
#include <string>
#include <string_view>

#include "core/Types.h"

namespace opcua {

std::string Base64Encode(const ByteString& bytes);
// Empty when the text is not padded base64.
std::optional<ByteString> Base64Decode(std::string_view text);

}  // namespace opcua
