#pragma once
// The script time stamp: 8 bytes, the time (seconds since 1970 UTC) as a
// signed 32-bit number most significant byte first, the milliseconds as a
// 24-bit number likewise, then the byte 10.
#include <cstdint>
#include <string>
#include <string_view>

#include "win/Time.h"

namespace qrv {

inline constexpr size_t kTimeStampLength = 8;

// Writes the n low bytes of the value, most significant first.
void ReverseBytes(uint32_t value, int n, char* out);
// Assembles n bytes (0 to 4) most significant first; 0 for any other n.
uint32_t ReadBigEndian(const char* bytes, int n);

// Keeps the low 24 bits of the milliseconds.
std::string MakeTimeStamp(int32_t time, uint32_t milliseconds);
// The stamp must hold kTimeStampLength bytes.
int32_t TimeStampTime(std::string_view stamp);
uint32_t TimeStampMilliseconds(std::string_view stamp);

// The stamp's time as UTC calendar fields with its milliseconds.
win::SYSTEMTIME TimeStampToSystemTime(std::string_view stamp);

// The whole-number part of a script number as a signed 32-bit value (its
// low 32 bits); 0 for values that are not finite.
int32_t ScriptNumberToInt32(double value);

}  // namespace qrv
