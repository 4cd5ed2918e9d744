#pragma once
// Number readings and number texts in the "C" locale, whatever locale the
// process runs in. The readings follow the C library's atof, atoi and
// strto* conversions of the 32-bit platform the interface comes from (int
// and long 32 bits), with defined results where C leaves them undefined.
#include <cstdint>

#include "Texts.h"

namespace qrv {

// printf in the "C" locale; null when memory is exhausted.
CText FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

double ReadDouble(const char* text);    // atof
int32_t ReadInt32(const char* text);    // atoi, atol: saturating at 32 bits
uint32_t ReadUInt32(const char* text);  // strtoul, base 10, 32-bit unsigned long
int64_t ReadInt64(const char* text);    // strtoll, base 10
uint64_t ReadUInt64(const char* text);  // strtoull, base 10

// sscanf-style readings: false when the text does not start with a number
// (leading white space skipped, trailing text ignored).
bool ScanInt64(const char* text, int64_t& value);
bool ScanFloat(const char* text, float& value);
bool ScanDouble(const char* text, double& value);

// Float or double to integer: truncated toward zero, saturating, NaN 0.
int64_t TruncateToInt64(double value);
uint64_t TruncateToUInt64(double value);

}  // namespace qrv
