#pragma once
// Readers of the keys of an element's property list with the default rules
// the model builders rely on. Bool words are compared exactly: "Истина",
// "true", "True" are yes; "Ложь", "false", "False" are no.
#include <optional>
#include <string>
#include <string_view>

#include "config/PropertyList.h"

namespace qrv {

using config::TPropertyList;

// A whole 32-bit decimal number; none for an empty text or anything else.
std::optional<int> ParseWholeNumber(std::string_view text);

// The bool word as yes or no; none for any other text.
std::optional<bool> ParseBoolWord(std::string_view text);

// True only for the three yes words; false when missing or anything else.
bool GetBoolValue(std::string_view key, const TPropertyList& list);
bool ReadBoolKey(std::string_view key, const TPropertyList& list);
// The default when missing or not one of the six words.
bool ReadBoolKeyOrDefault(std::string_view key, const TPropertyList& list, bool fallback);
// A missing or empty key is filled with "False" (a present empty line in
// place, so no second line of that name appears) and gives false.
bool ReadBoolKeyOrAddFalse(std::string_view key, TPropertyList& list);

// The default for an empty text or one that is no whole number.
int TextToIntOrDefault(std::string_view text, int fallback);
// A missing value writes the default into the list and gives it; a value
// that is no whole number gives the default and stays. An empty key name
// gives 0 and touches nothing.
int ReadIntKeyOrDefault(TPropertyList& list, std::string_view key, int fallback);
// The key's whole number, or `current` (the constructor's default) when it
// is missing or no whole number.
int ReadIntKey(const TPropertyList& list, std::string_view key, int current);

}  // namespace qrv
