#pragma once
// The OPC DA server kit: a service holds the tags (items) a server
// publishes with their value rows; client objects created by the server's
// class factory serve OPC DA 2.05 clients (IOPCServer, IOPCCommon,
// IOPCBrowseServerAddressSpace, IOPCItemProperties, the IOPCShutdown
// connection point) and their groups (IOPCItemMgt, IOPCGroupStateMgt,
// IOPCSyncIO, IOPCAsyncIO2, the IOPCDataCallback connection point).
//
// Threads and locks: every function may be called from any thread. The
// kit calls the service's callbacks and the clients' sinks with none of
// its locks held, on the calling client's thread (synchronous calls) or on
// the service's update thread (data changes and asynchronous requests).
// loServiceDestroy waits for the callbacks that run; none comes later.
#include <cstdint>

#include "com/OpcDa.h"

namespace lightopc {

using com::FILETIME;
using com::HRESULT;
using com::LCID;
using com::VARIANT;
using com::VARTYPE;
using com::WORD;

struct loService;
struct loClient;

// A tag's identifier in the service: 1 and up; 0 is no tag.
using loTagId = uint32_t;
// The server's own handle of a tag, given to loAddRealTagW.
using loRealTag = uint32_t;
// A property list: 1 and up; 0 is none.
using loPLid = uint32_t;

// One value row, exchanged with loCacheUpdate.
struct loTagValue {
    VARIANT tvValue;
    FILETIME tvTime;
    HRESULT tvErrorCode = 0;
    uint32_t tvQuality = 0;  // the OPC quality in the low 16 bits
    loTagId tvTi = 0;
};

// A tag handed to a callback.
struct loTagPair {
    loTagId tpTi = 0;
    loRealTag tpRt = 0;
    uint32_t tpAP = 0;  // unused
};

// Who a callback serves: the service, the client object (null when its
// client has gone) and the caller's account from the call context.
struct loCaller {
    loService* ca_se = nullptr;
    loClient* ca_cli = nullptr;
    const char* ca_account = "";
};

// Client writes: values[k] is the value for pairs[k]; errors[k] starts as
// E_FAIL and *master as S_OK; the callback sets what it decides. The
// result is the server's (0: something written, 1: nothing).
using loWriteCallback = int (*)(const loCaller* caller, unsigned count, loTagPair* pairs, VARIANT* values,
                                HRESULT* errors, HRESULT* master, LCID locale);
// Device reads (with loDF_DEVICE_READ): called before the kit answers from
// its rows. The arrays hold the rows' current contents.
using loReadCallback = int (*)(const loCaller* caller, unsigned count, loTagPair* pairs, VARIANT* values,
                               WORD* qualities, FILETIME* stamps, HRESULT* errors, HRESULT* master,
                               LCID locale);
// count > 0: the tags became active (the first active item of an active
// group of any client holds them); count < 0: -count tags became inactive
// (the last such item went). Every activation is matched by one
// deactivation once the items, groups or clients have gone.
using loActivationCallback = void (*)(const loCaller* caller, int count, loTagPair* pairs);

// Device reads call the read callback, then answer from the rows.
constexpr uint32_t loDF_DEVICE_READ = 8;

struct loDriver {
    uint32_t ldRefreshRate = 0;      // the default update rate of a group, ms
    uint32_t ldRefreshRate_min = 0;  // no group updates faster (at least 10 ms)
    uint32_t ldFlags = 0;
    char ldBranchSep = '.';          // between the parts of an item ID
    loWriteCallback ldWriteTags = nullptr;
    loReadCallback ldReadTags = nullptr;
    loActivationCallback ldSubscribe = nullptr;
};

struct loVendorInfo {
    uint16_t lviMajor = 0;
    uint16_t lviMinor = 0;
    uint16_t lviBuild = 0;
    uint16_t lviReserved = 0;
    const char* lviInfo = "";  // UTF-8
};

// Called once when a client object goes away, with the argument given to
// loClientCreate_agg.
using loClientReleaseCallback = void (*)(void* argument, loService* service, loClient* client);

// Operations of loSetState, combinable.
constexpr int loOP_STATE = 1;       // the server state GetStatus reports
constexpr int loOP_STOP = 2;        // no more data changes or callbacks for the client
constexpr int loOP_SHUTDOWN = 4;    // IOPCShutdown::ShutdownRequest with the reason
constexpr int loOP_DISCONNECT = 8;  // groups and sinks released; calls give E_FAIL
constexpr int loOP_END = loOP_STOP | loOP_DISCONNECT;

// 0 on success; maxTags is the number of tags the service takes. The
// refresh rates are raised to at least 10 ms.
int loServiceCreate(loService** service, const loDriver* driver, unsigned maxTags);
void loServiceDestroy(loService* service);
// client null: every client (and the state of clients made later). reason
// is UTF-8.
void loSetState(loService* service, loClient* client, int operation, int state, const char* reason);
// Fills *ti (0 when refused: an empty or known name, or the service full).
// The tag's canonical type is value's type, its row starts as value with
// quality OUT_OF_SERVICE. Returns 0 on success.
int loAddRealTagW(loService* service, loTagId* ti, loRealTag rt, const char16_t* name, int flags,
                  unsigned accessRights, VARIANT* value, int reserved1, void* reserved2);
loPLid loPropListCreate(loService* service);
// 0 on success; property ids 1 to 6 are the kit's own and refused.
int loPropertyAdd(loService* service, loPLid list, int propertyId, VARIANT* value, const char* path,
                  int flags);
// Gives the `count` tags from ti on the list's properties.
void loPropListAssign(loService* service, loPLid list, loTagId ti, int count);
// Copies `count` rows into the tags they name (tvTi; 0 and unknown
// identifiers are skipped); a row that differs from the tag's current one
// (value, quality, time or error) raises a data change for the groups that
// hold the tag active.
void loCacheUpdate(loService* service, unsigned count, loTagValue* rows, FILETIME* time);
// A new client object (its IUnknown, aggregated when outer is given);
// 0 on success.
int loClientCreate_agg(loService* service, loClient** client, com::IUnknown* outer, com::IUnknown** inner,
                       int flags, const loVendorInfo* vendor, loClientReleaseCallback release,
                       void* argument);
// In the classes root: the ProgID, the class with its local server command,
// AppID and the OPC DA 2.0 category. Texts are UTF-8. 0 on success.
int loServerRegister(const com::GUID* clsid, const char* progId, const char* description,
                     const char* command, int flags);
int loServerUnregister(const com::GUID* clsid, const char* progId);

}  // namespace lightopc
