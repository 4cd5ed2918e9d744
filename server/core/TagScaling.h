#pragma once
// The one linear scaling of a tag (TegCalculation, KoffA, KoffB) in both
// directions, in extended precision. Both factors are taken rounded to P
// decimals. An integer type keeps only whole numbers, so its product (read)
// and its quotient (write) are rounded to P decimals before the type
// truncates them: a factor such as 0.3 lies just below itself as a double,
// and 10 x 0.3 must read 3, and 9 written at 0.3 must reach the device as
// 30. Float and double values are not rounded after the scaling.
#include "core/CoreTypes.h"

namespace qrv {

using TScaledReal = long double;

// x rounded to P decimals, halves away from zero. A value too large to have
// digits at that scale (a whole number among them) stays as it is, and so
// does NaN.
TScaledReal RoundToPrecision(TScaledReal x, int precision);

// The engineering value of a raw value: R(v) x R(KoffA) + R(KoffB), the
// product rounded to P for an integer type. Unscaled without TegCalculation.
TScaledReal EngineeringValue(const TTeg& tag, TScaledReal raw, int precision);

// The raw value of an engineering value: (x - R(KoffB)) / R(KoffA), the
// quotient rounded to P for an integer type. Unscaled without
// TegCalculation or with a KoffA that is 0 or rounds to 0.
TScaledReal RawValue(const TTeg& tag, TScaledReal x, int precision);

}  // namespace qrv
