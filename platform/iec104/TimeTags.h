#pragma once
// CP24Time2a and CP56Time2a time tags in their wire encoding, with the
// setters and getters the handlers and the point table use.
#include <cstdint>

struct sCP24Time2a {
    uint8_t encodedValue[3] = {0, 0, 0};
};
using CP24Time2a = sCP24Time2a*;

struct sCP56Time2a {
    uint8_t encodedValue[7] = {0, 0, 0, 0, 0, 0, 0};
};
using CP56Time2a = sCP56Time2a*;

// Milliseconds since 1970-01-01 UTC.
uint64_t Hal_getTimeInMs();

void CP24Time2a_setMinute(CP24Time2a self, int minute);
void CP24Time2a_setSecond(CP24Time2a self, int second);
void CP24Time2a_setMillisecond(CP24Time2a self, int millisecond);
int CP24Time2a_getMinute(const sCP24Time2a* self);
int CP24Time2a_getSecond(const sCP24Time2a* self);
int CP24Time2a_getMillisecond(const sCP24Time2a* self);

// Writes the calendar fields of the timestamp (no time-zone shift: a
// timestamp counted from local midnight shows local time). self must point
// to the caller's storage; it is returned.
CP56Time2a CP56Time2a_createFromMsTimestamp(CP56Time2a self, uint64_t timestamp);
void CP56Time2a_setFromMsTimestamp(CP56Time2a self, uint64_t timestamp);
uint64_t CP56Time2a_toMsTimestamp(const sCP56Time2a* self);
int CP56Time2a_getMillisecond(const sCP56Time2a* self);
int CP56Time2a_getSecond(const sCP56Time2a* self);
int CP56Time2a_getMinute(const sCP56Time2a* self);
int CP56Time2a_getHour(const sCP56Time2a* self);
int CP56Time2a_getDayOfMonth(const sCP56Time2a* self);
int CP56Time2a_getMonth(const sCP56Time2a* self);
// Two-digit year, 0..99, counted from 2000.
int CP56Time2a_getYear(const sCP56Time2a* self);

namespace iec104 {

// True when every field of the time tag lies in its range.
bool isValidTime(const sCP24Time2a& time);
bool isValidTime(const sCP56Time2a& time);

}  // namespace iec104
