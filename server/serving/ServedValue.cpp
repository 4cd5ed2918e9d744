/*
 * Turns one record into the text of its value and, when a row is given, into the VARIANT that OPC
 * DA serves, both from one switch on the tag's type. Put does the storing: it clears the row, sets
 * the type and lets a small lambda fill the matching field. The caller's varType picks the branch,
 * and the conversion choice matters just for the 32-bit integer and string branches, where it
 * redirects the read to the record's 64-bit fields.
 */
#include "serving/ServedValue.h"

#include "com/Bstr.h"
#include "core/DoubleTexts.h"
#include "core/ZaprosFT.h"
#include "win/TextCodec.h"

namespace qrv::serving {

using namespace com;

namespace {

// Only 64-bit tags carry a conversion choice.
constexpr int32_t kConversionString = 1;
constexpr int32_t kConversionInt32 = 2;
// Compared with the record's TypeCode to tell an unsigned 64-bit source from a signed one once
// varType has become VT_BSTR.
constexpr uint8_t kTypeUInt64 = 9;

// Stores a scalar; a text the row held is released first.
template <class Store>
void Put(VARIANT* row, VARTYPE type, Store store) {
    // A null row asks for the text alone.
    if (!row) return;
    // Must come before the type changes: VariantClear goes by the old vt to know whether there is
    // a string to free.
    VariantClear(row);
    row->vt = type;
    store(*row);
}

void PutText(VARIANT* row, const std::string& utf8) {
    // The row owns the newly allocated string until the next VariantClear on it.
    Put(row, VT_BSTR, [&](VARIANT& v) { v.bstrVal = SysAllocString(win::Utf8ToUtf16(utf8)); });
}

// Widening to 64 bits first makes the one-byte types print as numbers, not as characters.
std::string Signed(int64_t value) { return std::to_string(value); }
std::string Unsigned(uint64_t value) { return std::to_string(value); }

}  // namespace

std::string ServedValue(const _ZaprosFT& record, uint16_t varType, int32_t int64Conversion, int precision,
                        VARIANT* row) {
    switch (varType) {
        case VT_BOOL:
            // VARIANT_TRUE is -1 with all 16 bits set, so a plain C++ true (1) would not do here.
            Put(row, VT_BOOL, [&](VARIANT& v) { v.boolVal = record.ValueBool ? VARIANT_TRUE : VARIANT_FALSE; });
            return record.ValueBool ? "true" : "false";
        case VT_I1:
            Put(row, VT_I1, [&](VARIANT& v) { v.cVal = int8_t(record.ValueSByte); });
            return Signed(record.ValueSByte);
        case VT_UI1:
            Put(row, VT_UI1, [&](VARIANT& v) { v.bVal = uint8_t(record.ValueByte); });
            return Unsigned(record.ValueByte);
        case VT_I2:
            Put(row, VT_I2, [&](VARIANT& v) { v.iVal = int16_t(record.ValueInt16); });
            return Signed(record.ValueInt16);
        case VT_UI2:
            Put(row, VT_UI2, [&](VARIANT& v) { v.uiVal = uint16_t(record.ValueUInt16); });
            return Unsigned(record.ValueUInt16);
        case VT_I4:
            // The tag is 64-bit but served as 32-bit. The row gets the low 32 bits, the text the
            // full number: 4294967297 is stored as 1 and shown as "4294967297".
            if (int64Conversion == kConversionInt32) {
                Put(row, VT_I4, [&](VARIANT& v) { v.lVal = int32_t(uint32_t(record.ValueInt64)); });
                return Signed(record.ValueInt64);
            }
            Put(row, VT_I4, [&](VARIANT& v) { v.lVal = record.ValueInt32; });
            return Signed(record.ValueInt32);
        case VT_UI4:
            if (int64Conversion == kConversionInt32) {
                Put(row, VT_UI4, [&](VARIANT& v) { v.ulVal = uint32_t(record.ValueUInt64); });
                return Unsigned(record.ValueUInt64);
            }
            Put(row, VT_UI4, [&](VARIANT& v) { v.ulVal = record.ValueUInt32; });
            return Unsigned(record.ValueUInt32);
        case VT_I8:
            Put(row, VT_I8, [&](VARIANT& v) { v.llVal = record.ValueInt64; });
            return Signed(record.ValueInt64);
        case VT_UI8:
            Put(row, VT_UI8, [&](VARIANT& v) { v.ullVal = record.ValueUInt64; });
            return Unsigned(record.ValueUInt64);
        case VT_R4:
            // The precision shapes the text alone; the row keeps the unrounded value. VT_R8 works
            // the same way.
            Put(row, VT_R4, [&](VARIANT& v) { v.fltVal = record.ValueFloat; });
            return FormatDoubleByPrecision(record.ValueFloat, precision);
        case VT_R8:
            Put(row, VT_R8, [&](VARIANT& v) { v.dblVal = record.ValueDouble; });
            return FormatDoubleByPrecision(record.ValueDouble, precision);
        case VT_BSTR: {
            std::string text;
            // A 64-bit tag served as a string. The signedness has to come from the record: read as
            // signed, 18446744073709551615 would show as "-1".
            if (int64Conversion == kConversionString)
                text = record.TypeCode == kTypeUInt64 ? Unsigned(record.ValueUInt64) : Signed(record.ValueInt64);
            else
                text = win::Utf16ToUtf8(record.ValueString);
            PutText(row, text);
            return text;
        }
        case VT_DATE:
            // The number and the text come from two separate record fields; nothing is formatted
            // here, so whoever fills the record sets both.
            Put(row, VT_DATE, [&](VARIANT& v) { v.date = record.ValueDate; });
            return win::Utf16ToUtf8(record.ValueDateText);
        default:
            return "";
    }
}

}  // namespace qrv::serving
