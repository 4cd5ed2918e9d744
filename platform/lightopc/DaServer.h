/*
 * Declares the COM object that loClientCreate_agg builds and hands out through Inner(). Client
 * calls arrive on the five OPC interfaces and have two shared states to work on: the service's, in
 * core_, and this client's, in client_. The object has two IUnknowns: the one inherited with the
 * interfaces and the nested inner_, which an aggregating outer object keeps.
 */
#pragma once
// The client object: one per OPC DA client, made by loClientCreate_agg,
// aggregatable. Holds the client's groups and its IOPCShutdown point.
#include <atomic>
#include <memory>

#include "lightopc/ServiceCore.h"

namespace lightopc {

class TDaServer final : public com::IOPCServer,
                  public com::IOPCCommon,
                  public com::IOPCBrowseServerAddressSpace,
                  public com::IOPCItemProperties,
                  public com::IConnectionPointContainer {
public:
    // *inner: the object's own IUnknown (the one an aggregating outer
    // object keeps), with one reference.
    TDaServer(std::shared_ptr<TServiceCore> core, std::shared_ptr<loClient> client, com::IUnknown* outer);
    // Adds no reference: the count starts at 1, and loClientCreate_agg passes that first one to
    // its caller with this pointer.
    com::IUnknown* Inner() { return &inner_; }
    // A reference on the object unless its last one went already; released
    // with Inner()->Release().
    bool TryAddRefInner();

    // One set of overrides serves the IUnknown part of all five bases, so each interface pointer
    // ends up in the same three methods.
    HRESULT QueryInterface(com::REFIID riid, void** object) override;
    com::ULONG AddRef() override;
    com::ULONG Release() override;

    // IOPCServer
    HRESULT AddGroup(com::LPCWSTR name, com::BOOL active, com::DWORD requestedRate, com::OPCHANDLE clientGroup,
                     com::LONG* timeBias, float* deadband, com::DWORD lcid, com::OPCHANDLE* serverGroup,
                     com::DWORD* revisedRate, com::REFIID riid, com::IUnknown** group) override;
    // The IOPCServer overload takes a locale; the IOPCCommon one further down has none, and only
    // the parameter lists tell them apart.
    HRESULT GetErrorString(HRESULT error, LCID locale, com::LPWSTR* text) override;
    HRESULT GetGroupByName(com::LPCWSTR name, com::REFIID riid, com::IUnknown** group) override;
    HRESULT GetStatus(com::OPCSERVERSTATUS** status) override;
    HRESULT RemoveGroup(com::OPCHANDLE serverGroup, com::BOOL force) override;
    HRESULT CreateGroupEnumerator(com::OPCENUMSCOPE scope, com::REFIID riid, com::IUnknown** enumerator) override;
    // IOPCCommon
    HRESULT SetLocaleID(LCID lcid) override;
    HRESULT GetLocaleID(LCID* lcid) override;
    HRESULT QueryAvailableLocaleIDs(com::DWORD* count, LCID** lcids) override;
    HRESULT GetErrorString(HRESULT error, com::LPWSTR* text) override;
    HRESULT SetClientName(com::LPCWSTR name) override;
    // IOPCBrowseServerAddressSpace
    HRESULT QueryOrganization(com::OPCNAMESPACETYPE* type) override;
    HRESULT ChangeBrowsePosition(com::OPCBROWSEDIRECTION direction, com::LPCWSTR name) override;
    HRESULT BrowseOPCItemIDs(com::OPCBROWSETYPE type, com::LPCWSTR filter, VARTYPE dataTypeFilter,
                             com::DWORD accessRightsFilter, com::IEnumString** names) override;
    HRESULT GetItemID(com::LPWSTR itemDataId, com::LPWSTR* itemId) override;
    HRESULT BrowseAccessPaths(com::LPCWSTR itemId, com::IEnumString** paths) override;
    // IOPCItemProperties
    HRESULT QueryAvailableProperties(com::LPWSTR itemId, com::DWORD* count, com::DWORD** propertyIds,
                                     com::LPWSTR** descriptions, VARTYPE** dataTypes) override;
    HRESULT GetItemProperties(com::LPWSTR itemId, com::DWORD count, com::DWORD* propertyIds, VARIANT** values,
                              HRESULT** errors) override;
    HRESULT LookupItemIDs(com::LPWSTR itemId, com::DWORD count, com::DWORD* propertyIds,
                          com::LPWSTR** newItemIds, HRESULT** errors) override;
    // IConnectionPointContainer
    HRESULT EnumConnectionPoints(com::IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(com::REFIID riid, com::IConnectionPoint** point) override;

private:
    // The non-delegating IUnknown.
    class TInner : public com::IUnknown {
    public:
        explicit TInner(TDaServer& self) : self_(self) {}
        HRESULT QueryInterface(com::REFIID riid, void** object) override;
        com::ULONG AddRef() override;
        com::ULONG Release() override;

    private:
        TDaServer& self_;
    };
    // One entry per property; the fields match the three arrays QueryAvailableProperties returns.
    struct TProperty {
        com::DWORD Id;
        VARTYPE Type;
        std::u16string Description;
    };

    // Private, so the object can't live on the stack or be deleted from outside; the nested TInner
    // still has access.
    ~TDaServer();
    // Under the mutex: the properties of a tag.
    std::vector<TProperty> PropertiesLocked(const TKitTag& tag) const;
    // Needs the mutex as well: loCacheUpdate and loPropListAssign rewrite a tag under it.
    HRESULT PropertyValueLocked(const TKitTag& tag, com::DWORD id, VARIANT& value) const;

    // A share of the core, which therefore outlasts loServiceDestroy while a client object
    // remains. Declared first, so it is destroyed after the members below.
    std::shared_ptr<TServiceCore> core_;
    std::shared_ptr<loClient> client_;
    TInner inner_{*this};
    // A plain pointer: under COM's aggregation rules a counted reference to the outer object would
    // form a cycle and keep both alive.
    com::IUnknown* controlling_;
    std::atomic<com::ULONG> count_{1};
    com::TConnectionPoint<com::IOPCShutdown> shutdown_;
};

}  // namespace lightopc
