#pragma once
// KavroHDAsvr: the OPC HDA 1.20 server inside its host program. The
// library keeps no history: the host starts it once, defines the items,
// attributes and aggregates it serves, and answers every request through
// the callbacks it registers.
//
// Calling order: InitWtHDAsvr once, on a thread that lives while the
// server serves; then, in any order, the definitions, EnableHDASecurity,
// the callbacks and SetServerStatus(1). To stop serving: SetServerStatus(2),
// the callbacks set to null, DeleteHDAItem for each item, then
// RemoveAllHDAServers. The registration exports need no start.
//
// Threads: the exports may be called from any thread. Callbacks run on the
// clients' calling threads and on the library's worker threads, several at
// once; the library holds none of its locks while one runs, so a callback
// may call the exports. Texts are UTF-8 unless a name ends in W (UTF-16).
// Results of 1 mean done, 0 not done, unless an export says otherwise.
#include "com/OpcHda.h"

// The library exports these declarations only.
#pragma GCC visibility push(default)

// An item's handle: what DefineHDAItem returns, what clients get as their
// server handle and what every host function receives as its item. Never
// 0 and never 0xFFFFFFFF.
using HDAItemHandle = com::DWORD;
constexpr HDAItemHandle kInvalidHDAItem = 0xFFFFFFFF;

// Quality words the library itself gives a value: the host's read of the
// value failed, or a bounding value the host did not find.
constexpr com::DWORD kHDAQualityReadFailed = 32;
constexpr com::DWORD kHDAQualityNoBound = 16;

