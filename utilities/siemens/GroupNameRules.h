#pragma once
// The rules of the add-group and rename dialog for a name: leading blanks
// and control characters dropped (trailing ones stay); refused when empty or
// holding ".", '"' or "&", in that order. Uniqueness is the caller's test.
#include <optional>
#include <string>

namespace qrv::siemens {

// The name as accepted, or the literal of the message that refuses it.
struct TGroupNameCheck {
    std::string name;
    const char* refusal = nullptr;
};

TGroupNameCheck CheckGroupName(const std::string& typed);

// The longest name and comment the dialog's boxes take.
constexpr int kGroupNameMaxLength = 79;

}  // namespace qrv::siemens
