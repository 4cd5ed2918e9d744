#pragma once
// MMS Data and type specifications as the client interface gives them.
#include <optional>
#include <string>

#include "iec61850/IedTypes.h"
#include "iec61850/mms/MmsTypes.h"

namespace iec61850::client {

// Specifications beyond this many nodes (arrays expanded) are refused.
constexpr size_t kMaxSpecificationNodes = 100000;

MmsValue ValueOf(const mms::Data& data);

// The specification named `name`; an array's element type is repeated as
// components named "0", "1", ... Nothing, with the error set, for a named
// type or a specification too large to expand.
std::optional<MmsVariableSpecification> SpecificationOf(const mms::TypeSpecification& type, const std::string& name,
                                                        IedError& error);

}  // namespace iec61850::client
