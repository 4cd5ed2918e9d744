#pragma once
// MMS Data and type descriptions as the client interface gives them.
#include <optional>
#include <string>

#include "iec61850/IedTypes.h"
#include "iec61850/mms/MmsTypes.h"

namespace iec61850::client {

// Descriptions beyond this many nodes (arrays expanded) are refused.
constexpr size_t kMaxDescriptionNodes = 100000;

MmsValue ValueOf(const mms::Data& data);

// The description named `name`; an array's element type is repeated as
// components named "0", "1", ... Nothing, with the error set, for a named
// type or a description too large to expand.
std::optional<MmsVariableDescription> DescriptionOf(const mms::TypeDescription& type, const std::string& name,
                                                        IedError& error);

}  // namespace iec61850::client