extern "C" {

// Host functions. A time given as two words is its FILETIME, low word
// first. Each function stores its answer in its last argument, which the
// library presets to the answer it gives without a function: a function
// that does not store leaves that default.
//
// The number of stamps from start to end (either may be null); with a
// stamp array, the stamps themselves, at most maxCount of them. A forward
// read (start before end) gives ascending stamps, a backward one
// descending. Default 0.
typedef void (*HDAGetTimeStampCallback)(HDAItemHandle item, com::FILETIME* start, com::FILETIME* end,
                                        int maxCount, com::FILETIME* stamps, int* count);
// The latest stamp before, or the earliest after, the time. Default
// OPC_S_NODATA.
typedef void (*HDAGetTimeStampNearCallback)(HDAItemHandle item, com::DWORD timeLow, com::DWORD timeHigh,
                                            com::FILETIME* found, com::HRESULT* result);
// The value and quality at the time. Default OPC_S_NODATA.
typedef void (*HDAReadAtCallback)(HDAItemHandle item, com::DWORD timeLow, com::DWORD timeHigh, com::VARIANT* value,
                                  com::DWORD* quality, com::HRESULT* result);
// An attribute's current value and its stamp. Default E_FAIL.
typedef void (*HDAReadCurrentAttributeCallback)(HDAItemHandle item, com::DWORD attribute, com::FILETIME* stamp,
                                                com::VARIANT* value, com::HRESULT* result);
// An attribute's value at the time. Default E_FAIL.
typedef void (*HDAReadAttributeAtCallback)(HDAItemHandle item, com::DWORD attribute, com::DWORD timeLow,
                                           com::DWORD timeHigh, com::VARIANT* value, com::HRESULT* result);
// Called once before the intervals of a processed read. Default S_OK.
typedef void (*HDAPrepareAggregatesCallback)(HDAItemHandle item, com::DWORD aggregate, com::DWORD startLow,
                                             com::DWORD startHigh, com::DWORD endLow, com::DWORD endHigh,
                                             com::DWORD intervalLow, com::DWORD intervalHigh, com::HRESULT* result);
// The aggregate over one interval; the host may move the interval's start,
// which becomes the value's stamp. OPC_E_NOT_AVAIL: the host has no such
// aggregate for the item. Default E_FAIL.
typedef void (*HDAReadProcessedCallback)(HDAItemHandle item, com::DWORD aggregate, com::FILETIME* intervalStart,
                                         com::FILETIME* intervalEnd, com::VARIANT* value, com::DWORD* quality,
                                         com::HRESULT* result);
// The update kinds the host supports. Default none and S_OK.
typedef void (*HDAQueryUpdateCapabilitiesCallback)(com::OPCHDA_UPDATECAPABILITIES* capabilities,
                                                   com::HRESULT* result);
// Insert, replace or insert-or-replace one value on behalf of the account
// `user` ("Unknown" while security is off). Default E_FAIL.
typedef void (*HDAUpdateCallback)(const char* user, HDAItemHandle item, com::DWORD timeLow, com::DWORD timeHigh,
                                  com::VARIANT* value, com::DWORD quality, com::HRESULT* result);
// Delete the values between the client's times, as the client gave them
// (a relative time is not resolved). Default E_FAIL.
typedef void (*HDADeleteRawCallback)(const char* user, HDAItemHandle item, com::OPCHDA_TIME* start,
                                     com::OPCHDA_TIME* end, com::HRESULT* result);
// Delete the value at the time. Default E_FAIL.
typedef void (*HDADeleteAtCallback)(const char* user, HDAItemHandle item, com::DWORD timeLow, com::DWORD timeHigh,
                                    com::HRESULT* result);

// A client released its server object; the number of server objects left.
typedef void (*HDADisconnectNotification)(com::DWORD remaining);
// A trace text of the COM side (at most 999 characters).
typedef void (*HDAEventMessageFunction)(const char* text);

// Start. 1 when started; 0 when already started. Rates below 10 ms become
// 10 ms (the period of the tick that drives the asynchronous side).
int InitWtHDAsvr(com::CLSID classId, com::DWORD tickRateMs);
int InitWtHDAsvr1(const com::CLSID* classId, com::DWORD tickRateMs);

// Registration in the classes root; 1 when every key and the component
// category were written (or found and removed), else 0.
int HDAUpdateRegistry(com::CLSID classId, const char* progId, const char* description, const char* serverPath);
int HDAUpdateRegistry1(const com::CLSID* classId, const char* progId, const char* description,
                       const char* serverPath);
int UnregisterHDAServer(com::CLSID classId, const char* progId);
int UnregisterHDAServer1(const com::CLSID* classId, const char* progId);

// Status reported to clients: 1 up, 2 down, 3 indeterminate. Always 1.
int SetServerStatus(com::DWORD status);
void SetHDAVendorInfo(const char* vendor);
// Connected clients (server objects).
int NumbrHDAClientConnections();
// Asks every client to disconnect; the number asked.
int RequestHDADisconnect();
// Forgets every client (each is asked to disconnect), item, attribute,
// aggregate and user group. Clients holding their server objects keep
// them until they release them, unannounced.
int RemoveAllHDAServers();
// Null switches a notification off.
int EnableHDADisconnectNotification(HDADisconnectNotification notification);
int EnableHDAEventMsgs(HDAEventMessageFunction function);

// FILETIME <-> automation date (days since 1899-12-30). 1, or 0 for a null
// argument; a time that does not convert leaves the output unchanged.
int HDAConvertFileTimeToVBDate(const com::FILETIME* fileTime, double* date);
int HDAConvertVBDateToFileTime(const double* date, com::FILETIME* fileTime);

// Items. Names are split into branches at the qualifier ("." at start).
// The new item's handle, or kInvalidHDAItem when the name is taken (also
// by a branch) or memory runs out. Rights values: read 1 and write 2
// unless given; with security on, the high 16 bits of a rights value are
// the access a client's group must grant.
HDAItemHandle DefineHDAItem(const char* name);
HDAItemHandle DefineHDAItemW(const char16_t* name);
HDAItemHandle DefineSecureHDAItem(const char* name, com::DWORD readRights, com::DWORD writeRights);
// 1 when the item was found and removed (with branches it left empty).
int DeleteHDAItem(const char* name);
// Attributes and aggregates; a repeated identifier adds a record that
// look-ups never reach (the first one wins). 0 when memory runs out.
int DefineHDAAttribute(com::DWORD id, const char* name, const char* description, com::VARTYPE dataType,
                       com::DWORD hasHistory);
int DefineHDAAggregate(com::DWORD id, const char* name, const char* description);
// Makes the group `group` hold the one account with the access mask (a
// mask with empty low 16 bits is taken from its high 16 bits); an earlier
// group of that name holding that account goes. 0, or 14 when memory runs
// out.
com::DWORD DefineHDAUser(const char* group, const char* account, com::DWORD access);
// Security on: clients get only the rights their groups grant, and none
// below the minimum authentication level.
int EnableHDASecurity(com::DWORD enable, com::DWORD minimumAuthenticationLevel);
// The qualifier in force; 0 keeps it.
char SetWtHDAsvrQualifier(char qualifier);

// Host functions; each returns 1. A function (not null) makes the library
// use its own CDaDEZCallback, which calls them.
int EnableGetTimeStampCallback(HDAGetTimeStampCallback function);
int EnableGetPreviousTimeStampCallback(HDAGetTimeStampNearCallback function);
int EnableGetNextTimeStampCallback(HDAGetTimeStampNearCallback function);
int EnableReadAtCallback(HDAReadAtCallback function);
int EnableReadCurrentAttributeCallback(HDAReadCurrentAttributeCallback function);
int EnableReadAttributeAtCallback(HDAReadAttributeAtCallback function);
int EnablePrepareAggregatesCallback(HDAPrepareAggregatesCallback function);
int EnableReadProcessedCallback(HDAReadProcessedCallback function);
int EnableQueryUpdateCapabilitiesCallback(HDAQueryUpdateCapabilitiesCallback function);
int EnableInsertCallback(HDAUpdateCallback function);
int EnableReplaceCallback(HDAUpdateCallback function);
int EnableInsertReplaceCallback(HDAUpdateCallback function);
int EnableDeleteRawCallback(HDADeleteRawCallback function);
int EnableDeleteAtCallback(HDADeleteAtCallback function);

class CDaDEZCallback;
// Answers every request through the host's own object (null: nothing
// answers). The object stays the host's and must outlive its use.
int SetHDAServerCallback(CDaDEZCallback* callback);

}  // extern "C"

