/*
 * Writes a text value into a tag record, both as text and in the typed field chosen by the variant
 * type. SetDATagValue takes the record's lock, shifts the current state into the Prev fields, then
 * hands the text to SetTyped. The two resets send "0" through the same path for each bound record
 * and differ only in the quality they store.
 */
#include "runtime/DATagValues.h"

#include <cstdlib>

#include "core/NumberParsing.h"
#include "core/ZaprosFT.h"
#include "runtime/TagTypes.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

// Text that does not parse leaves the value alone, but `previous` is still overwritten: with 5
// stored, "abc" gives value 5 and previous 5.
template <class T>
void SetWhole(T& value, T& previous, const std::string& text, int64_t min, int64_t max) {
    previous = value;
    if (const auto whole = ParseWholeInteger(text, min, max)) value = static_cast<T>(*whole);
}

template <class T>
void SetNumber(T& value, T& previous, const std::string& text) {
    previous = value;
    if (const auto number = ParseDecimalNumber(text)) value = static_cast<T>(*number);
}

// The words match only in these two spellings; other text is tried as an integer, and if that
// fails too the old value stays.
void SetBool(_ZaprosFT& r, const std::string& text) {
    r.PrevBool = r.ValueBool;
    if (text == "True" || text == "true") r.ValueBool = 1;
    else if (text == "False" || text == "false") r.ValueBool = 0;
    else if (const auto nonZero = ParseIntegerIsNonZero(text)) r.ValueBool = *nonZero ? 1 : 0;
}

void SetTyped(_ZaprosFT& r, uint16_t varType, const std::string& text) {
    constexpr int64_t kMin32 = INT32_MIN, kMax32 = INT32_MAX, kMaxU32 = UINT32_MAX;
    switch (varType) {
        case VarType::Bool: SetBool(r, text); break;
        case VarType::I4: SetWhole(r.ValueInt32, r.PrevInt32, text, kMin32, kMax32); break;
        case VarType::UI4: SetWhole(r.ValueUInt32, r.PrevUInt32, text, 0, kMaxU32); break;
        case VarType::I1: SetWhole(r.ValueSByte, r.PrevSByte, text, kMin32, kMax32); break;
        case VarType::UI1: SetWhole(r.ValueByte, r.PrevByte, text, 0, kMaxU32); break;
        case VarType::R4: SetNumber(r.ValueFloat, r.PrevFloat, text); break;
        case VarType::R8: SetNumber(r.ValueDouble, r.PrevDouble, text); break;
        case VarType::Date: SetNumber(r.ValueDate, r.PrevDate, text); break;
        case VarType::BStr:
            r.PrevString = r.ValueString;
            r.ValueString = win::Utf8ToUtf16(text);
            break;
        case VarType::I8:
            SetWhole(r.ValueInt64, r.PrevInt64, text, INT64_MIN, INT64_MAX);
            break;
        case VarType::UI8:
            // Handled apart from SetWhole, whose int64_t bounds cannot express values above
            // INT64_MAX.
            r.PrevUInt64 = r.ValueUInt64;
            if (const auto whole = ParseWholeUInt64(text)) r.ValueUInt64 = *whole;
            break;
        default:
            break;
    }
}

// A reset counts as an ordinary write: the last value moves to the Prev fields, the time stamp is
// renewed and a string tag becomes "0", not empty. Bindings without a record are skipped.
void ResetAll(TRunTimeLists& lists, int32_t quality) {
    for (const TTagBinding& binding : lists.Bindings)
        if (binding.Record) SetDATagValue(*binding.Record, binding.VarType, "0", quality);
}

}  // namespace

void SetDATagValue(_ZaprosFT& record, uint16_t varType, const std::string& text,
                   int32_t quality) {
    // Held to the end of the function, so text, quality, time and typed value change together for
    // others taking this lock.
    win::CriticalSectionLock lock(record.Lock);
    record.PrevValueText = record.ValueText;
    record.PrevTimeStamp = record.TimeStamp;
    record.PrevQuality = record.Quality;
    record.TimeStamp = win::GetSystemTimeAsFileTime();
    record.Quality = quality;
    record.ValueText = text;
    SetTyped(record, varType, text);
}

void ResetDATagValues(TRunTimeLists& lists) { ResetAll(lists, 0); }

void ResetDATagValuesUnset(TRunTimeLists& lists) { ResetAll(lists, kQualityNeverRead); }

}  // namespace qrv
