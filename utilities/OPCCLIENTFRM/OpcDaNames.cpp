/*
 * Three stateless lookups turn a tag's canonical type code and access-right bits into the words
 * and image number shown for it, each with a fallback, so an unlisted value still gives a result.
 */
#include "OpcDaNames.h"

#include "com/OpcDa.h"

namespace qrv::opcclient {

std::string TypeNameOfVarType(com::VARTYPE type) {
    using namespace com;
    switch (type) {
        case VT_I2: return "int16";
        case VT_I4: return "int32";
        case VT_R4: return "float";
        case VT_R8: return "double";
        case VT_DATE: return "datetime";
        case VT_BSTR: return "string";
        case VT_BOOL: return "bool";
        case VT_I1: return "sbyte";
        case VT_UI1: return "byte";
        case VT_UI2: return "uint16";
        case VT_UI4: return "uint32";
        case VT_I8: return "int64";
        case VT_UI8: return "uint64";
        case VT_INT: return "int32";
        case VT_UINT: return "uint32";
        default: return "float";
    }
}

std::string AccessText(com::DWORD rights) {
    const bool read = rights & com::OPC_READABLE, write = rights & com::OPC_WRITEABLE;
    if (read && write) return "ReadWrite";
    if (write) return "WriteOnly";
    return "ReadOnly";
}

int TagImageIndex(com::VARTYPE type) {
    // The ranges rely on the numeric order of the VARTYPE codes: VT_I2 to VT_R8 are 2 to 5 and
    // VT_I1 to VT_UINT are 16 to 23, which leaves out VT_DATE (7), VT_BSTR (8) and VT_BOOL (11).
    if ((type >= com::VT_I2 && type <= com::VT_R8) || (type >= com::VT_I1 && type <= com::VT_UINT)) return 4;
    return type == com::VT_BOOL ? 5 : 6;
}

}  // namespace qrv::opcclient
