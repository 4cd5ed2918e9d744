#include "core/TagValueConversion.h"

#include <cfloat>
#include <cstdint>
#include <cmath>
#include <optional>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/NumberParsing.h"
#include "core/TagScaling.h"
#include "core/Teg.h"
#include "core/WriteQueue.h"
#include "core/ZaprosFT.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

using Real = long double;

constexpr Real kTwo63 = 9223372036854775808.0L;
constexpr Real kTwo64 = 18446744073709551616.0L;

// Truncation toward zero into 64 bits; none when the value does not fit.
std::optional<int64_t> TruncSigned(Real v) {
    if (!std::isfinite(v)) return std::nullopt;
    const Real t = std::trunc(v);
    if (t < -kTwo63 || t >= kTwo63) return std::nullopt;
    return int64_t(t);
}

std::optional<uint64_t> TruncUnsigned(Real v) {
    if (!std::isfinite(v)) return std::nullopt;
    const Real t = std::trunc(v);
    if (t <= -1.0L || t >= kTwo64) return std::nullopt;
    return uint64_t(t);
}

// Bounds on an integer value, compared exactly (a 64-bit value has more
// digits than a double); the bound taken is truncated toward zero.
template <typename Int>
std::optional<Int> BoundInteger(Int v, const TTeg& tag,
                                std::optional<Int> (*trunc)(Real)) {
    if (tag.IsBoundMin && Real(v) < Real(tag.BoundMin)) {
        auto bound = trunc(Real(tag.BoundMin));
        if (!bound) return std::nullopt;
        v = *bound;
    }
    if (tag.IsBoundMax && Real(v) > Real(tag.BoundMax)) {
        auto bound = trunc(Real(tag.BoundMax));
        if (!bound) return std::nullopt;
        v = *bound;
    }
    return v;
}

std::optional<int64_t> TruncSigned64(Real v) { return TruncSigned(v); }
std::optional<uint64_t> TruncUnsigned64(Real v) { return TruncUnsigned(v); }

// Types 2 to 7: a decimal number truncated into a 32-bit slot, scaled and
// bounded as a signed or unsigned 32-bit number.
std::optional<uint32_t> Convert32(const std::string& text, const TTeg& tag, bool isSigned,
                                  int precision, bool scale) {
    auto number = ParseDecimalNumber(text);
    if (!number) return std::nullopt;
    auto whole = TruncSigned(Real(*number));
    if (!whole) return std::nullopt;
    const uint32_t low = uint32_t(uint64_t(*whole));
    int64_t v = isSigned ? int64_t(int32_t(low)) : int64_t(low);
    if (scale) {
        auto scaled = TruncSigned(EngineeringValue(tag, Real(v), precision));
        if (!scaled) return std::nullopt;
        v = *scaled;
    }
    auto bounded = BoundInteger<int64_t>(v, tag, TruncSigned64);
    if (!bounded) return std::nullopt;
    return uint32_t(uint64_t(*bounded));
}

std::optional<int64_t> ConvertInt64(const std::string& text, const TTeg& tag, int precision, bool scale) {
    int64_t v = int64_t(ParseInt64Prefix(text));
    if (scale) {
        auto scaled = TruncSigned(EngineeringValue(tag, Real(v), precision));
        if (!scaled) return std::nullopt;
        v = *scaled;
    }
    return BoundInteger<int64_t>(v, tag, TruncSigned64);
}

std::optional<uint64_t> ConvertUInt64(const std::string& text, const TTeg& tag, int precision, bool scale) {
    uint64_t v = ParseInt64Prefix(text);
    if (scale) {
        auto scaled = TruncUnsigned(EngineeringValue(tag, Real(v), precision));
        if (!scaled) return std::nullopt;
        v = *scaled;
    }
    return BoundInteger<uint64_t>(v, tag, TruncUnsigned64);
}

bool Overflows(Real v, Real maxValue) { return std::isfinite(v) && std::fabs(v) > maxValue; }

// Float and double: the number, scaled with R() when `scale` is set,
// then bounded; none on a conversion error or when the result does not fit
// the type (`maxValue`).
std::optional<Real> ConvertReal(const std::string& text, const TTeg& tag, int precision,
                                Real maxValue, bool asFloat, bool scale) {
    auto number = ParseDecimalNumber(text);
    if (!number || Overflows(Real(*number), maxValue)) return std::nullopt;
    Real v = asFloat ? Real(float(*number)) : Real(*number);
    if (scale) {
        if (std::isnan(v)) return std::nullopt;
        v = EngineeringValue(tag, v, precision);
        if (std::isnan(v) || Overflows(v, maxValue)) return std::nullopt;
    }
    if (tag.IsBoundMin && double(v) < tag.BoundMin) v = Real(tag.BoundMin);
    if (tag.IsBoundMax && double(v) > tag.BoundMax) v = Real(tag.BoundMax);
    if (Overflows(v, maxValue)) return std::nullopt;
    return v;
}

int32_t BoolFromText(const std::string& text) {
    if (text == "True" || text == "true") return 1;
    if (text == "False" || text == "false") return 0;
    return ParseIntegerIsNonZero(text).value_or(false) ? 1 : 0;
}

// The value slot and previous slot of one 32-bit integer type.
struct TSlot32 {
    uint32_t* Value;
    uint32_t* Prev;
};

