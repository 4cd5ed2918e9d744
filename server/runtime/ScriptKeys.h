#pragma once
// Script texts of elements as the run-time objects take them.
#include <string>
#include <string_view>

#include "config/PropertyList.h"

namespace qrv {

// The decoded script of the key, every CR LF made a single CR; empty when
// the key is empty.
std::string ReadScriptKey(const config::TPropertyList& list, std::string_view key);

}  // namespace qrv
