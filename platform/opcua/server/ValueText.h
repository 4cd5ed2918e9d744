#pragma once
// Value texts exchanged with the library's caller: client writes are handed
// over as text, and tag values arrive as text to be parsed to the node's
// data type.
#include <string>

#include "core/Types.h"

namespace opcua {

class AddressSpace;

// Built-in type of a data type node id; enumerations are Int32. Null for
// abstract or structured types.
VariantType BuiltinTypeOf(const AddressSpace& space, const NodeId& dataType);

// "true"/"false", decimal integers, floats with ".", DateTime as FILETIME
// "high,low", byte strings as hex pairs, text as it is.
std::string VariantToText(const Variant& v);

// Parses a value text to a scalar of the type. "VT_EMPTY" gives a null
// Variant. False when the text does not fit the type.
bool TextToVariant(const std::string& text, VariantType type, Variant& out);

}  // namespace opcua
