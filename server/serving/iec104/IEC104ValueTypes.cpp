/*
 * Turns setting texts into the type a tag's values travel as, and a queue entry into the library's
 * information object. Every type chosen from the texts is one of those in kIEC104SendingOrder,
 * which matters because sending walks that list and would pass over another type. Nothing is kept
 * between calls, so they need no order and no lock of their own.
 */
#include "serving/iec104/IEC104ValueTypes.h"

namespace qrv::serving {

namespace {

// A FILETIME counts steps of 100 ns, so 10000 of them make 1 ms.
constexpr uint64_t kTicksPerMs = 10000;
constexpr uint64_t kMsFrom1601To1970 = 11644473600000ULL;

// The local time as milliseconds since 1970, so the tag shows the local
// calendar time.
sCP56Time2a LocalCP56(const win::FILETIME& local) {
    sCP56Time2a time;
    const uint64_t ms = win::FileTimeToUInt64(local) / kTicksPerMs;
    // The subtraction is unsigned, so a time before 1970 would wrap to a huge number; it is held
    // at 0, the start of 1970, instead. A zero FILETIME ends there too.
    CP56Time2a_createFromMsTimestamp(&time, ms > kMsFrom1601To1970 ? ms - kMsFrom1601To1970 : 0);
    return time;
}

sCP24Time2a CurrentCP24() {
    const win::SYSTEMTIME now = win::GetLocalTime();
    sCP24Time2a time;
    CP24Time2a_setMinute(&time, now.wMinute);
    CP24Time2a_setSecond(&time, now.wSecond);
    CP24Time2a_setMillisecond(&time, 0);
    return time;
}

TypeID WithoutTimeTag(TypeID type) {
    switch (type) {
        case M_SP_TA_1:
        case M_SP_TB_1: return M_SP_NA_1;
        case M_DP_TA_1:
        case M_DP_TB_1: return M_DP_NA_1;
        case M_ME_TF_1: return M_ME_NC_1;
        default: return type;
    }
}

}  // namespace

// The default counts only for "AS_IN_SERVER": send type "M_ME_NC_1" wins over any default, and an
// unknown text gives M_ME_TF_1 whatever the default is.
TypeID AnalogTypeOf(const std::string& sendType, const std::string& defaultAnalogType) {
    if (sendType == "AS_IN_SERVER") return defaultAnalogType == "M_ME_NC_1" ? M_ME_NC_1 : M_ME_TF_1;
    if (sendType == "M_ME_NC_1") return M_ME_NC_1;
    if (sendType == "M_DP_NA_1") return M_DP_NA_1;
    if (sendType == "M_DP_TA_1") return M_DP_TA_1;
    if (sendType == "M_DP_TB_1") return M_DP_TB_1;
    return M_ME_TF_1;
}

TypeID DiscreteTypeOf(const std::string& defaultDiscreteType) {
    if (defaultDiscreteType == "M_SP_NA_1") return M_SP_NA_1;
    if (defaultDiscreteType == "M_SP_TA_1") return M_SP_TA_1;
    return M_SP_TB_1;
}

InformationObject CreateInformationObject(const IECValue& entry, InformationObject object, bool withoutTimeTag) {
    const QualityDescriptor quality = entry.Invalid ? IEC60870_QUALITY_INVALID : IEC60870_QUALITY_GOOD;
    const int ioa = entry.Address;
    const bool on = entry.IntValue != 0;
    // Only the two low bits can be a double-point state: 2 is on, and 5 & 3 = 1 is off.
    const auto state = DoublePointValue(entry.IntValue & 3);
    const auto value = float(entry.Value);
    // The final type is settled before the time stamps, so an untagged object reads no clock and
    // converts no time.
    const TypeID type = withoutTimeTag ? WithoutTimeTag(entry.Type) : entry.Type;
    const sCP56Time2a time56 = type == M_SP_TB_1 || type == M_DP_TB_1 || type == M_ME_TF_1 ? LocalCP56(entry.Time)
                                                                                             : sCP56Time2a{};
    const sCP24Time2a time24 = type == M_SP_TA_1 || type == M_DP_TA_1 ? CurrentCP24() : sCP24Time2a{};
    switch (type) {
        case M_SP_NA_1: return SinglePointInformation_create(object, ioa, on, quality);
        case M_SP_TA_1: return SinglePointWithCP24Time2a_create(object, ioa, on, quality, &time24);
        case M_SP_TB_1: return SinglePointWithCP56Time2a_create(object, ioa, on, quality, &time56);
        case M_DP_NA_1: return DoublePointInformation_create(object, ioa, state, quality);
        case M_DP_TA_1: return DoublePointWithCP24Time2a_create(object, ioa, state, quality, &time24);
        case M_DP_TB_1: return DoublePointWithCP56Time2a_create(object, ioa, state, quality, &time56);
        case M_ME_NC_1: return MeasuredValueShort_create(object, ioa, value, quality);
        default: return MeasuredValueShortWithCP56Time2a_create(object, ioa, value, quality, &time56);
    }
}

}  // namespace qrv::serving
