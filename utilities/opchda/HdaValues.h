#pragma once
// The texts of OPC HDA attribute values and the data-type names of their
// variant type codes.
#include <string>

#include "com/Variant.h"

namespace qrv::hdaimport {

// The value printed by its type ("%d ", "%ld ", "%5.2f ", "%9.4f ", the
// text and a blank, TRUE/FALSE, " unknown type:%d "), whole whatever its
// length; with `map` the text goes through DataTypeNameOfCode.
std::string FormatAttributeValue(const com::VARIANT& value, bool map);

// The number the text starts with (as atol reads it) as a data-type name;
// the text unchanged for a number without one.
std::string DataTypeNameOfCode(const std::string& text);

}  // namespace qrv::hdaimport
