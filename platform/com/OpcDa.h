/*
 * Gives C++ the binary contract of OPC DA: enums, plain structures and abstract interfaces over
 * IUnknown. A client starts at IOPCServer, gets a group from AddGroup and asks it for the item,
 * state and read or write interfaces; asynchronous results come back through the IOPCDataCallback
 * it supplies. Server handles name objects in requests, and client handles come back with results.
 * Position is part of the contract, so reordering methods or fields breaks callers built against
 * the published layout.
 */
#pragma once
// The OPC Data Access 2.05 custom interfaces, their structures and
// constants, in the published order of their methods.
#include "com/StdInterfaces.h"
#include "com/Variant.h"
#include "win/Time.h"

namespace com {

using win::FILETIME;
using OPCHANDLE = DWORD;

// The fixed DWORD base keeps these enums at 32 bits in arguments and structures. Being unscoped,
// their names share the com namespace.
enum OPCDATASOURCE : DWORD { OPC_DS_CACHE = 1, OPC_DS_DEVICE = 2 };
enum OPCBROWSETYPE : DWORD { OPC_BRANCH = 1, OPC_LEAF = 2, OPC_FLAT = 3 };
enum OPCNAMESPACETYPE : DWORD { OPC_NS_HIERARCHIAL = 1, OPC_NS_FLAT = 2 };
enum OPCBROWSEDIRECTION : DWORD { OPC_BROWSE_UP = 1, OPC_BROWSE_DOWN = 2, OPC_BROWSE_TO = 3 };
enum OPCEUTYPE : DWORD { OPC_NOENUM = 0, OPC_ANALOG = 1, OPC_ENUMERATED = 2 };
enum OPCSERVERSTATE : DWORD {
    OPC_STATUS_RUNNING = 1,
    OPC_STATUS_FAILED = 2,
    OPC_STATUS_NOCONFIG = 3,
    OPC_STATUS_SUSPENDED = 4,
    OPC_STATUS_TEST = 5,
};
enum OPCENUMSCOPE : DWORD {
    OPC_ENUM_PRIVATE_CONNECTIONS = 1,
    OPC_ENUM_PUBLIC_CONNECTIONS = 2,
    OPC_ENUM_ALL_CONNECTIONS = 3,
    OPC_ENUM_PRIVATE = 4,
    OPC_ENUM_PUBLIC = 5,
    OPC_ENUM_ALL = 6,
};

constexpr DWORD OPC_READABLE = 1;
constexpr DWORD OPC_WRITEABLE = 2;

// The top two bits of the low byte give the main quality, the next four the reason. 0x1C & 0xC0 is
// 0, so out of service is a kind of bad, with reason (0x1C >> 2) & 0xF = 7. Test for good through
// the 0xC0 mask, since a good value may carry a reason too.
constexpr WORD OPC_QUALITY_BAD = 0x00;
constexpr WORD OPC_QUALITY_OUT_OF_SERVICE = 0x1C;
constexpr WORD OPC_QUALITY_GOOD = 0xC0;

struct OPCSERVERSTATUS {
    FILETIME ftStartTime;
    FILETIME ftCurrentTime;
    FILETIME ftLastUpdateTime;
    // A default-constructed status is running, whereas zeroed memory holds 0, which is none of the
    // states above; a structure in raw allocator memory needs this field set explicitly.
    OPCSERVERSTATE dwServerState = OPC_STATUS_RUNNING;
    DWORD dwGroupCount = 0;
    DWORD dwBandWidth = 0;
    WORD wMajorVersion = 0;
    WORD wMinorVersion = 0;
    WORD wBuildNumber = 0;
    WORD wReserved = 0;
    LPWSTR szVendorInfo = nullptr;
};

struct OPCITEMDEF {
    LPWSTR szAccessPath = nullptr;
    LPWSTR szItemID = nullptr;
    BOOL bActive = FALSE;
    OPCHANDLE hClient = 0;
    DWORD dwBlobSize = 0;
    BYTE* pBlob = nullptr;
    // VT_EMPTY asks for the item's canonical type, so the default requests no conversion.
    VARTYPE vtRequestedDataType = VT_EMPTY;
    WORD wReserved = 0;
};

struct OPCITEMRESULT {
    OPCHANDLE hServer = 0;
    VARTYPE vtCanonicalDataType = VT_EMPTY;
    WORD wReserved = 0;
    DWORD dwAccessRights = 0;
    DWORD dwBlobSize = 0;
    BYTE* pBlob = nullptr;
};

struct OPCITEMSTATE {
    OPCHANDLE hClient = 0;
    FILETIME ftTimeStamp;
    WORD wQuality = 0;
    WORD wReserved = 0;
    // Has to be cleared before the array of states is freed, or a text or array inside it leaks.
    VARIANT vDataValue;
};

struct OPCITEMATTRIBUTES {
    LPWSTR szAccessPath = nullptr;
    LPWSTR szItemID = nullptr;
    BOOL bActive = FALSE;
    OPCHANDLE hClient = 0;
    OPCHANDLE hServer = 0;
    DWORD dwAccessRights = 0;
    DWORD dwBlobSize = 0;
    BYTE* pBlob = nullptr;
    VARTYPE vtRequestedDataType = VT_EMPTY;
    VARTYPE vtCanonicalDataType = VT_EMPTY;
    // Selects how vEUInfo is read: for OPC_ANALOG an array of two doubles, the low and the high
    // limit; for OPC_ENUMERATED an array of texts indexed by the item's value.
    OPCEUTYPE dwEUType = OPC_NOENUM;
    VARIANT vEUInfo;
};

// The DA identifiers share all but their first two fields. Both macros are undefined below to keep
// them out of including files.
#define QRV_OPC_IID(d1, d2) {d1, d2, 0x11D0, {0x96, 0x75, 0x00, 0x20, 0xAF, 0xD8, 0xAD, 0xB3}}
#define QRV_OPC_COMMON_IID(d1) {d1, 0x07B6, 0x11D2, {0xB2, 0xD8, 0x00, 0x60, 0x08, 0x3B, 0xA1, 0xFB}}

// Declaration order fixes the vtable slots: IUnknown takes 0 to 2, AddGroup is 3 and
// CreateGroupEnumerator 8. The proxy generator counts the same way and writes &Interface::Method,
// so a method name must not be overloaded within an interface.
struct IOPCServer : IUnknown {
    static constexpr GUID Iid = QRV_OPC_IID(0x39C13A4D, 0x011E);
    // timeBias and percentDeadband are inputs, passed by pointer so that null can mean the
    // default. The rate granted comes back in revisedUpdateRate and can differ from the one
    // requested.
    virtual HRESULT AddGroup(LPCWSTR name, BOOL active, DWORD requestedUpdateRate,
                             OPCHANDLE clientGroup, LONG* timeBias, float* percentDeadband,
                             DWORD lcid, OPCHANDLE* serverGroup, DWORD* revisedUpdateRate,
                             REFIID riid, IUnknown** group) = 0;
    virtual HRESULT GetErrorString(HRESULT error, LCID locale, LPWSTR* text) = 0;
    virtual HRESULT GetGroupByName(LPCWSTR name, REFIID riid, IUnknown** group) = 0;
    // The status and its szVendorInfo are separate allocations; the caller frees the text first,
    // then the structure.
    virtual HRESULT GetStatus(OPCSERVERSTATUS** status) = 0;
    virtual HRESULT RemoveGroup(OPCHANDLE serverGroup, BOOL force) = 0;
    virtual HRESULT CreateGroupEnumerator(OPCENUMSCOPE scope, REFIID riid, IUnknown** enumerator) = 0;

protected:
    // A virtual destructor would add vtable entries and break the published layout. Protected, it
    // also stops delete through an interface pointer, since Release ends an object's life. The
    // same holds for the interfaces below.
    ~IOPCServer() = default;
};

struct IOPCCommon : IUnknown {
    static constexpr GUID Iid = QRV_OPC_COMMON_IID(0xF31DFDE2);
    virtual HRESULT SetLocaleID(LCID lcid) = 0;
    virtual HRESULT GetLocaleID(LCID* lcid) = 0;
    virtual HRESULT QueryAvailableLocaleIDs(DWORD* count, LCID** lcids) = 0;
    // Takes no locale, unlike IOPCServer::GetErrorString: the one set by SetLocaleID applies. The
    // differing parameters let one class override both.
    virtual HRESULT GetErrorString(HRESULT error, LPWSTR* text) = 0;
    virtual HRESULT SetClientName(LPCWSTR name) = 0;

protected:
    ~IOPCCommon() = default;
};

struct IOPCShutdown : IUnknown {
    static constexpr GUID Iid = QRV_OPC_COMMON_IID(0xF31DFDE1);
    virtual HRESULT ShutdownRequest(LPCWSTR reason) = 0;

protected:
    ~IOPCShutdown() = default;
};

// Browsing is stateful: ChangeBrowsePosition moves a position that BrowseOPCItemIDs and GetItemID
// then work from, so interleaved walks on one object disturb each other.
struct IOPCBrowseServerAddressSpace : IUnknown {
    static constexpr GUID Iid = QRV_OPC_IID(0x39C13A4F, 0x011E);
    virtual HRESULT QueryOrganization(OPCNAMESPACETYPE* type) = 0;
    virtual HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION direction, LPCWSTR name) = 0;
    virtual HRESULT BrowseOPCItemIDs(OPCBROWSETYPE type, LPCWSTR filter, VARTYPE dataTypeFilter,
                                     DWORD accessRightsFilter, IEnumString** names) = 0;
    virtual HRESULT GetItemID(LPWSTR itemDataId, LPWSTR* itemId) = 0;
    virtual HRESULT BrowseAccessPaths(LPCWSTR itemId, IEnumString** paths) = 0;

protected:
    ~IOPCBrowseServerAddressSpace() = default;
};

