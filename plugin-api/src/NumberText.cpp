#include "NumberText.h"

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace qrv {

namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c ? c : LC_GLOBAL_LOCALE;
}

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

CText FormatC(const char* format, ...) {
    CLocaleScope scope;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    CText text;
    if (length >= 0) text.reset(static_cast<char*>(std::malloc(size_t(length) + 1)));
    if (text) std::vsnprintf(text.get(), size_t(length) + 1, format, again);
    va_end(again);
    return text;
}

double ReadDouble(const char* text) {
    if (!text) return 0.0;
    return strtod_l(text, nullptr, CLocale());
}

int32_t ReadInt32(const char* text) {
    const int64_t value = ReadInt64(text);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

uint32_t ReadUInt32(const char* text) {
    if (!text) return 0;
    while (IsSpace(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (*text < '0' || *text > '9') return 0;
    errno = 0;
    const unsigned long long magnitude = strtoull_l(text, nullptr, 10, CLocale());
    if (errno == ERANGE || magnitude > UINT32_MAX) return UINT32_MAX;
    return negative ? uint32_t(0u - uint32_t(magnitude)) : uint32_t(magnitude);
}

int64_t ReadInt64(const char* text) {
    if (!text) return 0;
    return strtoll_l(text, nullptr, 10, CLocale());
}

uint64_t ReadUInt64(const char* text) {
    if (!text) return 0;
    return strtoull_l(text, nullptr, 10, CLocale());
}

bool ScanInt64(const char* text, int64_t& value) {
    if (!text) return false;
    char* end = nullptr;
    const long long v = strtoll_l(text, &end, 10, CLocale());
    if (end == text) return false;
    value = v;
    return true;
}

bool ScanFloat(const char* text, float& value) {
    if (!text) return false;
    char* end = nullptr;
    const float v = strtof_l(text, &end, CLocale());
    if (end == text) return false;
    value = v;
    return true;
}

bool ScanDouble(const char* text, double& value) {
    if (!text) return false;
    char* end = nullptr;
    const double v = strtod_l(text, &end, CLocale());
    if (end == text) return false;
    value = v;
    return true;
}

int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775808.0) return INT64_MAX;
    if (value < -9223372036854775808.0) return INT64_MIN;
    return int64_t(value);
}

uint64_t TruncateToUInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 18446744073709551616.0) return UINT64_MAX;
    if (value >= 9223372036854775808.0) return uint64_t(value);
    // Negative values wrap like their signed reading.
    return uint64_t(TruncateToInt64(value));
}

}  // namespace qrv