template <typename A, typename B>
TSlot32 Slot(A& value, B& prev) {
    return TSlot32{reinterpret_cast<uint32_t*>(&value), reinterpret_cast<uint32_t*>(&prev)};
}

TSlot32 Slot32Of(_ZaprosFT& r, int type) {
    switch (type) {
        case 2: return Slot(r.ValueSByte, r.PrevSByte);
        case 3: return Slot(r.ValueByte, r.PrevByte);
        case 4: return Slot(r.ValueInt16, r.PrevInt16);
        case 5: return Slot(r.ValueUInt16, r.PrevUInt16);
        case 6: return Slot(r.ValueInt32, r.PrevInt32);
        default: return Slot(r.ValueUInt32, r.PrevUInt32);
    }
}

void ConvertByType(TTeg& tag, _ZaprosFT& r, int precision, bool scale) {
    const std::string& text = r.ValueText;
    switch (tag.Type) {
        case 1:
            r.PrevBool = r.ValueBool;
            r.ValueBool = BoolFromText(text);
            return;
        case 2: case 3: case 4: case 5: case 6: case 7: {
            TSlot32 slot = Slot32Of(r, tag.Type);
            *slot.Prev = *slot.Value;
            const bool isSigned = tag.Type == 2 || tag.Type == 4 || tag.Type == 6;
            *slot.Value = Convert32(text, tag, isSigned, precision, scale).value_or(*slot.Prev);
            return;
        }
        case 8:
            r.PrevInt64 = r.ValueInt64;
            r.ValueInt64 = ConvertInt64(text, tag, precision, scale).value_or(r.PrevInt64);
            return;
        case 9:
            r.PrevUInt64 = r.ValueUInt64;
            r.ValueUInt64 = ConvertUInt64(text, tag, precision, scale).value_or(r.PrevUInt64);
            return;
        case 10: {
            r.PrevFloat = r.ValueFloat;
            auto v = ConvertReal(text, tag, precision, Real(FLT_MAX), true, scale);
            r.ValueFloat = v ? float(*v) : r.PrevFloat;
            return;
        }
        case 11: {
            r.PrevDouble = r.ValueDouble;
            auto v = ConvertReal(text, tag, precision, Real(DBL_MAX), false, scale);
            r.ValueDouble = v ? double(*v) : r.PrevDouble;
            return;
        }
        case 12:
            r.PrevString = r.ValueString;
            r.ValueString = win::Utf8ToUtf16(text);
            return;
        case 13:
            r.PrevDate = r.ValueDate;
            r.PrevDateText = r.ValueDateText;
            r.ValueDateText = win::Utf8ToUtf16(text);
            return;
        default:
            return;
    }
}

int EffectivePrecision(int precision) { return precision < 0 || precision > 15 ? 6 : precision; }

}  // namespace

void SetTagValueFromText(TTeg& tag, int precision, const win::FILETIME& now) {
    if (!tag.RequestRecord) return;
    _ZaprosFT& r = *tag.RequestRecord;
    win::CriticalSectionLock lock(r.Lock);
    int32_t quality = kQualityGood;
    win::FILETIME time = now;
    if (r.StampSupplied) {
        r.StampSupplied = false;
        quality = r.SuppliedQuality;
        time = r.SuppliedTime;
        r.TimeStampSet = true;
    }
    r.PrevTimeStamp = r.TimeStamp;
    r.PrevQuality = r.Quality;
    r.Quality = quality;
    r.TimeStamp = time;
    ConvertByType(tag, r, EffectivePrecision(precision), tag.TegCalculation);
}

void ConvertValueText(TTeg& tag, int precision, bool scale) {
    if (!tag.RequestRecord) return;
    win::CriticalSectionLock lock(tag.RequestRecord->Lock);
    ConvertByType(tag, *tag.RequestRecord, EffectivePrecision(precision), scale);
}

void SetTagValueFromText(TTeg& tag) {
    const int precision = tag.Node ? tag.Node->Context.Settings.FPPrecisionKoefficient.load() : 6;
    SetTagValueFromText(tag, precision, win::GetSystemTimeAsFileTime());
}

void StoreTypedValueFromText(const std::string& text, _ZaprosFT& r) {
    win::CriticalSectionLock lock(r.Lock);
    const int type = r.TypeCode;
    if (type == 1) {
        r.ValueBool = ParseWholeInteger(text, INT32_MIN, INT32_MAX).value_or(0) != 0 ? 1 : 0;
    } else if (type >= 2 && type <= 7) {
        auto v = ParseWholeInteger(text, INT32_MIN, UINT32_MAX).value_or(0);
        *Slot32Of(r, type).Value = uint32_t(uint64_t(v));
    } else if (type == 8) {
        r.ValueInt64 = ParseWholeInteger(text, INT64_MIN, INT64_MAX).value_or(0);
    } else if (type == 9) {
        r.ValueUInt64 = ParseWholeUInt64(text).value_or(0);
    } else if (type == 10) {
        const double v = ParseDecimalNumber(text).value_or(0);
        r.ValueFloat = Overflows(Real(v), Real(FLT_MAX)) ? 0.0f : float(v);
    } else if (type == 11) {
        r.ValueDouble = ParseDecimalNumber(text).value_or(0);
    } else if (type == 12 || type == 15) {
        r.ValueString = win::Utf8ToUtf16(text);
    } else if (type == 13) {
        r.ValueDateText = win::Utf8ToUtf16(text);
    }
}

}  // namespace qrv
