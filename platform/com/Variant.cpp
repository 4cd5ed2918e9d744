/*
 * Converts VARIANT values between scalar types and manages the string or interface reference that
 * a VARIANT owns. A conversion runs in two steps: the source is read or parsed into a TNumber,
 * then that number is range-checked and stored as the target type. The public functions build the
 * new value in a local VARIANT and clear the destination only after that succeeds, so a failed
 * copy or conversion leaves the destination as it was.
 */
#include "com/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "com/Bstr.h"
#include "com/HResult.h"
#include "com/Unknown.h"

namespace com {

namespace {

// A scalar as a signed, unsigned or floating number.
struct TNumber {
    // Selects which one of S, U and F holds the value; the other two are to be ignored.
    enum Kind { Signed, Unsigned, Floating } Kind = Signed;
    int64_t S = 0;
    uint64_t U = 0;
    double F = 0;
};

bool ReadNumber(const VARIANT& v, TNumber& n) {
    switch (v.vt) {
        case VT_I1: n = {TNumber::Signed, v.cVal}; return true;
        case VT_I2: n = {TNumber::Signed, v.iVal}; return true;
        case VT_I4: case VT_INT: n = {TNumber::Signed, v.lVal}; return true;
        case VT_I8: n = {TNumber::Signed, v.llVal}; return true;
        // Any nonzero boolVal becomes -1, so true converts to the number -1 and to the text "-1".
        case VT_BOOL: n = {TNumber::Signed, v.boolVal ? -1 : 0}; return true;
        case VT_UI1: n = {TNumber::Unsigned, 0, v.bVal}; return true;
        case VT_UI2: n = {TNumber::Unsigned, 0, v.uiVal}; return true;
        case VT_UI4: case VT_UINT: n = {TNumber::Unsigned, 0, v.ulVal}; return true;
        case VT_UI8: n = {TNumber::Unsigned, 0, v.ullVal}; return true;
        case VT_R4: n = {TNumber::Floating, 0, 0, v.fltVal}; return true;
        case VT_R8: case VT_DATE: n = {TNumber::Floating, 0, 0, v.dblVal}; return true;
        default: return false;
    }
}

// Tries int64, then uint64, then double, each having to consume the whole text, so large integers
// keep full precision. "9223372036854775808" overflows the first and becomes Unsigned; "1.5" stops
// at the point twice and becomes Floating. Empty text, leading spaces and a leading plus sign are
// refused.
bool ParseNumber(const std::string& text, TNumber& n) {
    const char* end = text.data() + text.size();
    int64_t s;
    if (auto r = std::from_chars(text.data(), end, s); r.ec == std::errc() && r.ptr == end) {
        n = {TNumber::Signed, s};
        return true;
    }
    uint64_t u;
    if (auto r = std::from_chars(text.data(), end, u); r.ec == std::errc() && r.ptr == end) {
        n = {TNumber::Unsigned, 0, u};
        return true;
    }
    double f;
    if (auto r = std::from_chars(text.data(), end, f); r.ec == std::errc() && r.ptr == end) {
        n = {TNumber::Floating, 0, 0, f};
        return true;
    }
    if (text == "true" || text == "True") return n = {TNumber::Signed, -1}, true;
    if (text == "false" || text == "False") return n = {TNumber::Signed, 0}, true;
    return false;
}

// A character outside ASCII becomes '?', which no number contains, so ParseNumber then refuses the
// text.
std::string Utf16ToAscii(const char16_t* text, uint32_t length) {
    std::string result;
    for (uint32_t i = 0; i < length; ++i)
        result += text[i] < 0x80 ? char(text[i]) : '?';
    return result;
}

std::string NumberText(const TNumber& n) {
    char text[40];
    if (n.Kind == TNumber::Signed) std::snprintf(text, sizeof text, "%lld", (long long)n.S);
    if (n.Kind == TNumber::Unsigned) std::snprintf(text, sizeof text, "%llu", (unsigned long long)n.U);
    // 17 significant digits let a double survive the trip through text, at the cost of 0.1
    // printing as 0.10000000000000001.
    if (n.Kind == TNumber::Floating) std::snprintf(text, sizeof text, "%.17g", n.F);
    return text;
}

template <class T>
HRESULT Fit(const TNumber& n, T& out) {
    using L = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<T>) {
        double d = n.Kind == TNumber::Signed ? double(n.S) : n.Kind == TNumber::Unsigned ? double(n.U) : n.F;
        // Only finite values can overflow here; infinities and NaN pass through to the floating
        // target.
        if (std::isfinite(d) && std::fabs(d) > double(L::max())) return DISP_E_OVERFLOW;
        out = T(d);
        return S_OK;
    } else {
        if (n.Kind == TNumber::Floating) {
            // Rounds in the current mode, by default to even on ties: 2.5 gives 2 and 3.5 gives 4.
            // The negated test below also turns NaN into an overflow, as its comparisons are
            // false.
            double r = std::nearbyint(n.F);
            // max() + 1 is a power of two, exact as a double.
            if (!(r >= double(L::lowest()) && r < double(L::max()) + 1.0)) return DISP_E_OVERFLOW;
            out = T(r);
            return S_OK;
        }
        if (n.Kind == TNumber::Signed) {
            // Negative values are settled first, so the next line can compare as uint64_t without
            // a sign wrapping round.
            if (n.S < 0 && (!L::is_signed || n.S < int64_t(L::lowest()))) return DISP_E_OVERFLOW;
            if (n.S > 0 && uint64_t(n.S) > uint64_t(L::max())) return DISP_E_OVERFLOW;
            out = T(n.S);
            return S_OK;
        }
        if (n.U > uint64_t(L::max())) return DISP_E_OVERFLOW;
        out = T(n.U);
        return S_OK;
    }
}

// Sets the type before the value is known to fit, so after a failure `out` must be discarded, not
// cleared.
HRESULT StoreNumber(const TNumber& n, VARTYPE type, VARIANT& out) {
    out.vt = type;
    switch (type) {
        case VT_I1: return Fit(n, out.cVal);
        case VT_UI1: return Fit(n, out.bVal);
        case VT_I2: return Fit(n, out.iVal);
        case VT_UI2: return Fit(n, out.uiVal);
        case VT_I4: case VT_INT: return Fit(n, out.lVal);
        case VT_UI4: case VT_UINT: return Fit(n, out.ulVal);
        case VT_I8: return Fit(n, out.llVal);
        case VT_UI8: return Fit(n, out.ullVal);
        case VT_R4: return Fit(n, out.fltVal);
        case VT_R8: case VT_DATE: return Fit(n, out.dblVal);
        case VT_BOOL: {
            // No rounding here: 0.4 becomes true, though it converts to the integer 0.
            bool nonZero = n.Kind == TNumber::Signed ? n.S != 0 : n.Kind == TNumber::Unsigned ? n.U != 0 : n.F != 0;
            out.boolVal = nonZero ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        case VT_BSTR: {
            std::string text = NumberText(n);
            out.bstrVal = SysAllocString(std::u16string(text.begin(), text.end()));
            return out.bstrVal ? S_OK : E_OUTOFMEMORY;
        }
        default: return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace

// Accepts the same types that StoreNumber can produce.
bool IsScalarVariantType(VARTYPE type) {
    switch (type) {
        case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
        case VT_INT: case VT_UINT: case VT_I8: case VT_UI8: case VT_R4: case VT_R8:
        case VT_DATE: case VT_BOOL: case VT_BSTR:
            return true;
        default:
            return false;
    }
}

// Overwrites without releasing, so a VARIANT that owns something must go through VariantClear
// instead.
void VariantInit(VARIANT* v) {
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->ullVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
    if (v->vt == VT_UNKNOWN && v->punkVal) v->punkVal->Release();
    // Back to VT_EMPTY, so a second clear releases nothing.
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
    if (!dest || !source) return E_INVALIDARG;
    if (dest == source) return S_OK;
    VARIANT copy = *source;
    if (copy.vt == VT_BSTR && source->bstrVal) {
        // Copies by length, which keeps embedded null characters.
        copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
    }
    // The new reference is taken before `dest` is cleared, since `dest` may hold the last other
    // reference to the same object.
    if (copy.vt == VT_UNKNOWN && copy.punkVal) copy.punkVal->AddRef();
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

// `dest` may be `source`, as the source is fully read before the clear. Text "300" to VT_UI1
// parses as Signed 300, exceeds 255 and returns DISP_E_OVERFLOW.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, VARTYPE type) {
    if (!dest || !source) return E_INVALIDARG;
    if (source->vt == type) return VariantCopy(dest, source);
    TNumber n;
    if (source->vt == VT_BSTR) {
        if (!ParseNumber(Utf16ToAscii(source->bstrVal, SysStringLen(source->bstrVal)), n))
            return DISP_E_TYPEMISMATCH;
    } else if (!ReadNumber(*source, n)) {
        return DISP_E_TYPEMISMATCH;
    }
    VARIANT result;
    HRESULT hr = StoreNumber(n, type, result);
    if (FAILED(hr)) return hr;
    VariantClear(dest);
    *dest = result;
    return S_OK;
}

}  // namespace com
