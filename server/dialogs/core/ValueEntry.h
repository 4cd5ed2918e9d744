#pragma once
// What the value entry dialogs decide: the start texts, the checks of an
// accepted text, the key filter and the minus rule of their fields, the
// date-time texts and serial numbers, and the scale calculator's text.
// Numbers are read and written with "." whatever the locale.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::dialogs {

inline constexpr const char* kWrongValueMessage = "Введено неправильное значение";
inline constexpr const char* kWrongIntegerMessage = "Введено неправильное целое значение";

std::string BoolStartText(std::string_view current);
// The number and byte-string dialogs: "0" for a text holding "false", "1"
// for one holding "true".
std::string NumberStartText(std::string_view current);
bool IsNumberText(std::string_view text);
bool IsIntegerText(std::string_view text, bool bits64, bool isSigned);

// The fields that filter typed characters.
enum class TValueField { Number, ByteString, Scale };
enum class TKeyAction { Drop, Pass, PrependMinus };
// What a typed character does to a field holding `text`.
TKeyAction FilterValueKey(TValueField field, bool decimalPoint, std::u16string_view text, char16_t c);
// When the first "-" is not the first character, every "-" goes to the
// front and the rest keeps its order.
std::u16string ApplyMinusRule(std::u16string_view text);

// A date and a time of day.
struct TDate {
    int Year = 0, Month = 0, Day = 0;
};
struct TTimeOfDay {
    int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
// The pickers' values read from a value text ("yyyy-M-d HH:mm:ss" with an
// optional fraction); a part that does not read stays empty; a date part
// holding "1601" leaves both empty.
struct TDateTimeParts {
    std::optional<TDate> Date;
    std::optional<TTimeOfDay> Time;
};
TDateTimeParts ReadDateTimeText(std::string_view text);
// Days since 1899-12-30, the fraction being the time of day.
double DateTimeSerial(const TDate& date, const TTimeOfDay& time);
// The shortest text of at most 15 significant digits, with ".".
std::string FormatSerial(double serial);
// "yyyy-MM-dd HH:mm:ss".
std::string DateTimeDisplayText(const TDate& date, const TTimeOfDay& time);

// The scale text of the four fields (device min, max, real min, max), or
// nothing when one of them does not read as a number.
std::optional<std::string> ComputeScaleText(const std::array<std::string, 4>& fields);
// Five decimals, or as many as 15 significant digits need when five would
// misstate the value.
std::string FormatScaleNumber(double value);
// The whole text as a number with "." (no blanks, no thousands separator).
std::optional<double> ReadNumber(std::string_view text);

}  // namespace qrv::dialogs