struct IOPCItemProperties : IUnknown {
    static constexpr GUID Iid = QRV_OPC_IID(0x39C13A72, 0x011E);
    // The three arrays run in parallel over *count entries and are freed separately, the
    // description texts before the array that holds them.
    virtual HRESULT QueryAvailableProperties(LPWSTR itemId, DWORD* count, DWORD** propertyIds,
                                             LPWSTR** descriptions, VARTYPE** dataTypes) = 0;
    virtual HRESULT GetItemProperties(LPWSTR itemId, DWORD count, DWORD* propertyIds,
                                      VARIANT** values, HRESULT** errors) = 0;
    virtual HRESULT LookupItemIDs(LPWSTR itemId, DWORD count, DWORD* propertyIds,
                                  LPWSTR** newItemIds, HRESULT** errors) = 0;

protected:
    ~IOPCItemProperties() = default;
};

// In these batch calls errors[i] belongs to input element i. S_FALSE means that some items failed,
// so SUCCEEDED alone does not show that all went through.
struct IOPCItemMgt : IUnknown {
    static constexpr GUID Iid = QRV_OPC_IID(0x39C13A54, 0x011E);
    virtual HRESULT AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results,
                             HRESULT** errors) = 0;
    virtual HRESULT ValidateItems(DWORD count, OPCITEMDEF* items, BOOL blobUpdate,
                                  OPCITEMRESULT** results, HRESULT** errors) = 0;
    virtual HRESULT RemoveItems(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) = 0;
    virtual HRESULT SetActiveState(DWORD count, OPCHANDLE* serverItems, BOOL active,
                                   HRESULT** errors) = 0;
    virtual HRESULT SetClientHandles(DWORD count, OPCHANDLE* serverItems, OPCHANDLE* clientItems,
                                     HRESULT** errors) = 0;
    virtual HRESULT SetDatatypes(DWORD count, OPCHANDLE* serverItems, VARTYPE* requestedTypes,
                                 HRESULT** errors) = 0;
    virtual HRESULT CreateEnumerator(REFIID riid, IUnknown** enumerator) = 0;

