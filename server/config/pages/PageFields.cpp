/*
 * Turns stored key texts into what a field shows, and keeps a bad value from blocking a page.
 * ShowIntegerKey and ShowRealKey replace an unreadable number by a fallback and note it in the
 * context's UnreadKeys, from which UnreadKeysText builds the message. ShowInteger and ShowReal
 * apply the same number rules but throw instead. Apart from SetDefault, nothing here writes to the
 * property list.
 */
#include "config/pages/PageFields.h"

#include <climits>
#include <cmath>

#include "config/FieldSetters.h"
#include "core/NumberParsing.h"
#include "drivers/TextFold.h"

namespace qrv::config {

namespace {

constexpr std::string_view kQuotEntity = "&quot;";

// Folds only A to Z; other bytes, such as those of UTF-8 Cyrillic, pass unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EntityAt(std::string_view text, size_t at) {
    // The subtraction is unsigned, so at must not exceed the text's size; ShownComment keeps it
    // below. For "a&quot" at 1, five characters are left of the six needed, so it is no entity.
    if (text.size() - at < kQuotEntity.size()) return false;
    for (size_t i = 0; i < kQuotEntity.size(); ++i)
        if (LowerAscii(text[at + i]) != kQuotEntity[i]) return false;
    return true;
}

// The index of the first equal item, or -1; the comparison is exact.
int Position(const std::vector<std::string>& items, std::string_view value) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == value) return int(i);
    return -1;
}

}  // namespace

void SetDefault(TPropertyList& list, std::string_view key, std::string_view value) {
    if (list.Value(key).empty()) list.SetValue(key, value);
}

int64_t ShowInteger(std::string_view text) {
    // The result type is wider than the accepted range: "2147483648" is refused although int64_t
    // could hold it.
    const auto value = ParseWholeInteger(text, INT32_MIN, INT32_MAX);
    if (!value) throw TPageConversionError(std::string(text));
    return *value;
}

namespace {

void NoteUnreadKey(TPageContext& context, const TPropertyList& list, std::string_view key, std::string shown) {
    // Value gives an empty text for a missing key, and UnreadKeysText picks its wording by that,
    // so a key holding "" is reported as missing too.
    context.State.UnreadKeys.push_back({std::string(key), list.Value(key), std::move(shown)});
}

}  // namespace

int64_t ShowIntegerKey(TPageContext& context, const TPropertyList& list, std::string_view key, int64_t fallback) {
    // Only the 32-bit range is checked here, not the limits of the field: a port of "70000" is
    // returned as it is and not noted.
    if (const auto value = ParseWholeInteger(list.Value(key), INT32_MIN, INT32_MAX)) return *value;
    NoteUnreadKey(context, list, key, std::to_string(fallback));
    return fallback;
}

double ShowRealKey(TPageContext& context, const TPropertyList& list, std::string_view key, double fallback) {
    if (const auto value = ReadReal(list.Value(key))) return *value;
    NoteUnreadKey(context, list, key, context.Host.FormatDoubleByPrecision(fallback));
    return fallback;
}

std::string UnreadKeysText(const TPageContext& context) {
    std::string text;
    for (const TUnreadKey& unread : context.State.UnreadKeys) {
        // The break goes before each line but the first, so the message has no trailing one.
        if (!text.empty()) text += "\n";
        if (unread.Text.empty())
            text += context.T("Нет ключа") + " " + unread.Key;
        else
            text += "\"" + unread.Text + "\" " + context.T("не правильное значение ключа") + " " + unread.Key;
        text += ": " + context.T("показано значение") + " " + unread.Shown;
    }
    return text;
}

std::optional<double> ReadReal(std::string_view text) {
    const auto value = ParseDecimalNumber(text);
    // An infinite or NaN result counts as no number, so the callers get finite values only.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

double ShowReal(std::string_view text) {
    const auto value = ReadReal(text);
    if (!value) throw TPageConversionError(std::string(text));
    return *value;
}

std::string ShownComment(std::string_view text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!EntityAt(text, i)) {
            shown += text[i];
            continue;
        }
        shown += '"';
        // Skips five of the entity's six characters; the loop's own step takes the sixth. The
        // quote written is not scanned again.
        i += kQuotEntity.size() - 1;
    }
    return shown;
}

std::string LowerText(std::string_view text) { return drivers::ToLowerText(text); }

void SetTranslatedChoice(const TPageContext& context, FieldSet& grid, size_t index,
                         std::string_view category, std::string_view name, std::string_view literal,
                         const std::vector<std::string>& aliases, std::string_view value) {
    const std::string translated = context.T(literal);
    const std::vector<std::string> items = SplitComboItems(translated);
    int position = Position(items, value);
    // The position, not the text, carries the choice across languages. With the interval units, a
    // stored "min" is found at 2 in the aliases and shown as item 2 of the translation.
    if (position < 0) position = Position(SplitComboItems(literal), value);
    if (position < 0) position = Position(aliases, value);
    // A translation may have fewer items than the source. A position beyond its end, like a text
    // found nowhere, leaves the stored value to be shown unchanged.
    const bool known = position >= 0 && size_t(position) < items.size();
    SetBoolField(grid, index, category, name, translated,
                 known ? std::string_view(items[size_t(position)]) : value);
}

}  // namespace qrv::config
