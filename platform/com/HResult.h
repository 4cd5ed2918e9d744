#pragma once
// HRESULT codes of the COM calls, of OPC DA and of OPC HDA, with their names
// and texts.
#include <string>

#include "com/Types.h"

namespace com {

constexpr HRESULT MakeHResult(uint32_t value) { return HRESULT(value); }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
constexpr HRESULT E_ABORT = MakeHResult(0x80004004);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResult(0x800401F0);
constexpr HRESULT CO_E_OBJNOTREG = MakeHResult(0x800401FB);
constexpr HRESULT RPC_E_CHANGED_MODE = MakeHResult(0x80010106);
constexpr HRESULT RPC_E_DISCONNECTED = MakeHResult(0x80010108);
constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = MakeHResult(0x80080005);
constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResult(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHResult(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResult(0x80040202);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);

constexpr HRESULT OPC_E_INVALIDHANDLE = MakeHResult(0xC0040001);
constexpr HRESULT OPC_E_BADTYPE = MakeHResult(0xC0040004);
constexpr HRESULT OPC_E_PUBLIC = MakeHResult(0xC0040005);
constexpr HRESULT OPC_E_BADRIGHTS = MakeHResult(0xC0040006);
constexpr HRESULT OPC_E_UNKNOWNITEMID = MakeHResult(0xC0040007);
constexpr HRESULT OPC_E_INVALIDITEMID = MakeHResult(0xC0040008);
constexpr HRESULT OPC_E_INVALIDFILTER = MakeHResult(0xC0040009);
constexpr HRESULT OPC_E_UNKNOWNPATH = MakeHResult(0xC004000A);
constexpr HRESULT OPC_E_RANGE = MakeHResult(0xC004000B);
constexpr HRESULT OPC_E_DUPLICATENAME = MakeHResult(0xC004000C);
constexpr HRESULT OPC_S_UNSUPPORTEDRATE = MakeHResult(0x0004000D);
constexpr HRESULT OPC_S_CLAMP = MakeHResult(0x0004000E);
constexpr HRESULT OPC_S_INUSE = MakeHResult(0x0004000F);
constexpr HRESULT OPC_E_INVALIDCONFIGFILE = MakeHResult(0xC0040010);
constexpr HRESULT OPC_E_NOTFOUND = MakeHResult(0xC0040011);
constexpr HRESULT OPC_E_INVALID_PID = MakeHResult(0xC0040203);

constexpr HRESULT OPC_E_MAXEXCEEDED = MakeHResult(0xC0041001);
constexpr HRESULT OPC_S_NODATA = MakeHResult(0x40041002);
constexpr HRESULT OPC_S_MOREDATA = MakeHResult(0x40041003);
constexpr HRESULT OPC_E_INVALIDAGGREGATE = MakeHResult(0xC0041004);
constexpr HRESULT OPC_S_CURRENTVALUE = MakeHResult(0x40041005);
constexpr HRESULT OPC_S_EXTRADATA = MakeHResult(0x40041006);
constexpr HRESULT OPC_W_NOFILTER = MakeHResult(0x80041007);
constexpr HRESULT OPC_E_UNKNOWNATTRID = MakeHResult(0xC0041008);
constexpr HRESULT OPC_E_NOT_AVAIL = MakeHResult(0xC0041009);
constexpr HRESULT OPC_E_INVALIDDATATYPE = MakeHResult(0xC004100A);
constexpr HRESULT OPC_E_DATAEXISTS = MakeHResult(0xC004100B);
constexpr HRESULT OPC_E_INVALIDATTRID = MakeHResult(0xC004100C);
constexpr HRESULT OPC_E_NODATAEXISTS = MakeHResult(0xC004100D);
constexpr HRESULT OPC_S_INSERTED = MakeHResult(0x4004100E);
constexpr HRESULT OPC_S_REPLACED = MakeHResult(0x4004100F);

// The constant's name ("E_FAIL"), or "0x%08X" for a code not in the table.
std::string HResultName(HRESULT hr);
// A sentence that says what the code means; empty for a code not in the
// table.
std::string HResultText(HRESULT hr);

}  // namespace com
