#pragma once
// VARIANT as the OPC DA calls use it: a 16-byte value with its type word
// at offset 0 and the value at offset 8. Arrays (VT_ARRAY) are not held.
#include <cstddef>

#include "com/Types.h"

namespace com {

struct IUnknown;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
};

using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    WORD wReserved1 = 0;
    WORD wReserved2 = 0;
    WORD wReserved3 = 0;
    union {
        int8_t cVal;
        uint8_t bVal;
        int16_t iVal;
        uint16_t uiVal;
        int32_t lVal;
        uint32_t ulVal;
        int64_t llVal;
        uint64_t ullVal;
        float fltVal;
        double dblVal;
        double date;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        BSTR bstrVal;
        IUnknown* punkVal;
    };
    VARIANT() : ullVal(0) {}
};
static_assert(sizeof(VARIANT) == 16 && offsetof(VARIANT, llVal) == 8);

void VariantInit(VARIANT* v);
// Releases a BSTR or interface it holds and leaves VT_EMPTY.
HRESULT VariantClear(VARIANT* v);
// dest is cleared first; a BSTR is copied, an interface AddRef'd.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);
// Scalar conversions between the numeric types, VT_BOOL, VT_DATE and
// VT_BSTR; DISP_E_OVERFLOW out of range, DISP_E_TYPEMISMATCH otherwise.
// Numbers in texts use ".". dest may be source.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, VARTYPE type);

// The types VariantChangeType handles.
bool IsScalarVariantType(VARTYPE type);

}  // namespace com
