#pragma once
// The extended property entry of a device or subdevice: the line
// "Property{:}n" (n from 0 to 99) whose value is six fields joined by
// "{:}": name, description, type text, value, F5, F6.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::dialogs {

inline constexpr int MaxExtProperties = 100;
inline constexpr const char* ExtFieldSeparator = "{:}";

std::string ExtPropertyKey(int number);
// "TrueFalse", "Integer", "Double", "String", "Password", "PropertyHide";
// empty outside 0 to 5.
std::string ExtPropertyTypeText(int code);
// The code of a type text, -1 for any other text.
int ExtPropertyTypeCode(std::string_view text);
// The part of a new entry after name and description ("{:}Integer{:}0...").
std::string NewExtPropertyTail(int code);
std::string NewExtPropertyValue(std::string_view name, std::string_view description, int code);

// The fields as a reader splits them.
std::vector<std::string> SplitExtProperty(std::string_view value);
// Six fields and a known type.
bool IsWellFormedExtProperty(const std::vector<std::string>& fields);

// A name or description as stored: without "{:}" and line breaks, trimmed.
std::string CleanExtPropertyText(std::string_view text);
// A String value as stored: also without '"', '&' and ','.
std::string CleanExtPropertyString(std::string_view text);

// The number a field reads as; `fallback` when it does not parse.
int64_t ExtPropertyInteger(std::string_view text, int64_t fallback);
long double ExtPropertyDouble(std::string_view text, long double fallback);

}  // namespace qrv::dialogs
