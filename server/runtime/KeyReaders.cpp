/*
 * Turns the text of property-list keys into bools and integers through two strict parsers,
 * ParseWholeNumber and ParseBoolWord, and lets each reader choose what an unusable text becomes.
 * Two readers also write their default back when the value is empty, which is why they take the
 * list by non-const reference.
 */
#include "runtime/KeyReaders.h"

#include <climits>

#include "core/NumberParsing.h"

namespace qrv {

std::optional<int> ParseWholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The bounds make the cast below lossless: "2147483648" lies one above INT_MAX and gives no
    // value instead of a wrapped one.
    auto value = ParseWholeInteger(text, INT_MIN, INT_MAX);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<bool> ParseBoolWord(std::string_view text) {
    if (text == "Истина" || text == "true" || text == "True") return true;
    if (text == "Ложь" || text == "false" || text == "False") return false;
    return std::nullopt;
}

bool GetBoolValue(std::string_view key, const TPropertyList& list) {
    return ParseBoolWord(list.Value(key)).value_or(false);
}

bool ReadBoolKey(std::string_view key, const TPropertyList& list) {
    return GetBoolValue(key, list);
}

bool ReadBoolKeyOrDefault(std::string_view key, const TPropertyList& list, bool fallback) {
    return ParseBoolWord(list.Value(key)).value_or(fallback);
}

// Only an empty value is replaced. An unknown word such as "yes" also gives false but stays in the
// list as written.
bool ReadBoolKeyOrAddFalse(std::string_view key, TPropertyList& list) {
    const std::string value = list.Value(key);
    if (value.empty()) {
        list.SetValue(key, "False");
        return false;
    }
    return ParseBoolWord(value).value_or(false);
}

int TextToIntOrDefault(std::string_view text, int fallback) {
    return ParseWholeNumber(text).value_or(fallback);
}

int ReadIntKeyOrDefault(TPropertyList& list, std::string_view key, int fallback) {
    if (key.empty()) return 0;
    const std::string value = list.Value(key);
    if (value.empty()) {
        list.SetValue(key, std::to_string(fallback));
        return fallback;
    }
    return TextToIntOrDefault(value, fallback);
}

int ReadIntKey(const TPropertyList& list, std::string_view key, int current) {
    return TextToIntOrDefault(list.Value(key), current);
}

}  // namespace qrv
