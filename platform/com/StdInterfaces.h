/*
 * Declares pure COM interfaces with their ids and no code of their own. Method order is part of
 * each contract, since COM callers reach methods by position, so new ones cannot be put in
 * between. The protected destructors keep outside code from deleting an object through these
 * pointers; its life ends through Release. For events, a client asks the container for a
 * connection point, hands its sink to Advise and later gives the cookie back to Unadvise.
 */
#pragma once
// The standard interfaces the OPC servers use besides IUnknown and
// IClassFactory: text and object enumerators and connection points.
#include "com/Unknown.h"

namespace com {

struct IEnumString : IUnknown {
    static constexpr GUID Iid{0x00000101, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // The caller frees each text with CoTaskMemFree; `fetched` tells how many came when fewer than
    // `count` were left.
    virtual HRESULT Next(ULONG count, LPOLESTR* texts, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumString** copy) = 0;

protected:
    ~IEnumString() = default;
};

struct IEnumUnknown : IUnknown {
    static constexpr GUID Iid{0x00000100, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    // Each object handed out carries a reference that the caller releases.
    virtual HRESULT Next(ULONG count, IUnknown** objects, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumUnknown** copy) = 0;

protected:
    ~IEnumUnknown() = default;
};

// Declared ahead because the container and its points name each other in their methods.
struct IConnectionPoint;
struct IConnectionPointContainer;

struct CONNECTDATA {
    // Carries a reference when it comes from an enumerator, so the receiver releases it.
    IUnknown* pUnk = nullptr;
    DWORD dwCookie = 0;
};

struct IEnumConnections : IUnknown {
    static constexpr GUID Iid{0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual HRESULT Next(ULONG count, CONNECTDATA* connections, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** copy) = 0;

protected:
    ~IEnumConnections() = default;
};

struct IEnumConnectionPoints : IUnknown {
    static constexpr GUID Iid{0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};

struct IConnectionPoint : IUnknown {
    static constexpr GUID Iid{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // The cookie is what Unadvise takes to end this connection, so the client must keep it.
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr GUID Iid{0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

}  // namespace com
