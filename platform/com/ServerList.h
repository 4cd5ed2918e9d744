#pragma once
// The server-list object of this machine, an in-process class of this
// layer: the classes of the key store that implement component categories,
// their ProgIDs and user types, and ProgID look-ups.
#include "com/StdInterfaces.h"

namespace com {

struct IEnumGUID : IUnknown {
    static constexpr GUID Iid{0x0002E000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT Next(ULONG count, GUID* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumGUID** copy) = 0;

protected:
    ~IEnumGUID() = default;
};

struct IOPCServerList : IUnknown {
    static constexpr GUID Iid{0x13486D50, 0x4821, 0x11D2, {0xA4, 0x94, 0x3C, 0xB3, 0x06, 0xC1, 0x00, 0x00}};
    // Classes implementing every one of `implemented` (none: all classes
    // with categories); `required` is not read by this machine's list.
    virtual HRESULT EnumClassesOfCategories(ULONG implementedCount, const GUID* implemented, ULONG requiredCount,
                                            const GUID* required, IEnumGUID** classes) = 0;
    virtual HRESULT GetClassDetails(REFCLSID clsid, LPOLESTR* progId, LPOLESTR* userType) = 0;
    virtual HRESULT CLSIDFromProgID(LPCWSTR progId, CLSID* clsid) = 0;

protected:
    ~IOPCServerList() = default;
};

constexpr CLSID CLSID_OpcServerList{0x13486D51, 0x4821, 0x11D2, {0xA4, 0x94, 0x3C, 0xB3, 0x06, 0xC1, 0x00, 0x00}};

// A new server-list object (one reference), asked for `riid`.
HRESULT CreateServerList(REFIID riid, void** object);

}  // namespace com