protected:
    ~IOPCItemMgt() = default;
};

struct IEnumOPCItemAttributes : IUnknown {
    static constexpr GUID Iid = QRV_OPC_IID(0x39C13A55, 0x011E);
    // The callee allocates the array, unlike the usual COM enumerator, whose caller supplies it;
    // hence the double pointer.
    virtual HRESULT Next(ULONG count, OPCITEMATTRIBUTES** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumOPCItemAttributes** copy) = 0;

protected:
    ~IEnumOPCItemAttributes() = default;
};

struct IOPCGroupStateMgt : IUnknown {
    static constexpr GUID Iid = QRV_OPC_IID(0x39C13A50, 0x011E);
    virtual HRESULT GetState(DWORD* updateRate, BOOL* active, LPWSTR* name, LONG* timeBias,
                             float* percentDeadband, LCID* lcid, OPCHANDLE* clientGroup,
                             OPCHANDLE* serverGroup) = 0;
    // A null input pointer leaves that setting as it is, which is why scalars go by pointer here.
    // revisedUpdateRate is the output.
    virtual HRESULT SetState(DWORD* requestedUpdateRate, DWORD* revisedUpdateRate, BOOL* active,
                             LONG* timeBias, float* percentDeadband, LCID* lcid,
                             OPCHANDLE* clientGroup) = 0;
    virtual HRESULT SetName(LPCWSTR name) = 0;
    virtual HRESULT CloneGroup(LPCWSTR name, REFIID riid, IUnknown** group) = 0;

protected:
    ~IOPCGroupStateMgt() = default;
};

