#pragma once
// One key of a node's Key=Value list written as the tool's commands write it.
#include <string>
#include <string_view>

#include "config/PropertyList.h"

namespace qrv::drivercraft {

// Replaces the value of the key in place, or appends the line; an empty value stays a line.
inline void WriteKey(config::TPropertyList& list, std::string_view key, std::string_view value) {
    const std::string line = std::string(key) + "=" + std::string(value);
    const int index = list.IndexOfName(key);
    if (index >= 0) list.SetLine(size_t(index), line);
    else list.AddLine(line);
}

}  // namespace qrv::drivercraft
