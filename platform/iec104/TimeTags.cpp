#include "iec104/TimeTags.h"

#include <chrono>

namespace {

constexpr uint64_t kMsPerDay = 86400000ULL;

int millisecondsField(const uint8_t* encoded) { return encoded[0] | (encoded[1] << 8); }

void setMillisecondsField(uint8_t* encoded, int ms) {
    encoded[0] = static_cast<uint8_t>(ms & 0xff);
    encoded[1] = static_cast<uint8_t>((ms >> 8) & 0xff);
}

// Days since 1970-01-01 to a proleptic Gregorian date.
struct CivilDate {
    int year;
    int month;
    int day;
};

CivilDate civilFromDays(int64_t days) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int64_t daysFromCivil(int year, int month, int day) {
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

}  // namespace

uint64_t Hal_getTimeInMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void CP24Time2a_setMinute(CP24Time2a self, int minute) {
    self->encodedValue[2] = static_cast<uint8_t>((self->encodedValue[2] & 0xc0) | (minute & 0x3f));
}

void CP24Time2a_setSecond(CP24Time2a self, int second) {
    const int ms = millisecondsField(self->encodedValue) % 1000;
    setMillisecondsField(self->encodedValue, second * 1000 + ms);
}

void CP24Time2a_setMillisecond(CP24Time2a self, int millisecond) {
    const int seconds = millisecondsField(self->encodedValue) / 1000;
    setMillisecondsField(self->encodedValue, seconds * 1000 + millisecond);
}

int CP24Time2a_getMinute(const sCP24Time2a* self) { return self->encodedValue[2] & 0x3f; }
int CP24Time2a_getSecond(const sCP24Time2a* self) {
    return millisecondsField(self->encodedValue) / 1000;
}
int CP24Time2a_getMillisecond(const sCP24Time2a* self) {
    return millisecondsField(self->encodedValue) % 1000;
}

CP56Time2a CP56Time2a_createFromMsTimestamp(CP56Time2a self, uint64_t timestamp) {
    if (self != nullptr) CP56Time2a_setFromMsTimestamp(self, timestamp);
    return self;
}

void CP56Time2a_setFromMsTimestamp(CP56Time2a self, uint64_t timestamp) {
    const uint64_t msOfDay = timestamp % kMsPerDay;
    const CivilDate date = civilFromDays(static_cast<int64_t>(timestamp / kMsPerDay));
    uint8_t* e = self->encodedValue;
    setMillisecondsField(e, static_cast<int>(msOfDay % 60000));
    e[2] = static_cast<uint8_t>((msOfDay / 60000) % 60);
    e[3] = static_cast<uint8_t>(msOfDay / 3600000);
    e[4] = static_cast<uint8_t>(date.day);
    e[5] = static_cast<uint8_t>(date.month);
    e[6] = static_cast<uint8_t>(date.year % 100);
}

uint64_t CP56Time2a_toMsTimestamp(const sCP56Time2a* self) {
    const int64_t days = daysFromCivil(2000 + CP56Time2a_getYear(self), CP56Time2a_getMonth(self),
                                       CP56Time2a_getDayOfMonth(self));
    const uint64_t msOfDay = CP56Time2a_getHour(self) * 3600000ULL +
                             CP56Time2a_getMinute(self) * 60000ULL +
                             static_cast<uint64_t>(millisecondsField(self->encodedValue));
    return static_cast<uint64_t>(days) * kMsPerDay + msOfDay;
}

int CP56Time2a_getMillisecond(const sCP56Time2a* self) {
    return millisecondsField(self->encodedValue) % 1000;
}
int CP56Time2a_getSecond(const sCP56Time2a* self) {
    return millisecondsField(self->encodedValue) / 1000;
}
int CP56Time2a_getMinute(const sCP56Time2a* self) { return self->encodedValue[2] & 0x3f; }
int CP56Time2a_getHour(const sCP56Time2a* self) { return self->encodedValue[3] & 0x1f; }
int CP56Time2a_getDayOfMonth(const sCP56Time2a* self) { return self->encodedValue[4] & 0x1f; }
int CP56Time2a_getMonth(const sCP56Time2a* self) { return self->encodedValue[5] & 0x0f; }
int CP56Time2a_getYear(const sCP56Time2a* self) { return self->encodedValue[6] & 0x7f; }

namespace iec104 {

bool isValidTime(const sCP24Time2a& time) {
    return millisecondsField(time.encodedValue) <= 59999 && CP24Time2a_getMinute(&time) <= 59;
}

bool isValidTime(const sCP56Time2a& time) {
    const int day = CP56Time2a_getDayOfMonth(&time);
    const int month = CP56Time2a_getMonth(&time);
    return millisecondsField(time.encodedValue) <= 59999 && CP56Time2a_getMinute(&time) <= 59 &&
           CP56Time2a_getHour(&time) <= 23 && day >= 1 && month >= 1 && month <= 12 &&
           std::chrono::year_month_day{std::chrono::year{2000 + CP56Time2a_getYear(&time)},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}
               .ok();
}

}  // namespace iec104
