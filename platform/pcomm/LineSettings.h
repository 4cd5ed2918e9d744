#pragma once
// The library's line codes: a speed code (7 = 1200 ... 16 = 115200 bit/s)
// and a mode word of data bits (0..3 = 5..8), two stop bits (0x04) and
// parity (0x08 odd, 0x18 even, 0x28 mark, 0x38 space), applied to termios.
#include <termios.h>

namespace pcomm {

constexpr int StopBits2 = 0x04;
constexpr int ParityOdd = 0x08;
constexpr int ParityEven = 0x18;
constexpr int ParityMark = 0x28;
constexpr int ParitySpace = 0x38;

// The termios speed of a speed code; false for a code the platform has no
// speed for.
bool SpeedOfCode(int speedCode, speed_t& speed);
// Raw line with the mode word's framing; false for a speed code without a
// speed.
bool ApplyLineSettings(termios& settings, int speedCode, int mode);

}  // namespace pcomm
