/*
 * Holds the fields of a property grid: groups them by category, turns entered text into typed
 * values and turns values back into shown text. SetFieldValue chooses the parser by DataType; text
 * that is refused leaves the old value in Data, with a message through the notifier for some
 * types. FieldValueText is the way back and gives an empty text when Data holds another type than
 * the field calls for. The categories store positions in Fields, so RefreshFields has to run again
 * after fields are added, removed or reordered. Number precision comes from the shared grid
 * globals, both for rounding input and for display.
 */
#include "config/FieldSet.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/NumberParsing.h"
#include "win/DottedAddress.h"

namespace qrv::config {

namespace {

// How far a rounded value may lie from a bound and still count as equal to it.
constexpr double kBoundTolerance = 1e-7;

// "%g" of a bound, with "." whatever the process locale.
std::string GeneralNumberText(long double value) {
    char buffer[64];
    // Six significant digits: a bound of 1234567 appears in the message as 1.23457e+06.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// The pattern "0." and `decimals` zeros: fixed decimals, no point for none;
// a value that shows as zero shows without a sign.
std::string FixedNumberText(long double value, int32_t decimals) {
    // An extended long double can have 4933 digits before the point. If digits and decimals
    // together do not fit, to_chars reports an error and the text is empty.
    char buffer[5000];
    const int places = decimals < 0 ? 0 : decimals;
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    if (ec != std::errc()) return {};
    std::string text(buffer, end);
    // "-0.00" becomes "0.00", while "-0.01" keeps its sign because a digit other than zero is
    // found.
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == text.npos) text.erase(0, 1);
    return text;
}

// The lowest byte comes first: 0x030201 reads "1, 2, 3". Bits above the third byte are not shown.
std::string ColorText(int64_t color) {
    return std::to_string(color & 0xFF) + ", " + std::to_string((color >> 8) & 0xFF) + ", " +
           std::to_string((color >> 16) & 0xFF);
}

// Three comma-separated decimal numbers, each taken modulo 256.
std::optional<int64_t> ParseColorText(std::string_view text) {
    int64_t color = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const size_t comma = text.find(',');
        // The first two parts end at a comma; the third takes all the remaining text, further
        // commas included.
        const std::string_view part = shift < 16 ? text.substr(0, comma) : text;
        if (shift < 16 && comma == text.npos) return std::nullopt;
        const auto component = ParseWholeInteger(part, INT64_MIN, INT64_MAX);
        if (!component) return std::nullopt;
        // The mask wraps each number: 300 gives 44 and -1 gives 255. "1,2,3" builds 0x030201, the
        // order ColorText reads.
        color |= (*component & 0xFF) << shift;
        if (shift < 16) text.remove_prefix(comma + 1);
    }
    return color;
}

const std::string* TextOf(const TField& field) { return std::get_if<std::string>(&field.Data); }

// The 0 for another type looks like a real value, so callers test the type first.
int64_t IntegerOf(const TField& field) {
    const int64_t* value = std::get_if<int64_t>(&field.Data);
    return value ? *value : 0;
}

}  // namespace

FieldSet::FieldSet(TPropertyGridGlobals& globals, const TextTranslator& translator)
    : globals_(globals), translator_(translator) {
    options_.RangeErrorText = Translate("Значение должно быть в диапазоне %d - %d");
    // The quoted %s stays outside the translated literal, so a translation cannot lose the slot
    // for the entered text.
    options_.ValidityErrorText = "\"%s\" " + Translate("не является допустимым числом");
    options_.ErrorTitle = Translate("Ошибка...");
}

// Categories appear in the order in which their first field stands in Fields, and fields keep
// their order within a category even when they are not adjacent. The view is told last, when the
// groups are complete.
void FieldSet::RefreshFields() {
    categories_.clear();
    for (size_t i = 0; i < Fields.size(); ++i) {
        int index = IndexOf(Fields[i].Category);
        if (index < 0) {
            categories_.push_back(TCategory{Fields[i].Category, {}});
            index = int(categories_.size()) - 1;
        }
        categories_[size_t(index)].Fields.push_back(i);
    }
    if (view_) view_->FieldsRefreshed();
}

void FieldSet::HideFields() {
    if (view_) view_->FieldsHidden();
}

int FieldSet::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < categories_.size(); ++i)
        if (categories_[i].Name == name) return int(i);
    return -1;
}

// The result is true even for a refused text or an index out of range, so it does not tell whether
// the value changed.
bool FieldSet::SetFieldValue(size_t index, std::string_view text) {
    if (index >= Fields.size()) return true;
    TField& field = Fields[index];
    switch (field.DataType) {
        case dtInteger:
            SetInteger(field, text);
            break;
        case dtExtended:
            SetExtended(field, text);
            break;
        case dtCombo:
            for (size_t i = 0; i < field.ComboData.size(); ++i) {
                if (field.ComboData[i] != text) continue;
                // The position is stored, not the text; of equal entries the first wins. A text
                // that is not in the list changes nothing and brings no message.
                field.Data = int64_t(i);
                break;
            }
            break;
        case dtColor:
            // Malformed colour text keeps the old colour without a message.
            if (const auto color = ParseColorText(text)) field.Data = *color;
            break;
        case dtIPAddress:
            if (win::ParseDottedAddress(text))
                field.Data = std::string(text);
            else
                ReportInvalidText(text);
            break;
        default:
            field.Data = std::string(text);
            break;
    }
    return true;
}

