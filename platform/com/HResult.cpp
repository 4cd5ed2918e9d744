#include "com/HResult.h"

#include <cstdio>

namespace com {

namespace {

struct TCodeEntry {
    HRESULT Code;
    const char* Name;
    const char* Text;
};

constexpr TCodeEntry kCodes[] = {
    {S_OK, "S_OK", "The operation completed successfully."},
    {S_FALSE, "S_FALSE", "The operation completed with a partial result."},
    {E_NOTIMPL, "E_NOTIMPL", "Not implemented."},
    {E_NOINTERFACE, "E_NOINTERFACE", "No such interface supported."},
    {E_POINTER, "E_POINTER", "Invalid pointer."},
    {E_ABORT, "E_ABORT", "Operation aborted."},
    {E_FAIL, "E_FAIL", "Unspecified error."},
    {E_UNEXPECTED, "E_UNEXPECTED", "Catastrophic failure."},
    {E_ACCESSDENIED, "E_ACCESSDENIED", "Access is denied."},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Not enough memory resources are available."},
    {E_INVALIDARG, "E_INVALIDARG", "One or more arguments are invalid."},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION", "Class does not support aggregation."},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE",
     "The class factory cannot supply the requested class."},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "Class not registered."},
    {CO_E_NOTINITIALIZED, "CO_E_NOTINITIALIZED", "COM has not been initialized on this thread."},
    {CO_E_OBJNOTREG, "CO_E_OBJNOTREG", "Object is not registered."},
    {RPC_E_CHANGED_MODE, "RPC_E_CHANGED_MODE", "Cannot change the thread mode after it is set."},
    {RPC_E_DISCONNECTED, "RPC_E_DISCONNECTED", "The object invoked has disconnected from its clients."},
    {CO_E_SERVER_EXEC_FAILURE, "CO_E_SERVER_EXEC_FAILURE", "Server execution failed."},
    {CONNECT_E_NOCONNECTION, "CONNECT_E_NOCONNECTION", "No such connection."},
    {CONNECT_E_ADVISELIMIT, "CONNECT_E_ADVISELIMIT", "The connection point takes no more sinks."},
    {CONNECT_E_CANNOTCONNECT, "CONNECT_E_CANNOTCONNECT", "The sink does not support the interface."},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "Type mismatch."},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW", "Out of present range."},
    {OPC_E_INVALIDHANDLE, "OPC_E_INVALIDHANDLE", "The value of the handle is invalid."},
    {OPC_E_BADTYPE, "OPC_E_BADTYPE",
     "The server cannot convert the data between the requested data type and the canonical data type."},
    {OPC_E_PUBLIC, "OPC_E_PUBLIC", "The requested operation cannot be done on a public group."},
    {OPC_E_BADRIGHTS, "OPC_E_BADRIGHTS", "The item's access rights do not allow the operation."},
    {OPC_E_UNKNOWNITEMID, "OPC_E_UNKNOWNITEMID", "The item is not in the server address space."},
    {OPC_E_INVALIDITEMID, "OPC_E_INVALIDITEMID", "The item definition does not conform to the server's syntax."},
    {OPC_E_INVALIDFILTER, "OPC_E_INVALIDFILTER", "The filter string is not valid."},
    {OPC_E_UNKNOWNPATH, "OPC_E_UNKNOWNPATH", "The item's access path is not known to the server."},
    {OPC_E_RANGE, "OPC_E_RANGE", "The value was out of range."},
    {OPC_E_DUPLICATENAME, "OPC_E_DUPLICATENAME", "Duplicate name not allowed."},
    {OPC_S_UNSUPPORTEDRATE, "OPC_S_UNSUPPORTEDRATE",
     "The server does not support the requested data rate but will use the closest available rate."},
    {OPC_S_CLAMP, "OPC_S_CLAMP", "A value passed to write was accepted but the output was clamped."},
    {OPC_S_INUSE, "OPC_S_INUSE", "The operation cannot be performed because the object is being referenced."},
    {OPC_E_INVALIDCONFIGFILE, "OPC_E_INVALIDCONFIGFILE", "The server's configuration file is an invalid format."},
    {OPC_E_NOTFOUND, "OPC_E_NOTFOUND", "The requested object was not found."},
    {OPC_E_INVALID_PID, "OPC_E_INVALID_PID", "The specified property ID is not valid for the item."},
    {OPC_E_MAXEXCEEDED, "OPC_E_MAXEXCEEDED", "The number of values asked for exceeds the server's limit."},
    {OPC_S_NODATA, "OPC_S_NODATA", "There is no data within the given times."},
    {OPC_S_MOREDATA, "OPC_S_MOREDATA", "More data meets the request than was returned."},
    {OPC_E_INVALIDAGGREGATE, "OPC_E_INVALIDAGGREGATE", "The aggregate asked for is not valid."},
    {OPC_S_CURRENTVALUE, "OPC_S_CURRENTVALUE", "Only the current value of the attribute is returned."},
    {OPC_S_EXTRADATA, "OPC_S_EXTRADATA", "Additional data meeting the request was found."},
    {OPC_W_NOFILTER, "OPC_W_NOFILTER", "The server does not support this filter."},
    {OPC_E_UNKNOWNATTRID, "OPC_E_UNKNOWNATTRID", "The server does not support this attribute."},
    {OPC_E_NOT_AVAIL, "OPC_E_NOT_AVAIL", "The aggregate is not available for this item."},
    {OPC_E_INVALIDDATATYPE, "OPC_E_INVALIDDATATYPE", "The value given for the attribute has the wrong data type."},
    {OPC_E_DATAEXISTS, "OPC_E_DATAEXISTS", "Nothing was inserted: data exists at that time."},
    {OPC_E_INVALIDATTRID, "OPC_E_INVALIDATTRID", "The attribute identifier is not valid."},
    {OPC_E_NODATAEXISTS, "OPC_E_NODATAEXISTS", "The server has no value at that time for the item."},
    {OPC_S_INSERTED, "OPC_S_INSERTED", "The value was inserted."},
    {OPC_S_REPLACED, "OPC_S_REPLACED", "The value was replaced."},
};

const TCodeEntry* Find(HRESULT hr) {
    for (const auto& entry : kCodes)
        if (entry.Code == hr) return &entry;
    return nullptr;
}

}  // namespace

std::string HResultName(HRESULT hr) {
    if (const auto* entry = Find(hr)) return entry->Name;
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
    return text;
}

std::string HResultText(HRESULT hr) {
    const auto* entry = Find(hr);
    return entry ? entry->Text : "";
}

}  // namespace com
