/*
 * Turns typed field values into display text and committed text back into typed values. An
 * editor's text goes through CommitText or CommitChoice to SetFieldValue, which checks it by the
 * field's kind and either stores it or keeps the old value. The answer is formatted anew from the
 * stored value, so the editor shows what was really kept. RefreshFields groups the fields by
 * category for the view. The change marks in PropertyGridGlobals are shared between grids, so
 * owners can tell which one was edited.
 */
#include "propertygrid/PropertyGrid.h"

#include <charconv>
#include <cmath>

#include "core/NumberParsing.h"

namespace qrv::drivercraft {
namespace {

// Ten to the fifth power, matching the five decimals FiveDecimals prints, so a stored number reads
// back the same as it is shown.
constexpr long double kExtendedScale = 100000;

// Red sits in the low byte: 0x0080FF gives "255, 128, 0".
std::string ColorText(int32_t color) {
    return std::to_string(color & 0xFF) + ", " + std::to_string((color >> 8) & 0xFF) + ", " +
           std::to_string((color >> 16) & 0xFF);
}

// "0.00000": at least one integer digit and exactly five decimals; a value
// that shows as zero shows without a sign.
std::string FiveDecimals(long double value) {
    char buffer[128];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 5);
    // A value with too many integer digits for the buffer, such as 1e200, fails here and shows as
    // empty text.
    if (error != std::errc()) return {};
    std::string text(buffer, end);
    if (text == "-0.00000") text.erase(0, 1);
    return text;
}

// "%g" of a bound.
std::string BoundText(long double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general, 6);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// A field whose Data holds another type than its kind suggests yields the fallback instead of
// throwing.
template <typename T>
T ValueOr(const TField& field, T fallback) {
    const T* value = std::get_if<T>(&field.Data);
    return value ? *value : fallback;
}

}  // namespace

PropertyGrid::PropertyGrid(PropertyGridGlobals& globals, const ProgramServices& services)
    : globals_(globals), services_(services) {
    options_.RangeErrorText = "Value must be in range of %d - %d!";
    options_.ValidityErrorText = "\"%s\" is not a valid number!";
    options_.ErrorTitle = "Error...";
}

void PropertyGrid::RefreshFields() {
    // Editors are hidden before the categories are cleared, so none stays open over a row that is
    // about to go.
    if (view_) view_->FieldsHidden();
    categories_.clear();
    // Categories hold positions in Fields, not pointers. Fields of categories A, B, A give A with
    // 0 and 2, and B with 1; inserting or removing a field makes these positions stale until the
    // next refresh.
    for (size_t i = 0; i < Fields.size(); ++i) {
        const int found = IndexOf(Fields[i].Category);
        if (found >= 0)
            categories_[size_t(found)].Fields.push_back(i);
        else
            categories_.push_back({Fields[i].Category, {i}});
    }
    if (view_) view_->FieldsRefreshed();
}

void PropertyGrid::HideFields() {
    if (view_) view_->FieldsHidden();
}

int PropertyGrid::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < categories_.size(); ++i)
        if (categories_[i].Name == name) return int(i);
    return -1;
}

std::string PropertyGrid::FieldDisplayText(const TField& field) const {
    switch (field.DataType) {
        case dtInteger:
            return std::to_string(ValueOr<int32_t>(field, 0));
        case dtCombo: {
            // A missing or out-of-range index shows as empty text, so a combo may stand without a
            // choice.
            const int32_t index = ValueOr<int32_t>(field, -1);
            return index >= 0 && size_t(index) < field.ComboData.size() ? field.ComboData[size_t(index)] : std::string();
        }
        case dtColor:
            return ColorText(ValueOr<int32_t>(field, 0));
        case dtExtended:
            return FiveDecimals(ValueOr<long double>(field, 0));
        // Kinds edited in a dialog show a fixed caption in place of their value, which also keeps
        // a password off the row.
        case dtEditScript:
            return services_.TranslateText("Вызов редактора скрипта...");
        case dtEditFonts:
            return services_.TranslateText("Вызов редактора настройки шрифтов...");
        case dtChangePassword:
            return services_.TranslateText("Ввод пароля...");
        case dtCalcScale:
            return services_.TranslateText("Пересчитать по шкалам...");
        default:
            return ValueOr<std::string>(field, std::string());
    }
}

std::optional<int64_t> PropertyGrid::FieldColor(size_t field) const {
    // An index past the end throws here, unlike in SetFieldValue, which ignores it.
    const TField& shown = Fields.at(field);
    if (shown.DataType != dtColor) return std::nullopt;
    return ValueOr<int32_t>(shown, 0);
}

