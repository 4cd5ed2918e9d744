#pragma once
// Small text and time operations of the node threads: a FILETIME as text,
// zero-padded numbers, and elapsed milliseconds across midnight.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qrv {

// "%04d-%02d-%02d %02d:%02d:%02d.%03d" of the FILETIME, no time-zone
// conversion, at most size - 1 characters and a terminating zero. True when
// more than 19 characters were written; a FILETIME past year 30827 writes
// the empty text.
bool FormatFileTime(uint32_t low, uint32_t high, char* buffer, size_t size);

// The decimal text with "0" put in front (also of a minus sign) until it is
// `width` long: (-5, 3) gives "0-5".
std::u16string IntToZeroPaddedStr(int value, int width);

// Milliseconds from start to now, both milliseconds since midnight: a
// backward step of an hour or more is taken as a midnight between them,
// a smaller one as the clock going back (0).
uint32_t GetElapsedMs(uint32_t start, uint32_t now);

}  // namespace qrv
