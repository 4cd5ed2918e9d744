#pragma once
// Between IEC 61850 references and MMS names: the logical device is the
// domain; "LN.a.b" with its functional constraint FC is the item
// "LN$FC$a$b", and back.
#include <optional>
#include <string>

#include "iec61850/mms/MmsTypes.h"

namespace iec61850::client {

// "LD/rest": the domain and the rest; nothing without "/" or with an empty
// part.
std::optional<mms::ObjectName> SplitReference(const std::string& reference);

// The item of an object reference with its functional constraint put after
// the logical node; nothing for an invalid reference.
std::optional<mms::ObjectName> ObjectItem(const std::string& reference, const std::string& fc);

// A reference whose parts (all "." or "$" separated) are taken as they are:
// data sets "LD/LN.DS", report control blocks "LD/LN.RP.name".
std::optional<mms::ObjectName> PlainItem(const std::string& reference);

// "LD/LN.a.b[FC]" of the item "LN$FC$a$b" in domain LD; an item of one
// part gives "LD/LN".
std::string MemberText(const mms::ObjectName& name);

}  // namespace iec61850::client
