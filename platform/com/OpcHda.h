/*
 * Adds historical data to the DA declarations: time ranges go in, and structures of parallel
 * arrays come out. A client turns item names into server handles with IOPCHDA_Server, passes these
 * to the read and update interfaces, and gives them back with ReleaseItemHandles. Synchronous
 * calls return their results directly; asynchronous ones return a cancel id and deliver through
 * the client's IOPCHDA_DataCallback, matched by transaction id. As in DA, the order of methods and
 * fields is the binary contract.
 */
#pragma once
// The OPC Historical Data Access 1.20 custom interfaces that a history
// server serves or calls, their structures and constants, in the published
// order of their methods. IOPCCommon and IOPCShutdown are OPC Common and
// live with the OPC DA declarations.
#include "com/OpcDa.h"

namespace com {

enum OPCHDA_SERVERSTATUS : DWORD { OPCHDA_UP = 1, OPCHDA_DOWN = 2, OPCHDA_INDETERMINATE = 3 };
enum OPCHDA_BROWSEDIRECTION : DWORD { OPCHDA_BROWSE_UP = 1, OPCHDA_BROWSE_DOWN = 2, OPCHDA_BROWSE_DIRECT = 3 };
enum OPCHDA_BROWSETYPE : DWORD { OPCHDA_BRANCH = 1, OPCHDA_LEAF = 2, OPCHDA_FLAT = 3, OPCHDA_ITEMS = 4 };
enum OPCHDA_OPERATORCODES : DWORD {
    OPCHDA_EQUAL = 1,
    OPCHDA_LESS = 2,
    OPCHDA_LESSEQUAL = 3,
    OPCHDA_GREATER = 4,
    OPCHDA_GREATEREQUAL = 5,
    OPCHDA_NOTEQUAL = 6,
};
enum OPCHDA_EDITTYPE : DWORD { OPCHDA_INSERT = 1, OPCHDA_REPLACE = 2, OPCHDA_INSERTREPLACE = 3, OPCHDA_DELETE = 4 };
// Flags to be combined: insert and replace together are 0x03, which does not include
// OPCHDA_INSERTREPLACECAP. The combination is an integer and needs a cast back to the enum.
enum OPCHDA_UPDATECAPABILITIES : DWORD {
    OPCHDA_INSERTCAP = 0x01,
    OPCHDA_REPLACECAP = 0x02,
    OPCHDA_INSERTREPLACECAP = 0x04,
    OPCHDA_DELETERAWCAP = 0x08,
    OPCHDA_DELETEATTIMECAP = 0x10,
};

// A start or end time: absolute (bString 0, ftTime) or a text relative
// to the current time ("NOW-1D").
struct OPCHDA_TIME {
    BOOL bString = FALSE;
    LPWSTR szTime = nullptr;
    FILETIME ftTime;
};

// The values of one item; the arrays hold dwCount entries each.
struct OPCHDA_ITEM {
    OPCHANDLE hClient = 0;
    DWORD haAggregate = 0;
    DWORD dwCount = 0;
    FILETIME* pftTimeStamps = nullptr;
    // The low word is the DA quality, the high word tells how the value came about: 0x000400C0 is
    // a raw value with OPC_QUALITY_GOOD. Comparing the whole DWORD with that constant would fail.
    DWORD* pdwQualities = nullptr;
    VARIANT* pvDataValues = nullptr;
};

struct OPCHDA_ATTRIBUTE {
    OPCHANDLE hClient = 0;
    DWORD dwNumValues = 0;
    DWORD dwAttributeID = 0;
    FILETIME* ftTimeStamps = nullptr;
    VARIANT* vAttributeValues = nullptr;
};

// Not an extension of OPCHDA_ITEM in memory, since haAggregate is absent. All six arrays hold
// dwCount entries, and the texts in szUser are freed before the array itself.
struct OPCHDA_MODIFIEDITEM {
    OPCHANDLE hClient = 0;
    DWORD dwCount = 0;
    FILETIME* pftTimeStamps = nullptr;
    DWORD* pdwQualities = nullptr;
    VARIANT* pvDataValues = nullptr;
    FILETIME* pftModificationTime = nullptr;
    OPCHDA_EDITTYPE* pEditType = nullptr;
    LPWSTR* szUser = nullptr;
};

// An entry has two times: ftTimeStamps places it in the item's history, ftAnnotationTime tells
// when the note was made.
struct OPCHDA_ANNOTATION {
    OPCHANDLE hClient = 0;
    DWORD dwNumValues = 0;
    FILETIME* ftTimeStamps = nullptr;
    LPWSTR* szAnnotation = nullptr;
    FILETIME* ftAnnotationTime = nullptr;
    LPWSTR* szUser = nullptr;
};

// These identifiers differ in the first field alone. Its values have gaps (0x1F1217B3 is followed
// by 0x1F1217B5), so one cannot be found by counting on.
#define QRV_OPCHDA_IID(d1) {d1, 0xDEE0, 0x11D2, {0xA5, 0xE5, 0x00, 0x00, 0x86, 0x33, 0x93, 0x99}}

// A browser has its own position, which GetEnum and GetItemID work from. Independent walks
// therefore take one browser each from CreateBrowse.
struct IOPCHDA_Browser : IUnknown {
    static constexpr GUID Iid = QRV_OPCHDA_IID(0x1F1217B1);
    virtual HRESULT GetEnum(OPCHDA_BROWSETYPE browseType, IEnumString** names) = 0;
    virtual HRESULT ChangeBrowsePosition(OPCHDA_BROWSEDIRECTION direction, LPCWSTR name) = 0;
    virtual HRESULT GetItemID(LPCWSTR node, LPWSTR* itemId) = 0;
    virtual HRESULT GetBranchPosition(LPWSTR* branchPosition) = 0;

protected:
    ~IOPCHDA_Browser() = default;
};

struct IOPCHDA_Server : IUnknown {
    static constexpr GUID Iid = QRV_OPCHDA_IID(0x1F1217B0);
    virtual HRESULT GetItemAttributes(DWORD* count, DWORD** attributeIds, LPWSTR** names, LPWSTR** descriptions,
                                      VARTYPE** dataTypes) = 0;
    virtual HRESULT GetAggregates(DWORD* count, DWORD** aggregateIds, LPWSTR** names, LPWSTR** descriptions) = 0;
    // Unlike DA's GetStatus, this has no enclosing structure. The two times and the two texts are
    // four allocations for the caller to free; the other results go into the caller's variables.
    virtual HRESULT GetHistorianStatus(OPCHDA_SERVERSTATUS* status, FILETIME** currentTime, FILETIME** startTime,
                                       WORD* majorVersion, WORD* minorVersion, WORD* buildNumber,
                                       DWORD* maxReturnValues, LPWSTR* statusText, LPWSTR* vendorInfo) = 0;
    // Index i means the same item in all four arrays. A server handle counts if its error is a
    // success, so failed entries are dropped before reading.
    virtual HRESULT GetItemHandles(DWORD count, LPWSTR* itemIds, OPCHANDLE* clientHandles,
                                   OPCHANDLE** serverHandles, HRESULT** errors) = 0;
    virtual HRESULT ReleaseItemHandles(DWORD count, OPCHANDLE* serverHandles, HRESULT** errors) = 0;
    virtual HRESULT ValidateItemIDs(DWORD count, LPWSTR* itemIds, HRESULT** errors) = 0;
    // The three input arrays form count conditions, such as attributeIds[0] operators[0]
    // filters[0]. errors therefore goes by condition, not by item.
    virtual HRESULT CreateBrowse(DWORD count, DWORD* attributeIds, OPCHDA_OPERATORCODES* operators,
                                 VARIANT* filters, IOPCHDA_Browser** browser, HRESULT** errors) = 0;

protected:
    ~IOPCHDA_Server() = default;
};

struct IOPCHDA_SyncRead : IUnknown {
    static constexpr GUID Iid = QRV_OPCHDA_IID(0x1F1217B2);
    // The times are in and out: the server can write back what a relative text resolved to. A
    // start later than the end asks for newest first. numValues limits the values per item, not in
    // total.
    virtual HRESULT ReadRaw(OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD numValues, BOOL bounds, DWORD count,
                            OPCHANDLE* serverHandles, OPCHDA_ITEM** items, HRESULT** errors) = 0;
    // aggregates runs parallel to serverHandles, so two aggregates of one item take its handle
    // twice. resampleInterval is a duration in FILETIME form: an hour is 36000000000 units of 100
    // ns, high part 8 and low part 1640261632.
    virtual HRESULT ReadProcessed(OPCHDA_TIME* start, OPCHDA_TIME* end, FILETIME resampleInterval, DWORD count,
                                  OPCHANDLE* serverHandles, DWORD* aggregates, OPCHDA_ITEM** items,
                                  HRESULT** errors) = 0;
    // timeStamps is not parallel to serverHandles: three times and two handles give two items of
    // three values.
    virtual HRESULT ReadAtTime(DWORD numTimeStamps, FILETIME* timeStamps, DWORD count, OPCHANDLE* serverHandles,
                               OPCHDA_ITEM** items, HRESULT** errors) = 0;
    virtual HRESULT ReadModified(OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD numValues, DWORD count,
                                 OPCHANDLE* serverHandles, OPCHDA_MODIFIEDITEM** items, HRESULT** errors) = 0;
    virtual HRESULT ReadAttribute(OPCHDA_TIME* start, OPCHDA_TIME* end, OPCHANDLE serverHandle, DWORD count,
                                  DWORD* attributeIds, OPCHDA_ATTRIBUTE** attributes, HRESULT** errors) = 0;

protected:
    ~IOPCHDA_SyncRead() = default;
};

struct IOPCHDA_SyncUpdate : IUnknown {
    static constexpr GUID Iid = QRV_OPCHDA_IID(0x1F1217B3);
    virtual HRESULT QueryCapabilities(OPCHDA_UPDATECAPABILITIES* capabilities) = 0;
    // Here count is the number of values, and the four input arrays run in parallel: five values
    // for one item repeat its handle five times.
    virtual HRESULT Insert(DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps, VARIANT* values,
                           DWORD* qualities, HRESULT** errors) = 0;
    virtual HRESULT Replace(DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps, VARIANT* values,
                            DWORD* qualities, HRESULT** errors) = 0;
    virtual HRESULT InsertReplace(DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps, VARIANT* values,
                                  DWORD* qualities, HRESULT** errors) = 0;
    virtual HRESULT DeleteRaw(OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD count, OPCHANDLE* serverHandles,
                              HRESULT** errors) = 0;
    virtual HRESULT DeleteAtTime(DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps,
                                 HRESULT** errors) = 0;

protected:
    ~IOPCHDA_SyncUpdate() = default;
};

// errors tells which items were accepted, not how the read ended. The callback can arrive before
// the call returns, so the client records transactionId beforehand.
struct IOPCHDA_AsyncRead : IUnknown {
    static constexpr GUID Iid = QRV_OPCHDA_IID(0x1F1217B5);
    virtual HRESULT ReadRaw(DWORD transactionId, OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD numValues,
                            BOOL bounds, DWORD count, OPCHANDLE* serverHandles, DWORD* cancelId,
                            HRESULT** errors) = 0;
    virtual HRESULT AdviseRaw(DWORD transactionId, OPCHDA_TIME* start, FILETIME updateInterval, DWORD count,
                              OPCHANDLE* serverHandles, DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT ReadProcessed(DWORD transactionId, OPCHDA_TIME* start, OPCHDA_TIME* end,
                                  FILETIME resampleInterval, DWORD count, OPCHANDLE* serverHandles,
                                  DWORD* aggregates, DWORD* cancelId, HRESULT** errors) = 0;
    // numIntervals is the number of resample intervals per delivery: with ten minutes and 6, a
    // delivery covers an hour.
    virtual HRESULT AdviseProcessed(DWORD transactionId, OPCHDA_TIME* start, FILETIME resampleInterval,
                                    DWORD count, OPCHANDLE* serverHandles, DWORD* aggregates, DWORD numIntervals,
                                    DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT ReadAtTime(DWORD transactionId, DWORD numTimeStamps, FILETIME* timeStamps, DWORD count,
                               OPCHANDLE* serverHandles, DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT ReadModified(DWORD transactionId, OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD numValues,
                                 DWORD count, OPCHANDLE* serverHandles, DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT ReadAttribute(DWORD transactionId, OPCHDA_TIME* start, OPCHDA_TIME* end,
                                  OPCHANDLE serverHandle, DWORD count, DWORD* attributeIds, DWORD* cancelId,
                                  HRESULT** errors) = 0;
    // IOPCHDA_AsyncUpdate declares the same signature. A class that implements both and overrides
    // it once gets the cancels of reads and updates in one method, so cancel ids must be unique
    // across the two.
    virtual HRESULT Cancel(DWORD cancelId) = 0;

protected:
    ~IOPCHDA_AsyncRead() = default;
};

struct IOPCHDA_AsyncUpdate : IUnknown {
    static constexpr GUID Iid = QRV_OPCHDA_IID(0x1F1217B6);
    virtual HRESULT QueryCapabilities(OPCHDA_UPDATECAPABILITIES* capabilities) = 0;
    virtual HRESULT Insert(DWORD transactionId, DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps,
                           VARIANT* values, DWORD* qualities, DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT Replace(DWORD transactionId, DWORD count, OPCHANDLE* serverHandles, FILETIME* timeStamps,
                            VARIANT* values, DWORD* qualities, DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT InsertReplace(DWORD transactionId, DWORD count, OPCHANDLE* serverHandles,
                                  FILETIME* timeStamps, VARIANT* values, DWORD* qualities, DWORD* cancelId,
                                  HRESULT** errors) = 0;
    virtual HRESULT DeleteRaw(DWORD transactionId, OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD count,
                              OPCHANDLE* serverHandles, DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT DeleteAtTime(DWORD transactionId, DWORD count, OPCHANDLE* serverHandles,
                                 FILETIME* timeStamps, DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT Cancel(DWORD cancelId) = 0;

protected:
    ~IOPCHDA_AsyncUpdate() = default;
};

// The client's sink of asynchronous results.
struct IOPCHDA_DataCallback : IUnknown {
    static constexpr GUID Iid = QRV_OPCHDA_IID(0x1F1217B9);
    virtual HRESULT OnDataChange(DWORD transactionId, HRESULT status, DWORD count, OPCHDA_ITEM* items,
                                 HRESULT* errors) = 0;
    virtual HRESULT OnReadComplete(DWORD transactionId, HRESULT status, DWORD count, OPCHDA_ITEM* items,
                                   HRESULT* errors) = 0;
    virtual HRESULT OnReadModifiedComplete(DWORD transactionId, HRESULT status, DWORD count,
                                           OPCHDA_MODIFIEDITEM* items, HRESULT* errors) = 0;
    virtual HRESULT OnReadAttributeComplete(DWORD transactionId, HRESULT status, OPCHANDLE clientHandle,
                                            DWORD count, OPCHDA_ATTRIBUTE* attributes, HRESULT* errors) = 0;
    virtual HRESULT OnReadAnnotations(DWORD transactionId, HRESULT status, DWORD count,
                                      OPCHDA_ANNOTATION* annotations, HRESULT* errors) = 0;
    virtual HRESULT OnInsertAnnotations(DWORD transactionId, HRESULT status, DWORD count, OPCHANDLE* clientHandles,
                                        HRESULT* errors) = 0;
    // items has one more level of indirection than in OnDataChange, so the pointer cannot simply
    // be passed on to it.
    virtual HRESULT OnPlayback(DWORD transactionId, HRESULT status, DWORD count, OPCHDA_ITEM** items,
                               HRESULT* errors) = 0;
    // Serves all five kinds of asynchronous update; the client tells them apart by transactionId.
    virtual HRESULT OnUpdateComplete(DWORD transactionId, HRESULT status, DWORD count, OPCHANDLE* clientHandles,
                                     HRESULT* errors) = 0;
    // Carries the server's cancelId, whereas DA's callback of this name carries the transactionId,
    // so the client has to remember which request a cancel id belongs to.
    virtual HRESULT OnCancelComplete(DWORD cancelId) = 0;

protected:
    ~IOPCHDA_DataCallback() = default;
};

#undef QRV_OPCHDA_IID

// The component category of OPC HDA servers.
constexpr GUID CATID_OPCHDAServer10{0x7DE5B060, 0xE089, 0x11D2, {0xA5, 0xE6, 0x00, 0x00, 0x86, 0x33, 0x93, 0x99}};

}  // namespace com