// The operations every request becomes. A host may derive its own class
// and register an object of it; what it does not override calls the host
// functions registered above, or gives their default. `context` belongs
// to one item of one request: 0 at its start, GetTimeStamps and
// PrepareAggregates may set it, the later calls of that item receive it.
// Called on several threads at once.
class CDaDEZCallback {
public:
    CDaDEZCallback() = default;
    CDaDEZCallback(const CDaDEZCallback&) = default;
    CDaDEZCallback& operator=(const CDaDEZCallback&) = default;
    virtual ~CDaDEZCallback();

    // The number of stamps (of those written when `stamps` is given).
    virtual int GetTimeStamps(HDAItemHandle item, com::FILETIME* start, com::FILETIME* end, int maxCount,
                              com::FILETIME* stamps, com::DWORD* context);
    virtual com::HRESULT GetPreviousTimeStamp(HDAItemHandle item, com::FILETIME time, com::FILETIME* found,
                                              com::DWORD context);
    virtual com::HRESULT GetNextTimeStamp(HDAItemHandle item, com::FILETIME time, com::FILETIME* found,
                                          com::DWORD context);
    virtual com::HRESULT ReadAt(HDAItemHandle item, com::FILETIME time, com::VARIANT* value, com::DWORD* quality,
                                com::DWORD context);
    virtual com::HRESULT ReadCurrentAttribute(HDAItemHandle item, com::DWORD attribute, com::FILETIME* stamp,
                                              com::VARIANT* value);
    virtual com::HRESULT ReadAttributeAt(HDAItemHandle item, com::DWORD attribute, com::FILETIME time,
                                         com::VARIANT* value, com::DWORD context);
    virtual com::HRESULT PrepareAggregates(HDAItemHandle item, com::DWORD aggregate, com::FILETIME start,
                                           com::FILETIME end, com::FILETIME interval, com::DWORD* context);
    virtual com::HRESULT ReadProcessed(HDAItemHandle item, com::DWORD aggregate, com::FILETIME* intervalStart,
                                       com::FILETIME* intervalEnd, com::VARIANT* value, com::DWORD* quality,
                                       com::DWORD context);
    virtual com::HRESULT QueryUpdateCapabilities(com::OPCHDA_UPDATECAPABILITIES* capabilities);
    virtual com::HRESULT Insert(const char* user, HDAItemHandle item, com::FILETIME time, com::VARIANT* value,
                                com::DWORD quality);
    virtual com::HRESULT Replace(const char* user, HDAItemHandle item, com::FILETIME time, com::VARIANT* value,
                                 com::DWORD quality);
    virtual com::HRESULT InsertReplace(const char* user, HDAItemHandle item, com::FILETIME time,
                                       com::VARIANT* value, com::DWORD quality);
    virtual com::HRESULT DeleteRaw(const char* user, HDAItemHandle item, com::OPCHDA_TIME* start,
                                   com::OPCHDA_TIME* end);
    virtual com::HRESULT DeleteAtTime(const char* user, HDAItemHandle item, com::FILETIME time);
};

#pragma GCC visibility pop