void FieldSet::SetInteger(TField& field, std::string_view text) {
    const auto value = ParseWholeInteger(text, INT64_MIN, INT64_MAX);
    if (!value) {
        ReportInvalidText(text);
        return;
    }
    // Both bounds are themselves allowed.
    if (*value < field.MinIntValue || *value > field.MaxIntValue) {
        if (options_.ShowRangeError)
            ShowMessage(FormatFieldMessage(
                options_.RangeErrorText,
                {std::to_string(field.MinIntValue), std::to_string(field.MaxIntValue)}));
        return;
    }
    field.Data = *value;
}

void FieldSet::SetExtended(TField& field, std::string_view text) {
    // Ten to the number of decimals: a precision of 2 gives 100.
    const double factor = std::pow(10.0, double(globals_.PropertiesPrecisionKoefficient));
    const auto value = ParseDecimalNumber(text);
    if (!value || !std::isfinite(*value)) {
        ReportInvalidText(text);
        return;
    }
    // Rounding comes before the range check, so the number checked is the one stored.
    const double rounded = RoundEx(*value, factor);
    const bool atBound = std::fabs(rounded - double(field.MinExtValue)) < kBoundTolerance ||
                         std::fabs(rounded - double(field.MaxExtValue)) < kBoundTolerance;
    // A value within the tolerance passes even from outside and is stored as it is, not moved to
    // the bound: with a maximum of 10, 10.00000005 is accepted if the precision keeps it. This
    // stops a binary rounding error from refusing a bound the user typed.
    if (!atBound && (rounded < field.MinExtValue || rounded > field.MaxExtValue)) {
        if (options_.ShowRangeError)
            ShowMessage(FormatFieldMessage(
                options_.RangeErrorText,
                {GeneralNumberText(field.MinExtValue), GeneralNumberText(field.MaxExtValue)}));
        return;
    }
    field.Data = static_cast<long double>(rounded);
}

void FieldSet::ReportInvalidText(std::string_view text) {
    if (options_.ShowValidityError)
        ShowMessage(FormatFieldMessage(options_.ValidityErrorText, {std::string(text)}));
}

void FieldSet::ShowMessage(const std::string& text) {
    // Without a notifier the message is dropped; the refusal of the value stands all the same.
    if (notifier_) notifier_->ShowFieldMessage(options_.ErrorTitle, text);
}

std::optional<int64_t> FieldSet::FieldColor(size_t field) const {
    // An index out of range throws here, whereas SetFieldValue ignores it.
    const TField& shown = Fields.at(field);
    const int64_t* value = std::get_if<int64_t>(&shown.Data);
    if (shown.DataType != dtColor || !value) return std::nullopt;
    return *value;
}

std::string FieldSet::FieldValueText(const TField& field) const {
    switch (field.DataType) {
        case dtInteger:
            return std::holds_alternative<int64_t>(field.Data) ? std::to_string(IntegerOf(field))
                                                               : std::string();
        case dtCombo: {
            if (!std::holds_alternative<int64_t>(field.Data)) return {};
            const int64_t index = IntegerOf(field);
            // A stored position may lie outside the list, for instance after ComboData got
            // shorter; it shows as empty.
            return index >= 0 && size_t(index) < field.ComboData.size()
                       ? field.ComboData[size_t(index)]
                       : std::string();
        }
        case dtColor:
            return std::holds_alternative<int64_t>(field.Data) ? ColorText(IntegerOf(field))
                                                               : std::string();
        case dtExtended: {
            const long double* value = std::get_if<long double>(&field.Data);
            return value ? FixedNumberText(*value, globals_.PropertiesPrecisionKoefficient)
                         : std::string();
        }
        case dtEditScript:
            return Translate("Вызов редактора скрипта...");
        case dtEditFonts:
            return Translate("Вызов редактора программ...");
        case dtChangePassword:
        case dtPassword:
            // A prompt takes the place of the value, so the password is not displayed.
            return Translate("Ввод пароля...");
        case dtCalcScale:
            return Translate("Пересчитать по шкалам...");
        default: {
            const std::string* value = TextOf(field);
            return value ? *value : std::string();
        }
    }
}

// Rounds halves away from zero. 1.375 with factor 100: whole is 1, t is 37.5, n is 37 and the rest
// 0.5 lifts it to 38, giving 1.38; -1.375 gives -1.38. Scaling the fraction alone keeps a large
// whole part out of the multiplication.
double FieldSet::RoundEx(double value, double factor) {
    const double whole = std::trunc(value);
    const double t = (value - whole) * factor;
    double n = std::trunc(t);
    const double rest = t - n;
    if (rest >= 0.5) n += 1;
    if (rest <= -0.5) n -= 1;
    return whole + n / factor;
}

// Fills the slots from left to right, whatever their letter: "%d - %d" with "0.5" and "2" gives
// "0.5 - 2". Arguments are not scanned again, so an entered "%d" appears unchanged.
std::string FormatFieldMessage(std::string_view pattern, const std::vector<std::string>& args) {
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const char desc = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '%' && desc == '%') {
            text += '%';
            ++i;
            continue;
        }
        const bool slot = c == '%' && (desc == 'd' || desc == 'D' || desc == 'g' || desc == 'G' ||
                                       desc == 's' || desc == 'S');
        // A "%" before another character, or at the end of the pattern, is copied as it stands.
        if (!slot) {
            text += c;
            continue;
        }
        // A slot without an argument left vanishes from the text; surplus arguments are ignored.
        if (next < args.size()) text += args[next++];
        ++i;
    }
    return text;
}

}  // namespace qrv::config
