/*
 * Runs the life of the OPC DA service on one thread. Execute drops a service still held by the
 * context, creates a new one with its items, registers the class object, sets Ready and then waits
 * for termination, after which it takes everything down again. The state lives in the
 * TDAServerContext that the kit's write and activation callbacks also use. An item, its cache row
 * and its tag identifier share one index. This thread changes the rows and the service pointer
 * under ValueLock.
 */
#include "serving/da/OPCTHR.h"

#include <algorithm>

#include "com/Bstr.h"
#include "serving/da/DAClassFactory.h"

namespace qrv::serving {

using namespace com;
using namespace lightopc;

namespace {

constexpr int kMaxServiceTags = 60000;

// A setting out of range is replaced, not clamped: 5 gives 50, not 10. The lower limit matches
// ldRefreshRate_min in CreateService.
uint32_t RefreshRate(uint32_t setting) { return setting >= 10 && setting <= 1000 ? setting : 50; }

// The item's initial value in its VARIANT type.
VARIANT InitialVariant(const CTag& tag) {
    // The initial value is a float, so integer types lose its fraction: 3.7 as VT_I4 becomes 3.
    VARIANT v;
    const float f = tag.InitialValue;
    v.vt = VARTYPE(tag.VarType);
    switch (tag.VarType) {
        case VT_BOOL: v.boolVal = f != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
        case VT_I1: v.cVal = int8_t(f); break;
        case VT_UI1: v.bVal = uint8_t(f); break;
        case VT_I2: v.iVal = int16_t(f); break;
        case VT_UI2: v.uiVal = uint16_t(f); break;
        case VT_I4: v.lVal = int32_t(f); break;
        case VT_UI4: v.ulVal = uint32_t(f); break;
        case VT_I8: v.llVal = int64_t(f); break;
        case VT_UI8: v.ullVal = uint64_t(f); break;
        case VT_R4: v.fltVal = f; break;
        case VT_R8: v.dblVal = f; break;
        case VT_DATE: break;
        case VT_BSTR: v.bstrVal = SysAllocString(u""); break;
        // An unlisted type code is replaced by VT_R4, so that the type and the filled member
        // agree.
        default: v.vt = VT_R4, v.fltVal = f; break;
    }
    return v;
}

}  // namespace

OPCTHR::OPCTHR(bool createSuspended, int, TDAServerContext& context)
    : TThread(createSuspended), context_(context) {
    context_.ThreadExists = true;
}

OPCTHR::~OPCTHR() {
    // Execute works on members of this class, so the thread must have ended before they go. The
    // flag falls only afterwards.
    WaitForEnd();
    context_.ThreadExists = false;
}

void OPCTHR::Execute() {
    // A service still in the context would make CreateService return early, so it is released
    // first, and its rows with it.
    if (context_.Service) {
        ReleaseClassObject();
        win::CriticalSectionLock lock(context_.ValueLock);
        context_.Cache.ClearAll();
    }
    // Items beyond the cache's rows are not served, because each item needs the row of its own
    // index.
    itemCount_ = int(std::min<size_t>(context_.Items.size(), kDACacheRows));
    // If no service can be created, the counter stays 0 and the item and row steps below do
    // nothing.
    CreateService();
    int counter = 0;
    CreateDAItems(counter);
    MarkOutOfService(counter);
    RegisterClassObject();
    context_.Ready.Set();
    UpdateAllRows(itemCount_);
    // The thread has no periodic work; the loop only waits for termination.
    while (SleepUnlessTerminated(period_)) {
    }
    loService* service = context_.Service;
    // Clients get the shutdown state first and the end state 200 ms later, both while the service
    // still exists; only then is it destroyed.
    loSetState(service, nullptr, loOP_SHUTDOWN, OPC_STATUS_SUSPENDED, "forced shutdown");
    win::Sleep(200);
    loSetState(service, nullptr, loOP_END, OPC_STATUS_SUSPENDED, "forced shutdown");
    ReleaseClassObject();
    win::CriticalSectionLock lock(context_.ValueLock);
    context_.Cache.ClearAll();
}

void OPCTHR::CreateService() {
    if (context_.Service) return;
    loDriver driver;
    driver.ldRefreshRate = RefreshRate(context_.OpcRefreshRate);
    driver.ldRefreshRate_min = 10;
    driver.ldFlags = loDF_DEVICE_READ;
    driver.ldBranchSep = '.';
    driver.ldWriteTags = OnDAWriteTags;
    driver.ldReadTags = OnDAReadTags;
    driver.ldSubscribe = OnDAActivateTags;
    loService* service = nullptr;
    // An empty item list still asks for one tag, and a count above 60000 asks for 60000.
    unsigned maxTags = unsigned(std::min(std::max(itemCount_, 1), kMaxServiceTags));
    if (loServiceCreate(&service, &driver, maxTags) != 0) return;
    // The binding comes before the running state, since the callbacks find their context through
    // it.
    BindService(service, &context_);
    {
        win::CriticalSectionLock lock(context_.ValueLock);
        context_.Service = service;
    }
    loSetState(service, nullptr, loOP_STATE, OPC_STATUS_RUNNING, "Finished by client");
}

void OPCTHR::CreateDAItems(int& counter) {
    loService* service = context_.Service;
    if (!service) return;
    for (int i = 0; i < itemCount_; ++i) {
        const CTag& tag = context_.Items[size_t(i)];
        VARIANT value = InitialVariant(tag);
        loTagId ti = 0;
        {
            // The row and its tag identifier change under one lock because ShowWrittenValue reads
            // both under it.
            win::CriticalSectionLock lock(context_.ValueLock);
            loTagValue& row = context_.Cache.Rows[size_t(i)];
            TDAValueCache::ClearRow(row);
            row.tvTime = win::GetSystemTimeAsFileTime();
            row.tvQuality = OPC_QUALITY_OUT_OF_SERVICE;
            // The row takes over the value with its string: nothing here clears the local
            // variable, and the row's next VariantClear frees it.
            row.tvValue = value;
            // The handle is i + 1, so item 0 gets handle 1; ItemOf reverses this and treats 0 as
            // no item.
            loAddRealTagW(service, &ti, loRealTag(i + 1), tag.ItemName.c_str(), 0, unsigned(tag.AccessRights),
                          &row.tvValue, 0, nullptr);
            context_.Cache.TagIds[size_t(i)] = ti;
            row.tvTi = ti;
        }
        if (loPLid list = loPropListCreate(service)) {
            VARIANT description;
            description.vt = VT_BSTR;
            description.bstrVal = SysAllocString(tag.Description);
            if (loPropertyAdd(service, list, OPC_PROPERTY_DESCRIPTION, &description, nullptr, 0) == 0)
                loPropListAssign(service, list, ti, 1);
            VariantClear(&description);
        }
        // Counted last: ItemOf rejects the handle until the row and the identifier are in place.
        ++context_.CreatedItems;
        ++counter;
    }
}

// Empties the initial values once the items have been added with them, so that clients see no
// value and the out-of-service quality. The tag identifiers stay in the rows, and the kit gets the
// first `counter` rows in one block.
void OPCTHR::MarkOutOfService(int counter) {
    win::CriticalSectionLock lock(context_.ValueLock);
    for (int i = 0; i < counter; ++i) {
        loTagValue& row = context_.Cache.Rows[size_t(i)];
        row.tvQuality = OPC_QUALITY_OUT_OF_SERVICE;
        VariantClear(&row.tvValue);
    }
    if (counter > 0 && context_.Service) {
        FILETIME now = win::GetSystemTimeAsFileTime();
        loCacheUpdate(context_.Service, unsigned(counter), context_.Cache.Rows.data(), &now);
    }
}

void OPCTHR::UpdateAllRows(int count) {
    // Held during the update too, so that no write changes a row while the kit reads it.
    win::CriticalSectionLock lock(context_.ValueLock);
    if (!context_.Service || count == 0) return;
    FILETIME now = win::GetSystemTimeAsFileTime();
    loCacheUpdate(context_.Service, unsigned(count), context_.Cache.Rows.data(), &now);
}

void OPCTHR::RegisterClassObject() {
    const TComServerIdentity& identity = context_.Identity.DAServer();
    loServerRegister(&identity.ClassId, identity.ProgId.c_str(), identity.Description.c_str(),
                     QuotedProgramPath().c_str(), 0);
    context_.Factory->StartServing();
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
    HRESULT hr = CoRegisterClassObject(identity.ClassId, context_.Factory.get(),
                                       CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
                                       REGCLS_MULTIPLEUSE, &context_.ClassCookie);
    if (SUCCEEDED(hr)) {
        // ServerReference remembers that this reference was taken, so that ReleaseClassObject
        // gives it back once and only then.
        context_.Factory->TakeReference();
        context_.ServerReference = true;
    }
    // ReleaseClassObject calls CoUninitialize only while this flag is false, and OnDAWriteTags
    // refuses writes while it is true. The early return after a failed CoInitializeEx therefore
    // leaves it as it was.
    context_.DAStoppedFlag = false;
}

void OPCTHR::ReleaseClassObject() {
    CoRevokeClassObject(context_.ClassCookie);
    context_.ClassCookie = 0;
    loService* service = nullptr;
    {
        win::CriticalSectionLock lock(context_.ValueLock);
        // Whoever takes ValueLock after this finds no service, and the destruction itself runs
        // without the lock.
        std::swap(service, context_.Service);
    }
    if (service) {
        loServiceDestroy(service);
        BindService(service, nullptr);
    }
    // From here ItemOf rejects every handle.
    context_.CreatedItems = 0;
    if (!context_.DAStoppedFlag) CoUninitialize();
    if (context_.ServerReference) context_.Factory->ReleaseReference();
    context_.ServerReference = false;
}

}  // namespace qrv::serving
