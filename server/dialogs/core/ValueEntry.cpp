#include "dialogs/core/ValueEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "win/Time.h"

namespace qrv::dialogs {

namespace {

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool OnlyOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

template <typename T>
bool ReadWhole(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Digits and separators of a fixed-layout number, bounded.
bool ReadField(std::string_view text, size_t digits, int& value) {
    if (text.empty() || text.size() > digits || !OnlyOf(text, "0123456789")) return false;
    return ReadWhole(text, value);
}

std::string Pad(int value, int width) {
    std::string text = std::to_string(value);
    if (int(text.size()) < width) text.insert(0, size_t(width) - text.size(), '0');
    return text;
}

bool ValidDate(const TDate& date) {
    if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.Year % 4 == 0 && date.Year % 100 != 0) || date.Year % 400 == 0;
    return date.Day <= kDays[date.Month - 1] + (date.Month == 2 && leap ? 1 : 0);
}

std::optional<TDate> ReadDate(std::string_view text) {
    const size_t first = text.find('-');
    const size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    TDate date;
    if (!ReadField(text.substr(0, first), 4, date.Year) ||
        !ReadField(text.substr(first + 1, second - first - 1), 2, date.Month) ||
        !ReadField(text.substr(second + 1), 2, date.Day) || !ValidDate(date))
        return std::nullopt;
    return date;
}

std::optional<TTimeOfDay> ReadTime(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    TTimeOfDay time;
    if (!ReadField(text.substr(0, 2), 2, time.Hour) || !ReadField(text.substr(3, 2), 2, time.Minute) ||
        !ReadField(text.substr(6, 2), 2, time.Second) || time.Hour > 23 || time.Minute > 59 || time.Second > 59)
        return std::nullopt;
    return time;
}

std::string FixedText(double value, int decimals) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string BoolStartText(std::string_view current) {
    for (const char* word : {"False", "True", "false", "true"})
        if (Contains(current, word)) return word;
    return std::string(current);
}

std::string NumberStartText(std::string_view current) {
    if (Contains(current, "false")) return "0";
    if (Contains(current, "true")) return "1";
    return std::string(current);
}

bool IsNumberText(std::string_view text) {
    if (text.empty() || !OnlyOf(text, "0123456789,-.")) return false;
    return ReadNumber(text).has_value();
}

bool IsIntegerText(std::string_view text, bool bits64, bool isSigned) {
    if (text.empty() || !OnlyOf(text, "0123456789-")) return false;
    if (isSigned) {
        int64_t value = 0;
        if (!ReadWhole(text, value)) return false;
        return bits64 || (value >= INT32_MIN && value <= INT32_MAX);
    }
    // "-" followed only by zeros reads as 0.
    if (text.front() == '-') return text.size() > 1 && OnlyOf(text.substr(1), "0");
    uint64_t value = 0;
    if (!ReadWhole(text, value)) return false;
    return bits64 || value <= UINT32_MAX;
}

TKeyAction FilterValueKey(TValueField field, bool decimalPoint, std::u16string_view text, char16_t c) {
    if (c == u'.') {
        if (field != TValueField::Scale && !decimalPoint) return TKeyAction::Drop;
        return text.find(u'.') == std::u16string_view::npos ? TKeyAction::Pass : TKeyAction::Drop;
    }
    if (c == u'-') return text.find(u'-') == std::u16string_view::npos ? TKeyAction::PrependMinus : TKeyAction::Drop;
    if ((c >= u'0' && c <= u'9') || c == u'\b') return TKeyAction::Pass;
    if (field == TValueField::ByteString && c >= u'A' && c <= u'F') return TKeyAction::Pass;
    return TKeyAction::Drop;
}

std::u16string ApplyMinusRule(std::u16string_view text) {
    const size_t first = text.find(u'-');
    if (first == std::u16string_view::npos || first == 0) return std::u16string(text);
    std::u16string minus, rest;
    for (char16_t c : text) (c == u'-' ? minus : rest).push_back(c);
    return minus + rest;
}

TDateTimeParts ReadDateTimeText(std::string_view text) {
    text = text.substr(0, std::min<size_t>(text.find('.'), 256));
    const size_t blank = text.find(' ');
    const std::string_view datePart = blank == std::string_view::npos ? text : text.substr(0, blank);
    const std::string_view timePart = blank == std::string_view::npos ? text : text.substr(blank + 1);
    TDateTimeParts parts;
    if (Contains(datePart, "1601")) return parts;
    parts.Date = ReadDate(datePart);
    parts.Time = ReadTime(timePart);
    return parts;
}

double DateTimeSerial(const TDate& date, const TTimeOfDay& time) {
    const int64_t days = win::DaysFromCivil(date.Year, unsigned(date.Month), unsigned(date.Day)) -
                         win::DaysFromCivil(1899, 12, 30);
    const double fraction =
        ((time.Hour * 60.0 + time.Minute) * 60.0 + time.Second + time.Millisecond / 1000.0) / 86400.0;
    return double(days) + fraction;
}

std::string FormatSerial(double serial) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, serial, std::chars_format::general, 15);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string DateTimeDisplayText(const TDate& date, const TTimeOfDay& time) {
    return Pad(date.Year, 4) + "-" + Pad(date.Month, 2) + "-" + Pad(date.Day, 2) + " " + Pad(time.Hour, 2) + ":" +
           Pad(time.Minute, 2) + ":" + Pad(time.Second, 2);
}

std::optional<double> ReadNumber(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    if (!ReadWhole(text, value) || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FormatScaleNumber(double value) {
    value += 0.0;  // no "-0.00000"
    std::string text = FixedText(value, 5);
    const std::optional<double> back = ReadNumber(text);
    if (back && std::fabs(*back - value) <= 1e-9 * std::fabs(value)) return text;
    // The magnitude is only defined for finite values other than 0.
    if (!std::isfinite(value) || value == 0) return text;
    const int magnitude = int(std::floor(std::log10(std::fabs(value)))) + 1;
    return FixedText(value, std::max(5, 15 - magnitude));
}

std::optional<std::string> ComputeScaleText(const std::array<std::string, 4>& fields) {
    std::array<double, 4> v{};
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::optional<double> number = ReadNumber(fields[i]);
        if (!number) return std::nullopt;
        v[i] = *number;
    }
    double a = v[0], b = v[1], c = v[2], d = v[3];
    if (b < a) std::swap(a, b);
    if (d < c) std::swap(c, d);
    double span = b - a;
    if (span == 0) span = 1;
    const double factor = (d - c) / span;
    const double offset = c - a * factor;
    // Ranges at the ends of the number range overflow: no scale to offer.
    if (!std::isfinite(factor) || !std::isfinite(offset)) return std::nullopt;
    return FormatScaleNumber(factor) + ";" + FormatScaleNumber(offset);
}

}  // namespace qrv::dialogs
