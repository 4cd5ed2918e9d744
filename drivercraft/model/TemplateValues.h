#pragma once
// The value lists and checks of the seven attributes with rules of their own
// in an import template of a dynamic tag (IDENT, REGION, ADDRESS, DATATYPE,
// ACCESS, BYTEORDER, COMMENT), and the name of a template text. The lists
// are constant tables, so nothing has to be acquired before a check.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::drivercraft {

inline constexpr std::array<std::string_view, 5> TemplateRegions = {
    "HOLDING_REGISTERS", "INPUT_REGISTERS", "DISCRETE_INPUTS", "COILS", "SERVER_ONLY"};
inline constexpr std::array<std::string_view, 8> TemplateDataTypes = {
    "bool", "int16", "uint16", "int32", "uint32", "float", "double", "string"};
inline constexpr std::array<std::string_view, 3> TemplateAccessModes = {"ReadWrite", "ReadOnly",
                                                                        "WriteOnly"};
inline constexpr std::array<std::string_view, 2> TemplateAddressLimits = {"0", "65535"};
inline constexpr std::array<std::string_view, 4> TemplateByteOrders = {"10325476", "01234567",
                                                                       "54761032", "45670123"};

// Equal without regard to letter case (Latin and Cyrillic).
bool TextsEqualIgnoreCase(std::string_view a, std::string_view b);

// 1 when the value breaks the rule of the attribute (name compared
// exactly), 0 when it is acceptable; any other attribute name gives 1.
int ValidateAttributeValue(std::string_view attribute, std::string_view value);
// Appends the choices of the attribute that the first line names (the first
// of the seven words it contains); returns 1.
int ValidateAttributeList(std::vector<std::string>& list);

// "Template" -> "Name" of a template text (members in any letter case);
// empty when the text is no JSON or lacks either member.
std::string GetTemplateName(std::string_view templateText);
// The text printed indented with that name; empty when it has no name to replace.
std::string RenameTemplate(std::string_view templateText, const std::string& newName);

}  // namespace qrv::drivercraft
