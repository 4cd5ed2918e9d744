/*
 * Turns a variant into display text by its type code, and on request reads that text back as a
 * type code to get a data-type name.
 */
#include "HdaValues.h"

#include <cstdio>
#include <cstdlib>

#include "win/TextCodec.h"

namespace qrv::hdaimport {

namespace {

template <class... A>
std::string Print(const char* format, A... args) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

std::string FormatAttributeValue(const com::VARIANT& v, bool map) {
    using namespace com;
    std::string text;
    switch (v.vt) {
        case VT_I2: text = Print("%d ", int(v.iVal)); break;
        case VT_I4: text = Print("%ld ", long(v.lVal)); break;
        case VT_R4: text = Print("%5.2f ", double(v.fltVal)); break;
        case VT_R8: text = Print("%9.4f ", v.dblVal); break;
        // A null string pointer gives just the blank. The text bypasses Print, so the 64-byte
        // buffer does not limit it.
        case VT_BSTR: text = (v.bstrVal ? win::Utf16ToUtf8(v.bstrVal) : std::string()) + " "; break;
        case VT_BOOL: text = v.boolVal ? "TRUE" : "FALSE"; break;
        case VT_I1:
        case VT_UI1: text = Print("%d ", int(v.bVal)); break;
        case VT_UI2: text = Print("%d ", int(v.uiVal)); break;
        case VT_UI4:
        case VT_INT:
        case VT_UINT: text = Print("%ld ", long(v.lVal)); break;
        default: text = Print(" unknown type:%d ", int(v.vt)); break;
    }
    // With map, an attribute whose value is the number 5 prints as "5 " and returns "double"; TRUE
    // starts with no digit, reads as 0 and stays TRUE.
    return map ? DataTypeNameOfCode(text) : text;
}

std::string DataTypeNameOfCode(const std::string& text) {
    // atol stops at the trailing blank, so "11 " is read as 11 and gives bool.
    switch (std::atol(text.c_str())) {
        case 2: return "int16";
        case 3: return "int32";
        case 4: return "float";
        case 5: return "double";
        case 8: return "string";
        case 11: return "bool";
        case 18: return "uint16";
        case 19: return "uint32";
        case 20: return "int64";
        default: return text;
    }
}

}  // namespace qrv::hdaimport
