/*
 * Builds, splits and cleans the text of an extended property entry. A type code is an index into
 * two parallel tables, so type texts, new values and the reverse lookup have to agree on it. A
 * value joined from name, description and tail splits back into six fields, provided neither text
 * contains the separator.
 */
#include "dialogs/core/ExtPropertyEntry.h"

#include <array>
#include <charconv>

#include "core/SplitText.h"
#include "core/TextTrim.h"

namespace qrv::dialogs {

namespace {

// The index is the type code, so the order must match kTails, and the size the literal 6 in the
// functions below.
constexpr std::array<const char*, 6> kTypes{"TrueFalse", "Integer", "Double", "String", "Password", "PropertyHide"};
constexpr std::array<const char*, 6> kTails{
    "{:}TrueFalse{:}Ложь{:} {:} ", "{:}Integer{:}0{:}0{:}100", "{:}Double{:}0{:}0{:}100",
    "{:}String{:} {:} {:} ",       "{:}Password{:} {:} {:} ",  "{:}PropertyHide{:}Ложь{:}0{:} ",
};

std::string Trim(std::string_view text) { return std::string(TrimBlanksAndTabs(text)); }

std::string WithoutSeparatorsAndBreaks(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 3) == ExtFieldSeparator) {
            // Together with the loop's own step this passes over all three characters.
            i += 2;
            continue;
        }
        if (text[i] == '\r' || text[i] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace

std::string ExtPropertyKey(int number) { return "Property{:}" + std::to_string(number); }

std::string ExtPropertyTypeText(int code) { return code >= 0 && code < 6 ? kTypes[code] : ""; }

int ExtPropertyTypeCode(std::string_view text) {
    for (int i = 0; i < 6; ++i)
        if (text == kTypes[i]) return i;
    return -1;
}

std::string NewExtPropertyTail(int code) { return code >= 0 && code < 6 ? kTails[code] : ""; }

// Code 1 with name A and description B gives A{:}B{:}Integer{:}0{:}0{:}100. A code outside 0 to 5
// leaves A{:}B, which IsWellFormedExtProperty rejects.
std::string NewExtPropertyValue(std::string_view name, std::string_view description, int code) {
    return std::string(name) + ExtFieldSeparator + std::string(description) + NewExtPropertyTail(code);
}

std::vector<std::string> SplitExtProperty(std::string_view value) { return SplitTextToList(value, ExtFieldSeparator); }

bool IsWellFormedExtProperty(const std::vector<std::string>& fields) {
    return fields.size() == 6 && ExtPropertyTypeCode(fields[2]) >= 0;
}

std::string CleanExtPropertyText(std::string_view text) { return Trim(WithoutSeparatorsAndBreaks(text)); }

// Blanks at the ends stay, unlike in CleanExtPropertyText.
std::string CleanExtPropertyString(std::string_view text) {
    std::string out;
    for (char c : WithoutSeparatorsAndBreaks(text))
        if (c != '"' && c != '&' && c != ',') out += c;
    return out;
}

int64_t ExtPropertyInteger(std::string_view text, int64_t fallback) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: 12a, a leading blank or plus sign and a number beyond
    // int64_t all give the fallback.
    return error == std::errc() && ptr == end && !text.empty() ? value : fallback;
}

long double ExtPropertyDouble(std::string_view text, long double fallback) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty() ? value : fallback;
}

}  // namespace qrv::dialogs