bool PropertyGrid::SetFieldValue(size_t index, std::string_view text) {
    if (index >= Fields.size()) return true;
    TField& field = Fields[index];
    switch (field.DataType) {
        case dtInteger:
            SetInteger(field, text);
            break;
        case dtExtended:
            SetExtended(field, text);
            break;
        // The position is stored, not the text; of equal choices the first wins. A text that is
        // not in the list leaves the value alone without a message.
        case dtCombo:
            for (size_t i = 0; i < field.ComboData.size(); ++i) {
                if (field.ComboData[i] != text) continue;
                field.Data = int32_t(i);
                break;
            }
            break;
        case dtColor:
            // Unreadable colour text is dropped silently; only the two number kinds report a
            // refusal.
            if (const auto color = ParseColorText(text)) field.Data = *color;
            break;
        default:
            field.Data = std::string(text);
    }
    return true;
}

// Two checks in turn: the text must be a whole number that fits 32 bits, then lie within the
// field's own inclusive bounds. Text beyond 32 bits therefore gets the validity message, not the
// range one.
void PropertyGrid::SetInteger(TField& field, std::string_view text) {
    const auto value = ParseWholeInteger(text, INT32_MIN, INT32_MAX);
    if (!value)
        return ShowMessage(options_.ShowValidityError,
                           config::FormatFieldMessage(options_.ValidityErrorText, {std::string(text)}));
    if (*value < field.MinIntValue || *value > field.MaxIntValue)
        return ShowMessage(options_.ShowRangeError,
                           config::FormatFieldMessage(options_.RangeErrorText, {std::to_string(field.MinIntValue),
                                                                                std::to_string(field.MaxIntValue)}));
    field.Data = int32_t(*value);
}

void PropertyGrid::SetExtended(TField& field, std::string_view text) {
    const auto value = ParseDecimalNumber(text);
    // Infinity and NaN are refused here because NaN would pass both range comparisons below.
    if (!value || !std::isfinite(*value))
        return ShowMessage(options_.ShowValidityError,
                           config::FormatFieldMessage(options_.ValidityErrorText, {std::string(text)}));
    // Ties go to the even neighbour, as the default rounding mode does.
    const long double rounded = std::nearbyint(static_cast<long double>(*value) * kExtendedScale) / kExtendedScale;
    // The rounded number is tested, since that is what gets stored. With a maximum of 1, 1.000004
    // becomes 1 and is accepted, while 1.000006 becomes 1.00001 and is refused.
    if (rounded < field.MinExtValue || rounded > field.MaxExtValue)
        return ShowMessage(options_.ShowRangeError,
                           config::FormatFieldMessage(options_.RangeErrorText,
                                                      {BoundText(field.MinExtValue), BoundText(field.MaxExtValue)}));
    field.Data = rounded;
}

void PropertyGrid::ShowMessage(bool enabled, const std::string& text) {
    if (enabled && notifier_) notifier_->ShowFieldMessage(options_.ErrorTitle, text);
}

std::string PropertyGrid::CommitText(size_t field, const std::string& text, const void* grid) {
    globals_.ObjectPropertyChange = grid;
    // Comparing with the display text keeps an untouched editor from changing the value: a number
    // set by the owner with more than five decimals isn't rounded, and a dialog kind's caption
    // isn't stored as its data.
    if (field < Fields.size() && text != FieldDisplayText(Fields[field])) SetFieldValue(field, text);
    globals_.WasPropertyChange = 1;
    return field < Fields.size() ? FieldDisplayText(Fields[field]) : text;
}

std::string PropertyGrid::CommitChoice(size_t field, const std::string& text, const void* grid) {
    // Returning before CommitText leaves both the flag and the last changed grid as they were.
    if (field >= Fields.size() || text == FieldDisplayText(Fields[field])) return text;
    return CommitText(field, text, grid);
}

std::optional<int32_t> ParseColorText(std::string_view text) {
    // The added comma lets the last part end like the others. "1,2,3" gives 1 + 512 + 196608 =
    // 197121; "1,2" runs out of commas in the third round and gives none; a fourth part is never
    // read.
    std::string rest = std::string(text) + ",";
    int32_t color = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const size_t comma = rest.find(',');
        if (comma == std::string::npos) return std::nullopt;
        const auto part = ParseWholeInteger(std::string_view(rest).substr(0, comma), INT64_MIN, INT64_MAX);
        if (!part) return std::nullopt;
        // The mask wraps rather than refuses: 256 becomes 0 and -1 becomes 255.
        color |= int32_t(*part & 0xFF) << shift;
        rest.erase(0, comma + 1);
    }
    return color;
}

}  // namespace qrv::drivercraft
