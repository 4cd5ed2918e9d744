/*
 * Answers the requests of the OPC HDA library for stamps, values and attributes. A history request
 * enters the serving object through THDAServing::WithCurrent, finds the item's tag line there and
 * passes it to the searches, which accept a null line. The answer for "nothing found" is set
 * beforehand or filled in afterwards, so a missing serving object needs no branch of its own.
 * Results leave through the caller's pointers, and a callback without its result or count pointer
 * does nothing.
 */
#include "serving/hda/HDAHistoryCallbacks.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "com/Bstr.h"
#include "core/ArchiveDateTime.h"
#include "runtime/HdaAccess.h"
#include "serving/hda/HDAHistoryStamps.h"
#include "serving/hda/HDAServing.h"
#include "win/TextCodec.h"

namespace qrv::serving {

using namespace com;

namespace {

constexpr DWORD kQualityNoValue = 32;

FILETIME FromWords(DWORD low, DWORD high) {
    FILETIME time;
    time.dwLowDateTime = low;
    time.dwHighDateTime = high;
    return time;
}

// A text value; false when it cannot be made.
bool SetText(VARIANT& value, std::string_view text) {
    // The copy is made before the old value is cleared, so a failure leaves the value as it was.
    BSTR copy = SysAllocString(win::Utf8ToUtf16(text));
    if (!copy) return false;
    VariantClear(&value);
    value.vt = VT_BSTR;
    value.bstrVal = copy;
    return true;
}

// The value of a record by its type code; false for a code without one.
bool SetRecordValue(VARIANT& value, const HDARecord& record) {
    // Clearing first means that a type code without a case returns false with an empty value.
    VariantClear(&value);
    switch (record.TypeCode) {
        case 1: value.vt = VT_BOOL, value.boolVal = record.Value.Bool ? VARIANT_TRUE : VARIANT_FALSE; return true;
        case 2: value.vt = VT_I1, value.cVal = int8_t(record.Value.Int32); return true;
        case 3: value.vt = VT_UI1, value.bVal = uint8_t(record.Value.UInt32); return true;
        case 4: value.vt = VT_I2, value.iVal = int16_t(record.Value.Int32); return true;
        case 5: value.vt = VT_UI2, value.uiVal = uint16_t(record.Value.UInt32); return true;
        case 6: value.vt = VT_I4, value.lVal = record.Value.Int32; return true;
        case 7: value.vt = VT_UI4, value.ulVal = record.Value.UInt32; return true;
        case 8: value.vt = VT_I8, value.llVal = record.Value.Int64; return true;
        case 9: value.vt = VT_UI8, value.ullVal = record.Value.UInt64; return true;
        case 10: value.vt = VT_R4, value.fltVal = record.Value.Float; return true;
        case 11: value.vt = VT_R8, value.dblVal = record.Value.Double; return true;
        // These codes carry their value in the record's text. Code 14 has no case and ends in the
        // default.
        case 12:
        case 13:
        case 15: return SetText(value, record.Text);
        default: return false;
    }
}

// The current value of an attribute; OPC_E_INVALIDATTRID leaves the value.
HRESULT CurrentAttribute(HDAItemHandle item, DWORD attribute, VARIANT& value) {
    // With no serving object the same switch runs on this empty table, so the attributes get the
    // answers of an unknown item.
    static const THDAItemTable kNoItems;
    // The switch has no default: an attribute it does not list keeps this result, and the value is
    // not touched.
    HRESULT result = OPC_E_INVALIDATTRID;
    const auto answer = [&](const THDAItemTable& items) {
        switch (attribute) {
            case 1:
                VariantClear(&value);
                value.vt = VT_I2;
                value.iVal = int16_t(items.GetHDAItemDataType(item));
                result = S_OK;
                return;
            case 2: result = SetText(value, items.GetHDAItemDescription(item)) ? S_OK : E_OUTOFMEMORY; return;
            case 3: result = SetText(value, "...") ? S_OK : E_OUTOFMEMORY; return;
            case 13: result = SetText(value, items.GetHDAItemName(item)) ? S_OK : E_OUTOFMEMORY; return;
        }
    };
    // Building a string may throw, which is reported like a failed BSTR allocation and does not
    // reach the library.
    try {
        if (!THDAServing::WithCurrent([&](THDAServing& serving) { answer(serving.Items()); })) answer(kNoItems);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return result;
}

}  // namespace

void OnHDADisconnect(DWORD) {}

void OnHDAGetTimeStamps(HDAItemHandle item, FILETIME* start, FILETIME* end, int maxCount, FILETIME* stamps,
                        int* count) {
    if (!count) return;
    *count = 0;
    // Zero and negative limits both become 0, which CollectHdaTimeStamps takes as no limit.
    const uint32_t maximum = maxCount > 0 ? uint32_t(maxCount) : 0;
    // A range with one open end is bounded by the maximum alone, so it needs one: a start without
    // an end and a maxCount of 0 gives no stamps, while both ends with 0 give the whole range.
    if ((!start && !end) || ((!start || !end) && maximum == 0)) return;
    THDAServing::WithCurrent([&](THDAServing& serving) {
        // The search counts in size_t but the library takes an int, hence the limit of INT_MAX
        // below.
        size_t found = 0;
        CollectHdaTimeStamps(serving.Runtime().Core, serving.TagLineOf(item), start, end, maximum, false, stamps,
                             found);
        *count = int(std::min<size_t>(found, INT_MAX));
    });
}

// The stamp nearest the time on one side; OPC_S_NODATA when there is none.
template <class Search>
void NearStamp(HDAItemHandle item, DWORD timeLow, DWORD timeHigh, FILETIME* found, HRESULT* result,
               Search search) {
    // The preset OPC_S_NODATA stands for no serving object, an unknown item, no record on that
    // side and a null `found` alike.
    if (!result) return;
    *result = OPC_S_NODATA;
    THDAServing::WithCurrent([&](THDAServing& serving) {
        std::optional<FILETIME> stamp;
        search(serving.Runtime().Core, serving.TagLineOf(item), FromWords(timeLow, timeHigh), stamp);
        if (!stamp || !found) return;
        *found = *stamp;
        *result = S_OK;
    });
}

void OnHDAGetPreviousTimeStamp(HDAItemHandle item, DWORD timeLow, DWORD timeHigh, FILETIME* found,
                               HRESULT* result) {
    NearStamp(item, timeLow, timeHigh, found, result, PreviousHdaTimeStamp);
}

void OnHDAGetNextTimeStamp(HDAItemHandle item, DWORD timeLow, DWORD timeHigh, FILETIME* found, HRESULT* result) {
    NearStamp(item, timeLow, timeHigh, found, result, NextHdaTimeStamp);
}

void OnHDAReadAt(HDAItemHandle item, DWORD timeLow, DWORD timeHigh, VARIANT* value, DWORD* quality,
                 HRESULT* result) {
    // The result is S_OK even when there is no record; the caller learns of the absence from the
    // empty value and its quality.
    if (!result) return;
    *result = S_OK;
    if (!value || !quality) return;
    uint32_t seconds = 0;
    uint16_t milliseconds = 0;
    FileTimeToArchiveSeconds(FromWords(timeLow, timeHigh), seconds, milliseconds);
    try {
        // The record is copied out, so the VARIANT is built after the serving object has been
        // left.
        std::optional<HDARecord> record;
        THDAServing::WithCurrent([&](THDAServing& serving) {
            if (const THDATagLine* line = serving.TagLineOf(item))
                ReadTagHistoryAt(*line, seconds, milliseconds, record);
        });
        if (record && SetRecordValue(*value, *record)) {
            *quality = record->Quality;
            return;
        }
    } catch (const std::bad_alloc&) {
    }
    // Reached without a record, with a type code that has no value, and after a failed allocation.
    // Clearing here drops whatever the attempt left in the value.
    VariantClear(value);
    *quality = kQualityNoValue;
}

void OnHDAReadCurrentAttribute(HDAItemHandle item, DWORD attribute, FILETIME* stamp, VARIANT* value,
                               HRESULT* result) {
    if (!result) return;
    // The stamp is the present time and is set even if the attribute is then refused.
    if (stamp) *stamp = win::GetSystemTimeAsFileTime();
    *result = value ? CurrentAttribute(item, attribute, *value) : E_INVALIDARG;
}

void OnHDAReadAttributeAt(HDAItemHandle item, DWORD attribute, DWORD, DWORD, VARIANT* value, HRESULT* result) {
    if (!result) return;
    *result = value ? CurrentAttribute(item, attribute, *value) : E_INVALIDARG;
    // The requested time is not used. Only a success is renamed; errors pass through unchanged.
    if (*result == S_OK) *result = OPC_S_CURRENTVALUE;
}

void OnHDAPrepareAggregates(HDAItemHandle, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, HRESULT* result) {
    // Any aggregate is accepted here without work; the refusal comes from OnHDAReadProcessed.
    if (result) *result = S_OK;
}

void OnHDAReadProcessed(HDAItemHandle, DWORD, FILETIME*, FILETIME*, VARIANT*, DWORD*, HRESULT* result) {
    if (result) *result = OPC_E_NOT_AVAIL;
}

}  // namespace qrv::serving