struct IOPCSyncIO : IUnknown {
    static constexpr GUID Iid = QRV_OPC_IID(0x39C13A52, 0x011E);
    virtual HRESULT Read(OPCDATASOURCE source, DWORD count, OPCHANDLE* serverItems,
                         OPCITEMSTATE** values, HRESULT** errors) = 0;
    virtual HRESULT Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values,
                          HRESULT** errors) = 0;

protected:
    ~IOPCSyncIO() = default;
};

// The client chooses transactionId and finds it again in the callback; the server chooses
// cancelId, which Cancel2 takes. Mixing them up compiles, both being DWORD.
struct IOPCAsyncIO2 : IUnknown {
    static constexpr GUID Iid = QRV_OPC_IID(0x39C13A71, 0x011E);
    virtual HRESULT Read(DWORD count, OPCHANDLE* serverItems, DWORD transactionId,
                         DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values,
                          DWORD transactionId, DWORD* cancelId, HRESULT** errors) = 0;
    virtual HRESULT Refresh2(OPCDATASOURCE source, DWORD transactionId, DWORD* cancelId) = 0;
    virtual HRESULT Cancel2(DWORD cancelId) = 0;
    virtual HRESULT SetEnable(BOOL enable) = 0;
    virtual HRESULT GetEnable(BOOL* enable) = 0;

protected:
    ~IOPCAsyncIO2() = default;
};

// Implemented by the client. The arrays are input and stay the server's, so a sink copies what it
// wants to keep before it returns.
struct IOPCDataCallback : IUnknown {
    static constexpr GUID Iid = QRV_OPC_IID(0x39C13A70, 0x011E);
    virtual HRESULT OnDataChange(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality,
                                 HRESULT masterError, DWORD count, OPCHANDLE* clientItems,
                                 VARIANT* values, WORD* qualities, FILETIME* timeStamps,
                                 HRESULT* errors) = 0;
    virtual HRESULT OnReadComplete(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality,
                                   HRESULT masterError, DWORD count, OPCHANDLE* clientItems,
                                   VARIANT* values, WORD* qualities, FILETIME* timeStamps,
                                   HRESULT* errors) = 0;
    virtual HRESULT OnWriteComplete(DWORD transactionId, OPCHANDLE group, HRESULT masterError,
                                    DWORD count, OPCHANDLE* clientItems, HRESULT* errors) = 0;
    virtual HRESULT OnCancelComplete(DWORD transactionId, OPCHANDLE group) = 0;

protected:
    ~IOPCDataCallback() = default;
};

#undef QRV_OPC_IID
#undef QRV_OPC_COMMON_IID

// The component category of OPC DA 2.0 servers.
constexpr GUID CATID_OPCDAServer20{0x63D5F432, 0xCFE4, 0x11D1, {0xB2, 0xC8, 0x00, 0x60, 0x08, 0x3B, 0xA1, 0xFB}};

// Item properties of every OPC DA item.
enum : DWORD {
    OPC_PROPERTY_DATATYPE = 1,
    OPC_PROPERTY_VALUE = 2,
    OPC_PROPERTY_QUALITY = 3,
    OPC_PROPERTY_TIMESTAMP = 4,
    OPC_PROPERTY_ACCESS_RIGHTS = 5,
    OPC_PROPERTY_SCAN_RATE = 6,
    OPC_PROPERTY_DESCRIPTION = 101,
};

}  // namespace com
