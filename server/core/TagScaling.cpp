#include "core/TagScaling.h"

#include <cmath>

#include "core/Teg.h"

namespace qrv {

namespace {

constexpr TScaledReal kTwo63 = 9223372036854775808.0L;

bool IsIntegerType(int type) { return type >= OPCQX_TYPE_SBYTE && type <= OPCQX_TYPE_UINT64; }

TScaledReal RoundedForType(const TTeg& tag, TScaledReal x, int precision) {
    return IsIntegerType(tag.Type) ? RoundToPrecision(x, precision) : x;
}

}  // namespace

TScaledReal RoundToPrecision(TScaledReal x, int precision) {
    // 10^P is exact (P is at most 15), so a value on a bound stays on it.
    const TScaledReal scale = std::pow(10.0L, TScaledReal(precision));
    const TScaledReal shifted = x * scale + (x < 0 ? -0.5L : 0.5L);
    if (!std::isfinite(shifted) || std::fabs(shifted) >= kTwo63) return x;
    return std::trunc(shifted) / scale;
}

TScaledReal EngineeringValue(const TTeg& tag, TScaledReal raw, int precision) {
    if (!tag.TegCalculation) return raw;
    const TScaledReal a = RoundToPrecision(TScaledReal(tag.KoffA), precision);
    const TScaledReal b = RoundToPrecision(TScaledReal(tag.KoffB), precision);
    return RoundedForType(tag, RoundToPrecision(raw, precision) * a + b, precision);
}

TScaledReal RawValue(const TTeg& tag, TScaledReal x, int precision) {
    if (!tag.TegCalculation || tag.KoffA == 0) return x;
    const TScaledReal a = RoundToPrecision(TScaledReal(tag.KoffA), precision);
    const TScaledReal b = RoundToPrecision(TScaledReal(tag.KoffB), precision);
    if (a == 0) return x;
    return RoundedForType(tag, (x - b) / a, precision);
}

}  // namespace qrv
