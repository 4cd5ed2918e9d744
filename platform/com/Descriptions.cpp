// The descriptions of every interface declared in this layer.
#include "com/ClassObjects.h"
#include "com/InterfaceDescription.h"
#include "com/OpcDa.h"

namespace com {

namespace {

constexpr auto S = TParamKind::Scalar;
constexpr auto G = TParamKind::Guid;
constexpr auto T = TParamKind::Text;
constexpr auto V = TParamKind::Variant;
constexpr auto St = TParamKind::Struct;

const TInterfaceDescription kUnknown{
    "IUnknown", IUnknown::Iid, nullptr,
    {Method<&IUnknown::QueryInterface>("QueryInterface", {In("riid", G), OutInterface("object", 0)}),
     Method<&IUnknown::AddRef>("AddRef", {}),
     Method<&IUnknown::Release>("Release", {})}};

const TInterfaceDescription kClassFactory{
    "IClassFactory", IClassFactory::Iid, &kUnknown,
    {Method<&IClassFactory::CreateInstance>(
         "CreateInstance", {In("outer", TParamKind::Interface), In("riid", G), OutInterface("object", 1)}),
     Method<&IClassFactory::LockServer>("LockServer", {In("lock", S)})}};

// The four methods every enumerator has, of its element kind.
template <class I>
TInterfaceDescription Enumerator(const char* name, TParam element) {
    element.Direction = TDirection::Out;
    element.IsArray = true;
    element.SizeParam = 0;
    return {name, I::Iid, &kUnknown,
            {Method<&I::Next>("Next", {In("count", S), element, Out("fetched", S)}),
             Method<&I::Skip>("Skip", {In("count", S)}),
             Method<&I::Reset>("Reset", {}),
             Method<&I::Clone>("Clone", {OutInterface("copy", -1, name)})}};
}

TParam TaskText(const char* name) { return OutTask(name, T); }

const TInterfaceDescription kEnumString =
    Enumerator<IEnumString>("IEnumString", TaskText("texts"));
const TInterfaceDescription kEnumUnknown =
    Enumerator<IEnumUnknown>("IEnumUnknown", OutInterface("objects", -1));
const TInterfaceDescription kEnumConnections =
    Enumerator<IEnumConnections>("IEnumConnections", Out("connections", St, "CONNECTDATA"));
const TInterfaceDescription kEnumConnectionPoints =
    Enumerator<IEnumConnectionPoints>("IEnumConnectionPoints", OutInterface("points", -1, "IConnectionPoint"));
const TInterfaceDescription kEnumItemAttributes = [] {
    TInterfaceDescription d = Enumerator<IEnumOPCItemAttributes>(
        "IEnumOPCItemAttributes", OutTask("items", St, "OPCITEMATTRIBUTES"));
    d.Methods[0].Params[1].SizeParam = 2;  // the array holds `fetched` elements
    return d;
}();

const TInterfaceDescription kConnectionPoint{
    "IConnectionPoint", IConnectionPoint::Iid, &kUnknown,
    {Method<&IConnectionPoint::GetConnectionInterface>("GetConnectionInterface", {Out("iid", G)}),
     Method<&IConnectionPoint::GetConnectionPointContainer>(
         "GetConnectionPointContainer", {OutInterface("container", -1, "IConnectionPointContainer")}),
     Method<&IConnectionPoint::Advise>("Advise", {In("sink", TParamKind::Interface), Out("cookie", S)}),
     Method<&IConnectionPoint::Unadvise>("Unadvise", {In("cookie", S)}),
     Method<&IConnectionPoint::EnumConnections>("EnumConnections",
                                                {OutInterface("connections", -1, "IEnumConnections")})}};

const TInterfaceDescription kConnectionPointContainer{
    "IConnectionPointContainer", IConnectionPointContainer::Iid, &kUnknown,
    {Method<&IConnectionPointContainer::EnumConnectionPoints>(
         "EnumConnectionPoints", {OutInterface("points", -1, "IEnumConnectionPoints")}),
     Method<&IConnectionPointContainer::FindConnectionPoint>(
         "FindConnectionPoint", {In("riid", G), OutInterface("point", -1, "IConnectionPoint")})}};

const TInterfaceDescription kOPCServer{
    "IOPCServer", IOPCServer::Iid, &kUnknown,
    {Method<&IOPCServer::AddGroup>(
         "AddGroup", {In("name", T), In("active", S), In("requestedUpdateRate", S), In("clientGroup", S),
                      In("timeBias", S, "LONG*"), In("percentDeadband", S, "float*"), In("lcid", S),
                      Out("serverGroup", S), Out("revisedUpdateRate", S), In("riid", G),
                      OutInterface("group", 9)}),
     Method<&IOPCServer::GetErrorString>("GetErrorString", {In("error", S), In("locale", S), TaskText("text")}),
     Method<&IOPCServer::GetGroupByName>("GetGroupByName", {In("name", T), In("riid", G), OutInterface("group", 1)}),
     Method<&IOPCServer::GetStatus>("GetStatus", {OutTask("status", St, "OPCSERVERSTATUS")}),
     Method<&IOPCServer::RemoveGroup>("RemoveGroup", {In("serverGroup", S), In("force", S)}),
     Method<&IOPCServer::CreateGroupEnumerator>(
         "CreateGroupEnumerator", {In("scope", S), In("riid", G), OutInterface("enumerator", 1)})}};

const TInterfaceDescription kOPCCommon{
    "IOPCCommon", IOPCCommon::Iid, &kUnknown,
    {Method<&IOPCCommon::SetLocaleID>("SetLocaleID", {In("lcid", S)}),
     Method<&IOPCCommon::GetLocaleID>("GetLocaleID", {Out("lcid", S)}),
     Method<&IOPCCommon::QueryAvailableLocaleIDs>(
         "QueryAvailableLocaleIDs", {Out("count", S), OutTaskArray("lcids", S, 0)}),
     Method<&IOPCCommon::GetErrorString>("GetErrorString", {In("error", S), TaskText("text")}),
     Method<&IOPCCommon::SetClientName>("SetClientName", {In("name", T)})}};

const TInterfaceDescription kOPCShutdown{
    "IOPCShutdown", IOPCShutdown::Iid, &kUnknown,
    {Method<&IOPCShutdown::ShutdownRequest>("ShutdownRequest", {In("reason", T)})}};

const TInterfaceDescription kOPCBrowse{
    "IOPCBrowseServerAddressSpace", IOPCBrowseServerAddressSpace::Iid, &kUnknown,
    {Method<&IOPCBrowseServerAddressSpace::QueryOrganization>("QueryOrganization", {Out("type", S)}),
     Method<&IOPCBrowseServerAddressSpace::ChangeBrowsePosition>(
         "ChangeBrowsePosition", {In("direction", S), In("name", T)}),
     Method<&IOPCBrowseServerAddressSpace::BrowseOPCItemIDs>(
         "BrowseOPCItemIDs", {In("type", S), In("filter", T), In("dataTypeFilter", S),
                              In("accessRightsFilter", S), OutInterface("names", -1, "IEnumString")}),
     Method<&IOPCBrowseServerAddressSpace::GetItemID>("GetItemID", {In("itemDataId", T), TaskText("itemId")}),
     Method<&IOPCBrowseServerAddressSpace::BrowseAccessPaths>(
         "BrowseAccessPaths", {In("itemId", T), OutInterface("paths", -1, "IEnumString")})}};

const TInterfaceDescription kOPCItemProperties{
    "IOPCItemProperties", IOPCItemProperties::Iid, &kUnknown,
    {Method<&IOPCItemProperties::QueryAvailableProperties>(
         "QueryAvailableProperties", {In("itemId", T), Out("count", S), OutTaskArray("propertyIds", S, 1),
                                      OutTaskArray("descriptions", T, 1), OutTaskArray("dataTypes", S, 1)}),
     Method<&IOPCItemProperties::GetItemProperties>(
         "GetItemProperties", {In("itemId", T), In("count", S), InArray("propertyIds", S, 1),
                               OutTaskArray("values", V, 1), OutTaskArray("errors", S, 1)}),
     Method<&IOPCItemProperties::LookupItemIDs>(
         "LookupItemIDs", {In("itemId", T), In("count", S), InArray("propertyIds", S, 1),
                           OutTaskArray("newItemIds", T, 1), OutTaskArray("errors", S, 1)})}};

const TInterfaceDescription kOPCItemMgt{
    "IOPCItemMgt", IOPCItemMgt::Iid, &kUnknown,
    {Method<&IOPCItemMgt::AddItems>(
         "AddItems", {In("count", S), InArray("items", St, 0, "OPCITEMDEF"),
                      OutTaskArray("results", St, 0, "OPCITEMRESULT"), OutTaskArray("errors", S, 0)}),
     Method<&IOPCItemMgt::ValidateItems>(
         "ValidateItems", {In("count", S), InArray("items", St, 0, "OPCITEMDEF"), In("blobUpdate", S),
                           OutTaskArray("results", St, 0, "OPCITEMRESULT"), OutTaskArray("errors", S, 0)}),
     Method<&IOPCItemMgt::RemoveItems>(
         "RemoveItems", {In("count", S), InArray("serverItems", S, 0), OutTaskArray("errors", S, 0)}),
     Method<&IOPCItemMgt::SetActiveState>(
         "SetActiveState", {In("count", S), InArray("serverItems", S, 0), In("active", S),
                            OutTaskArray("errors", S, 0)}),
     Method<&IOPCItemMgt::SetClientHandles>(
         "SetClientHandles", {In("count", S), InArray("serverItems", S, 0), InArray("clientItems", S, 0),
                              OutTaskArray("errors", S, 0)}),
     Method<&IOPCItemMgt::SetDatatypes>(
         "SetDatatypes", {In("count", S), InArray("serverItems", S, 0), InArray("requestedTypes", S, 0),
                          OutTaskArray("errors", S, 0)}),
     Method<&IOPCItemMgt::CreateEnumerator>("CreateEnumerator", {In("riid", G), OutInterface("enumerator", 0)})}};

const TInterfaceDescription kOPCGroupStateMgt{
    "IOPCGroupStateMgt", IOPCGroupStateMgt::Iid, &kUnknown,
    {Method<&IOPCGroupStateMgt::GetState>(
         "GetState", {Out("updateRate", S), Out("active", S), TaskText("name"), Out("timeBias", S),
                      Out("percentDeadband", S), Out("lcid", S), Out("clientGroup", S), Out("serverGroup", S)}),
     Method<&IOPCGroupStateMgt::SetState>(
         "SetState", {In("requestedUpdateRate", S, "DWORD*"), Out("revisedUpdateRate", S),
                      In("active", S, "BOOL*"), In("timeBias", S, "LONG*"), In("percentDeadband", S, "float*"),
                      In("lcid", S, "LCID*"), In("clientGroup", S, "OPCHANDLE*")}),
     Method<&IOPCGroupStateMgt::SetName>("SetName", {In("name", T)}),
     Method<&IOPCGroupStateMgt::CloneGroup>("CloneGroup", {In("name", T), In("riid", G), OutInterface("group", 1)})}};

const TInterfaceDescription kOPCSyncIO{
    "IOPCSyncIO", IOPCSyncIO::Iid, &kUnknown,
    {Method<&IOPCSyncIO::Read>(
         "Read", {In("source", S), In("count", S), InArray("serverItems", S, 1),
                  OutTaskArray("values", St, 1, "OPCITEMSTATE"), OutTaskArray("errors", S, 1)}),
     Method<&IOPCSyncIO::Write>(
         "Write", {In("count", S), InArray("serverItems", S, 0), InArray("values", V, 0),
                   OutTaskArray("errors", S, 0)})}};

const TInterfaceDescription kOPCAsyncIO2{
    "IOPCAsyncIO2", IOPCAsyncIO2::Iid, &kUnknown,
    {Method<&IOPCAsyncIO2::Read>(
         "Read", {In("count", S), InArray("serverItems", S, 0), In("transactionId", S), Out("cancelId", S),
                  OutTaskArray("errors", S, 0)}),
     Method<&IOPCAsyncIO2::Write>(
         "Write", {In("count", S), InArray("serverItems", S, 0), InArray("values", V, 0), In("transactionId", S),
                   Out("cancelId", S), OutTaskArray("errors", S, 0)}),
     Method<&IOPCAsyncIO2::Refresh2>("Refresh2", {In("source", S), In("transactionId", S), Out("cancelId", S)}),
     Method<&IOPCAsyncIO2::Cancel2>("Cancel2", {In("cancelId", S)}),
     Method<&IOPCAsyncIO2::SetEnable>("SetEnable", {In("enable", S)}),
     Method<&IOPCAsyncIO2::GetEnable>("GetEnable", {Out("enable", S)})}};

// The arrays of a data or read-complete callback, all of `count` elements.
std::vector<TParam> DataCallbackParams() {
    return {In("transactionId", S), In("group", S), In("masterQuality", S), In("masterError", S), In("count", S),
            InArray("clientItems", S, 4), InArray("values", V, 4), InArray("qualities", S, 4),
            InArray("timeStamps", S, 4, "FILETIME"), InArray("errors", S, 4)};
}

const TInterfaceDescription kOPCDataCallback{
    "IOPCDataCallback", IOPCDataCallback::Iid, &kUnknown,
    {Method<&IOPCDataCallback::OnDataChange>("OnDataChange", DataCallbackParams()),
     Method<&IOPCDataCallback::OnReadComplete>("OnReadComplete", DataCallbackParams()),
     Method<&IOPCDataCallback::OnWriteComplete>(
         "OnWriteComplete", {In("transactionId", S), In("group", S), In("masterError", S), In("count", S),
                             InArray("clientItems", S, 3), InArray("errors", S, 3)}),
     Method<&IOPCDataCallback::OnCancelComplete>("OnCancelComplete", {In("transactionId", S), In("group", S)})}};

}  // namespace

const std::vector<const TInterfaceDescription*>& AllInterfaceDescriptions() {
    static const std::vector<const TInterfaceDescription*> all{
        &kUnknown, &kClassFactory, &kEnumString, &kEnumUnknown, &kEnumConnections,
        &kEnumConnectionPoints, &kConnectionPoint, &kConnectionPointContainer, &kOPCServer,
        &kOPCCommon, &kOPCShutdown, &kOPCBrowse, &kOPCItemProperties, &kOPCItemMgt,
        &kEnumItemAttributes, &kOPCGroupStateMgt, &kOPCSyncIO, &kOPCAsyncIO2, &kOPCDataCallback};
    return all;
}

const TInterfaceDescription* FindInterfaceDescription(REFIID iid) {
    for (const auto* d : AllInterfaceDescriptions())
        if (d->Iid == iid) return d;
    return nullptr;
}

}  // namespace com
