#include "properties/CSourceTexts.h"

#include <cmath>
#include <cstdio>

#include "core/NumberParsing.h"

namespace qrv::drivercraft {
namespace {

constexpr std::string_view kReservedNames[] = {
    // C
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum",
    "extern", "float", "for", "goto", "if", "inline", "int", "long", "register", "restrict", "return",
    "short", "signed", "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void",
    "volatile", "while", "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic",
    "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
    // C++
    "alignas", "alignof", "and", "and_eq", "asm", "bitand", "bitor", "bool", "catch", "char8_t",
    "char16_t", "char32_t", "class", "compl", "concept", "consteval", "constexpr", "constinit",
    "const_cast", "co_await", "co_return", "co_yield", "decltype", "delete", "dynamic_cast",
    "explicit", "export", "false", "friend", "mutable", "namespace", "new", "noexcept", "not",
    "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public",
    "reinterpret_cast", "requires", "static_assert", "static_cast", "template", "this",
    "thread_local", "throw", "true", "try", "typeid", "typename", "using", "virtual", "wchar_t",
    "xor", "xor_eq",
    // macros of the generated text and its header
    "NULL", "OpcQX_Null", "OPCQX_SUCCESS", "QRV_API", "OPCQX_PLUGIN_API",
    // the member every structure has
    "ID"};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view text, size_t at) {
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at;
}

// [-]digits[.digits] or [-].digits, then an optional exponent.
bool IsFloatLiteral(std::string_view text) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t whole = SkipDigits(text, at);
    size_t digits = whole - at;
    at = whole;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = SkipDigits(text, at + 1);
        digits += fraction - at - 1;
        at = fraction;
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        const size_t end = SkipDigits(text, exponent);
        if (end == exponent) return false;
        at = end;
    }
    if (at != text.size()) return false;
    const auto value = ParseDecimalNumber(text);
    return value && std::isfinite(*value);
}

bool IsIntegerLiteral(std::string_view text, int64_t minimum, int64_t maximum) {
    const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size() || SkipDigits(text, start) != text.size()) return false;
    // A leading 0 makes C read octal.
    if (text[start] == '0' && text.size() > start + 1) return false;
    return ParseWholeInteger(text, minimum, maximum).has_value();
}

}  // namespace

bool IsUsableCName(std::string_view name) {
    if (name.empty() || !IsLetter(name[0])) return false;
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c)) return false;
    for (std::string_view reserved : kReservedNames)
        if (reserved == name) return false;
    return true;
}

bool IsCLiteralOfType(std::string_view typeWord, std::string_view text) {
    if (typeWord == "int32") return IsIntegerLiteral(text, INT32_MIN, INT32_MAX);
    if (typeWord == "uint32") return IsIntegerLiteral(text, 0, UINT32_MAX);
    if (typeWord == "float" || typeWord == "double") return IsFloatLiteral(text);
    if (typeWord == "bool") return text == "true" || text == "false" || text == "0" || text == "1";
    return false;
}

std::string CEscaped(std::string_view text) {
    std::string escaped;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '"': escaped += "\\\""; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            case '\t': escaped += "\\t"; break;
            case '?': escaped += i > 0 && text[i - 1] == '?' ? "\\?" : "?"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char octal[5];
                    std::snprintf(octal, sizeof octal, "\\%03o", c);
                    escaped += octal;
                } else {
                    escaped += char(c);
                }
        }
    }
    return escaped;
}

std::string CLineCommentText(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

}  // namespace qrv::drivercraft
