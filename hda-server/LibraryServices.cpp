/*
 * Provides client memory and the conversions between codes, identifiers and readable text. The two
 * look-ups scan small constant tables and return the first match; an error code not found there
 * goes to the COM layer and finally to a generic text. The functions keep no state between calls.
 */
#include "LibraryServices.h"

#include <cstdio>
#include <cstring>

#include "com/Bstr.h"
#include "com/Guid.h"
#include "com/HResult.h"
#include "win/TextCodec.h"

namespace hda {

namespace {

// Code is unsigned because failure codes have the top bit set, which makes them negative as an
// HRESULT.
struct TErrorText {
    uint32_t Code;
    const char* Text;
};

constexpr TErrorText kErrorTexts[] = {
    {0xC0040001, "OPC_E_INVALIDHANDLE: An invalid handle was passed"},
    {0xC004000C, "OPC_E_DUPLICATENAME: A duplicate parameter was passed where one is not allowed"},
    {0xC0040004,
     "OPC_E_BADTYPE: The server cannot convert between the passed or requested data type and the canonical type"},
    {0xC0040005, "OPC_E_PUBLIC: The requested operation cannot be done on a public group"},
    {0xC0040006, "OPC_E_BADRIGHTS: The item's AccessRights do not allow the operation"},
    {0xC0040007, "OPC_E_UNKNOWNITEMID: The item definition does not exist within the servers address space"},
    {0xC0040008, "OPC_E_INVALIDITEMID: The item definition does not conform to the server's syntax"},
    {0xC0040009, "OPC_E_INVALIDFILTER: The filter string is not valid"},
    {0xC004000A, "OPC_E_UNKNOWNPATH: The item's access path is not known to the server"},
    {0xC004000B, "OPC_E_RANGE: The value passed to WRITE was out of range"},
    {0x0004000D,
     "OPC_S_UNSUPPORTEDRATE: The server does not support the requested rate, but will use the closest available"},
    {0x0004000E, "OPC_S_CLAMP: A value passed to WRITE was accepted, but was clamped"},
    {0x0004000F, "OPC_S_INUSE: The operation cannot be completed because the object still has references that exist"},
    {0xC0040010, "OPC_E_INVALIDCONFIGFILE: The server's configuration file is an invalid format"},
    {0xC0040011, "OPC_E_NOTFOUND: The server could not locate the requested object"},
    {0xC0040203, "OPC_E_INVALID_PID: The server does not recognise the passed property ID."},
};

// Text begins with a space, so a trace can append it directly to what it has already written.
struct TInterfaceName {
    com::IID Iid;
    const char* Text;
};

// COM's own identifiers share everything but the first field,
// {xxxxxxxx-0000-0000-C000-000000000046}, so that field is enough to build one.
constexpr com::IID StandardIid(uint32_t data1) {
    return com::IID{data1, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}
// The RPC buffer interfaces form a second family that likewise differs only in the first field.
constexpr com::IID RpcBufferIid(uint32_t data1) {
    return com::IID{data1, 0x593B, 0x101A, {0xB5, 0x69, 0x08, 0x00, 0x2B, 0x2D, 0xBF, 0x7A}};
}

// In the order traces test them.
constexpr TInterfaceName kInterfaceNames[] = {
    {StandardIid(0x00000001), " IID_IClassFactory"},
    {StandardIid(0x00000002), " IID_IMalloc"},
    {StandardIid(0x00000003), " IID_IMarshal"},
    {StandardIid(0x00000004), " IID_IRpcChannel"},
    {StandardIid(0x0000000F), " IID_IMoniker"},
    {StandardIid(0x00000005), " IID_IRpcStub"},
    {StandardIid(0x00000006), " IID_IStubManager"},
    {StandardIid(0x00000007), " IID_IRpcProxy"},
    {StandardIid(0x00000008), " IID_IProxyManager"},
    {StandardIid(0x00000011), " IID_IInternalMoniker"},
    {StandardIid(0x00000016), " IID_IMessageFilter"},
    {StandardIid(0x00000018), " IID_IStdMarshalInfo"},
    {RpcBufferIid(0xD5F56A34), " IID_IRpcProxyBuffer"},
    {RpcBufferIid(0xD5F56AFC), " IID_IRpcStubBuffer"},
    {RpcBufferIid(0xD5F56B60), " IID_IRpcChannelBuffer"},
    {StandardIid(0x00000019), " IID_IExternalConnection"},
    {StandardIid(0x00000017), " CLSID_StdMarshal"},
};

}  // namespace

// The zero fill means an array of pointers starts as nulls, so a caller that gives up halfway can
// free every entry: CoTaskMemFree ignores null. A failed allocation is passed on as null and must
// be tested by the caller.
void* TaskAlloc(size_t size) {
    void* block = com::CoTaskMemAlloc(size);
    if (block) std::memset(block, 0, size);
    return block;
}

com::LPWSTR ToWideString(std::string_view text) { return com::TaskAllocText(win::Utf8ToUtf16(text)); }

// The null test keeps a missing client text from reaching the converter.
std::string ToNarrowString(com::LPCWSTR text) { return text ? win::Utf16ToUtf8(text) : std::string(); }

std::string FormatGuid(const com::GUID& guid) { return com::GuidToLowerText(guid); }

std::string FormatErrorString(com::HRESULT code) {
    // The cast brings the signed code back to the table's form: -1073479673 becomes 0xC0040007 and
    // finds OPC_E_UNKNOWNITEMID. This table is asked first, so its wording wins over the COM
    // layer's.
    for (const auto& entry : kErrorTexts)
        if (entry.Code == uint32_t(code)) return entry.Text;
    std::string text = com::HResultText(code);
    // An empty text from the COM layer means it has none for this code, and the code itself is
    // printed instead.
    if (!text.empty()) return text;
    // The longest result has 39 characters, with eight hex digits and an eleven-character negative
    // number, so 64 bytes hold it with room to spare.
    char unknown[64];
    std::snprintf(unknown, sizeof unknown, "<unknown error: 0x%08X %d>", unsigned(code), int(code));
    return unknown;
}

std::string DescribeInterfaceId(const com::IID& iid) {
    // The identifiers in the table are distinct, so its order affects only how soon a match is
    // found, not which one.
    for (const auto& entry : kInterfaceNames)
        if (entry.Iid == iid) return entry.Text;
    return "";
}

}  // namespace hda
