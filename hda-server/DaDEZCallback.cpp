// The library's own answers: each operation calls the host function of its
// row, or gives the row's default.
#include "HostCallbacks.h"
#include "WtHDAsvrApp.h"

using namespace com;

namespace {

const hda::CHostCallbackTable& Functions() { return hda::App().Callbacks().Functions; }

// Calls the function with the arguments and the result's address; the
// result starts as the default, so a function that stores nothing gives it.
template <class F, class R, class... A>
R Call(const std::atomic<F>& slot, R fallback, A... arguments) {
    R result = fallback;
    if (F function = slot.load()) function(arguments..., &result);
    return result;
}

}  // namespace

CDaDEZCallback::~CDaDEZCallback() = default;

int CDaDEZCallback::GetTimeStamps(HDAItemHandle item, FILETIME* start, FILETIME* end, int maxCount,
                                  FILETIME* stamps, DWORD*) {
    return Call(Functions().GetTimeStamp, 0, item, start, end, maxCount, stamps);
}

HRESULT CDaDEZCallback::GetPreviousTimeStamp(HDAItemHandle item, FILETIME time, FILETIME* found, DWORD) {
    return Call(Functions().GetPreviousTimeStamp, OPC_S_NODATA, item, time.dwLowDateTime, time.dwHighDateTime, found);
}

HRESULT CDaDEZCallback::GetNextTimeStamp(HDAItemHandle item, FILETIME time, FILETIME* found, DWORD) {
    return Call(Functions().GetNextTimeStamp, OPC_S_NODATA, item, time.dwLowDateTime, time.dwHighDateTime, found);
}

HRESULT CDaDEZCallback::ReadAt(HDAItemHandle item, FILETIME time, VARIANT* value, DWORD* quality, DWORD) {
    return Call(Functions().ReadAt, OPC_S_NODATA, item, time.dwLowDateTime, time.dwHighDateTime, value, quality);
}

HRESULT CDaDEZCallback::ReadCurrentAttribute(HDAItemHandle item, DWORD attribute, FILETIME* stamp,
                                             VARIANT* value) {
    return Call(Functions().ReadCurrentAttribute, E_FAIL, item, attribute, stamp, value);
}

HRESULT CDaDEZCallback::ReadAttributeAt(HDAItemHandle item, DWORD attribute, FILETIME time, VARIANT* value,
                                        DWORD) {
    return Call(Functions().ReadAttributeAt, E_FAIL, item, attribute, time.dwLowDateTime, time.dwHighDateTime,
                value);
}

HRESULT CDaDEZCallback::PrepareAggregates(HDAItemHandle item, DWORD aggregate, FILETIME start, FILETIME end,
                                          FILETIME interval, DWORD*) {
    return Call(Functions().PrepareAggregates, S_OK, item, aggregate, start.dwLowDateTime, start.dwHighDateTime,
                end.dwLowDateTime, end.dwHighDateTime, interval.dwLowDateTime, interval.dwHighDateTime);
}

HRESULT CDaDEZCallback::ReadProcessed(HDAItemHandle item, DWORD aggregate, FILETIME* intervalStart,
                                      FILETIME* intervalEnd, VARIANT* value, DWORD* quality, DWORD) {
    return Call(Functions().ReadProcessed, E_FAIL, item, aggregate, intervalStart, intervalEnd, value, quality);
}

HRESULT CDaDEZCallback::QueryUpdateCapabilities(OPCHDA_UPDATECAPABILITIES* capabilities) {
    OPCHDA_UPDATECAPABILITIES found = OPCHDA_UPDATECAPABILITIES(0);
    HRESULT result = Call(Functions().QueryUpdateCapabilities, S_OK, &found);
    if (capabilities) *capabilities = found;
    return result;
}

HRESULT CDaDEZCallback::Insert(const char* user, HDAItemHandle item, FILETIME time, VARIANT* value,
                               DWORD quality) {
    return Call(Functions().Insert, E_FAIL, user, item, time.dwLowDateTime, time.dwHighDateTime, value, quality);
}

HRESULT CDaDEZCallback::Replace(const char* user, HDAItemHandle item, FILETIME time, VARIANT* value,
                                DWORD quality) {
    return Call(Functions().Replace, E_FAIL, user, item, time.dwLowDateTime, time.dwHighDateTime, value, quality);
}

HRESULT CDaDEZCallback::InsertReplace(const char* user, HDAItemHandle item, FILETIME time, VARIANT* value,
                                      DWORD quality) {
    return Call(Functions().InsertReplace, E_FAIL, user, item, time.dwLowDateTime, time.dwHighDateTime, value,
                quality);
}

HRESULT CDaDEZCallback::DeleteRaw(const char* user, HDAItemHandle item, OPCHDA_TIME* start, OPCHDA_TIME* end) {
    return Call(Functions().DeleteRaw, E_FAIL, user, item, start, end);
}

HRESULT CDaDEZCallback::DeleteAtTime(const char* user, HDAItemHandle item, FILETIME time) {
    return Call(Functions().DeleteAt, E_FAIL, user, item, time.dwLowDateTime, time.dwHighDateTime);
}
