#pragma once
// Small steps the property pages share: key defaults, the strict number
// readings of a show, the comment forms and the translated choice lists.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

// Writes the default when the key's value is empty (missing or "").
void SetDefault(TPropertyList& list, std::string_view key, std::string_view value);

// A whole number (blanks around it allowed); TPageConversionError otherwise.
int64_t ShowInteger(std::string_view text);
// The key's number for its field. A key missing or holding no number shows
// `fallback` and is noted in the context's UnreadKeys, so the rest of the
// page is shown and the note can name it (UnreadKeysText).
int64_t ShowIntegerKey(TPageContext& context, const TPropertyList& list, std::string_view key, int64_t fallback);
double ShowRealKey(TPageContext& context, const TPropertyList& list, std::string_view key, double fallback);
// The translated message for the noted keys, one line each; empty for none.
std::string UnreadKeysText(const TPageContext& context);
// A number with "." as its separator; none otherwise.
std::optional<double> ReadReal(std::string_view text);
// The same; TPageConversionError when it is none.
double ShowReal(std::string_view text);

// Every "&quot;", in any letter case, as a double quote.
std::string ShownComment(std::string_view text);

std::string LowerText(std::string_view text);

// A choice whose items are the translation of `literal`; a stored text is
// matched by position against the translated items, the source items and
// the `aliases` (further spellings by position), so a page shown in another
// language keeps the stored choice.
void SetTranslatedChoice(const TPageContext& context, FieldSet& grid, size_t index,
                         std::string_view category, std::string_view name, std::string_view literal,
                         const std::vector<std::string>& aliases, std::string_view value);

// The unit items of reading intervals and the spellings the builder reads.
inline constexpr std::string_view kIntervalUnits = "мс,с,мин,час";
inline const std::vector<std::string> kIntervalUnitAliases{"ms", "s", "min", "h"};

}  // namespace qrv::config
