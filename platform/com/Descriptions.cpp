// The descriptions of every interface declared in this layer.
#include "com/ClassObjects.h"
#include "com/InterfaceDescription.h"
#include "com/OpcHda.h"

namespace com {

namespace {

// Short names for the parameter kinds used in the tables. S covers numbers, handles and flags, and
// also FILETIME, which is then given as the type name; St comes with the name of its record type.
constexpr auto S = TParamKind::Scalar;
constexpr auto G = TParamKind::Guid;
constexpr auto T = TParamKind::Text;
constexpr auto V = TParamKind::Variant;
constexpr auto St = TParamKind::Struct;

// The root of the tables: its base is null, and the others point to it. References between
// parameters count from zero without the this pointer, so the 0 given for object means riid, the
// parameter that says which interface comes back.
const TInterfaceDescription kUnknown{
    "IUnknown", IUnknown::Iid, nullptr,
    {Method<&IUnknown::QueryInterface>("QueryInterface", {In("riid", G), OutInterface("object", 0)}),
     Method<&IUnknown::AddRef>("AddRef", {}),
     Method<&IUnknown::Release>("Release", {})}};

// Only the two methods this interface adds are listed; the three of IUnknown are reached through
// the base pointer. In CreateInstance the outer object comes first, so object refers to parameter
// 1 for its IID.
const TInterfaceDescription kClassFactory{
    "IClassFactory", IClassFactory::Iid, &kUnknown,
    {Method<&IClassFactory::CreateInstance>(
         "CreateInstance", {In("outer", TParamKind::Interface), In("riid", G), OutInterface("object", 1)}),
     Method<&IClassFactory::LockServer>("LockServer", {In("lock", S)})}};

// The four methods every enumerator has, of its element kind.
template <class I>
TInterfaceDescription Enumerator(const char* name, TParam element) {
    // The caller describes a single element; these lines turn that copy into the array Next fills.
    // SizeParam 0 is count, the room offered, and FilledParam 2 is fetched, the number delivered.
    // With count 10 and fetched 3, only the first three elements hold anything.
    element.Direction = TDirection::Out;
    element.IsArray = true;
    element.SizeParam = 0;
    element.FilledParam = 2;
    // Clone has no IID parameter, hence the -1; the copy has the enumerator's own interface, so
    // its name is passed on instead.
    return {name, I::Iid, &kUnknown,
            {Method<&I::Next>("Next", {In("count", S), element, Out("fetched", S)}),
             Method<&I::Skip>("Skip", {In("count", S)}),
             Method<&I::Reset>("Reset", {}),
             Method<&I::Clone>("Clone", {OutInterface("copy", -1, name)})}};
}

// A text that the method hands back in task memory, which by COM's rule the caller frees with
// CoTaskMemFree.
TParam TaskText(const char* name) { return OutTask(name, T); }

// The array of pointers is the caller's, but the texts are allocated one by one, so a caller frees
// as many texts as were fetched.
const TInterfaceDescription kEnumString =
    Enumerator<IEnumString>("IEnumString", TaskText("texts"));
// Neither an IID parameter nor an interface name is given, unlike for the connection points below:
// the elements are plain IUnknown pointers.
const TInterfaceDescription kEnumUnknown =
    Enumerator<IEnumUnknown>("IEnumUnknown", OutInterface("objects", -1));
// The elements are records written straight into the caller's array, so this is Out and not
// OutTask. A CONNECTDATA carries an interface pointer beside its cookie, and by COM's rule the
// receiver releases that pointer.
const TInterfaceDescription kEnumConnections =
    Enumerator<IEnumConnections>("IEnumConnections", Out("connections", St, "CONNECTDATA"));
// Next has no IID to tell what its pointers are, so the element names IConnectionPoint itself.
const TInterfaceDescription kEnumConnectionPoints =
    Enumerator<IEnumConnectionPoints>("IEnumConnectionPoints", OutInterface("points", -1, "IConnectionPoint"));
// Next of this OPC enumerator breaks the usual COM pattern: the server allocates the array, and
// its length is known only after the call. The common description is built first and then
// corrected for that one parameter.
const TInterfaceDescription kEnumItemAttributes = [] {
    // The corrections below rely on the order in which Enumerator lists things: Methods[0] is
    // Next, and Params[1] is the element array that follows count. A change of order there must be
    // carried over here.
    TInterfaceDescription d = Enumerator<IEnumOPCItemAttributes>(
        "IEnumOPCItemAttributes", OutTask("items", St, "OPCITEMATTRIBUTES"));
    d.Methods[0].Params[1].SizeParam = 2;  // the array holds `fetched` elements
    // The size is now the fetched count itself, so no second parameter tells how much is filled;
    // -1 refers to none.
    d.Methods[0].Params[1].FilledParam = -1;
    return d;
}();

// Advise takes the sink without an IID, because the connection point itself asks the sink for the
// interface it needs, as TConnectionPoint::Advise does. The cookie it gives out is what Unadvise
// takes.
const TInterfaceDescription kConnectionPoint{
    "IConnectionPoint", IConnectionPoint::Iid, &kUnknown,
    {Method<&IConnectionPoint::GetConnectionInterface>("GetConnectionInterface", {Out("iid", G)}),
     Method<&IConnectionPoint::GetConnectionPointContainer>(
         "GetConnectionPointContainer", {OutInterface("container", -1, "IConnectionPointContainer")}),
     Method<&IConnectionPoint::Advise>("Advise", {In("sink", TParamKind::Interface), Out("cookie", S)}),
     Method<&IConnectionPoint::Unadvise>("Unadvise", {In("cookie", S)}),
     Method<&IConnectionPoint::EnumConnections>("EnumConnections",
                                                {OutInterface("connections", -1, "IEnumConnections")})}};

// The riid of FindConnectionPoint names the sink interface wanted, not the interface of the
// result. So point is tied to IConnectionPoint by name with -1; referring to parameter 0 would
// describe the returned pointer as the wrong interface.
const TInterfaceDescription kConnectionPointContainer{
    "IConnectionPointContainer", IConnectionPointContainer::Iid, &kUnknown,
    {Method<&IConnectionPointContainer::EnumConnectionPoints>(
         "EnumConnectionPoints", {OutInterface("points", -1, "IEnumConnectionPoints")}),
     Method<&IConnectionPointContainer::FindConnectionPoint>(
         "FindConnectionPoint", {In("riid", G), OutInterface("point", -1, "IConnectionPoint")})}};

// In AddGroup, group refers to 9: from name at 0 and active at 1, the count runs through
// serverGroup at 7 and revisedUpdateRate at 8 to riid at 9. A parameter added before riid would
// shift that index. timeBias and percentDeadband carry pointer types because a client may pass
// null for them.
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

// In QueryAvailableLocaleIDs the count that sizes lcids is itself an output, so the array's length
// can be read only after the call. GetErrorString takes no locale, unlike the one in IOPCServer;
// in OPC the locale set with SetLocaleID applies.
const TInterfaceDescription kOPCCommon{
    "IOPCCommon", IOPCCommon::Iid, &kUnknown,
    {Method<&IOPCCommon::SetLocaleID>("SetLocaleID", {In("lcid", S)}),
     Method<&IOPCCommon::GetLocaleID>("GetLocaleID", {Out("lcid", S)}),
     Method<&IOPCCommon::QueryAvailableLocaleIDs>(
         "QueryAvailableLocaleIDs", {Out("count", S), OutTaskArray("lcids", S, 0)}),
     Method<&IOPCCommon::GetErrorString>("GetErrorString", {In("error", S), TaskText("text")}),
     Method<&IOPCCommon::SetClientName>("SetClientName", {In("name", T)})}};

// The client implements this interface and the server calls it, so the reason is an input that
// travels from server to client.
const TInterfaceDescription kOPCShutdown{
    "IOPCShutdown", IOPCShutdown::Iid, &kUnknown,
    {Method<&IOPCShutdown::ShutdownRequest>("ShutdownRequest", {In("reason", T)})}};

// Names and access paths come back as string enumerators and not as counted arrays, so no size is
// needed. The methods have no IID parameter, and the enumerator's interface is given by name.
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

// Parameter 1 is the count in all three methods, but its direction differs.
// QueryAvailableProperties returns it, so the server decides the length; the other two receive it,
// and it sizes both the ids going in and the arrays coming back. Three property ids bring three
// values and three errors.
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

// The arrays here are tied to count at 0, those going in and those coming back, so entry i of
// errors belongs to entry i of the input. Five items of which one is refused still bring five
// results and five errors. Only CreateEnumerator has no count; its 0 refers to riid.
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

// The settings passed to SetState have pointer types because in OPC a null pointer leaves that
// setting as it is. GetState returns the same settings as plain outputs. The revised update rate
// is an output placed among the inputs, second in the list, and the order must stay that of the
// C++ method.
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

// The index differs between the two methods: Read has source in front, which puts count at 1,
// while Write begins with count at 0.
const TInterfaceDescription kOPCSyncIO{
    "IOPCSyncIO", IOPCSyncIO::Iid, &kUnknown,
    {Method<&IOPCSyncIO::Read>(
         "Read", {In("source", S), In("count", S), InArray("serverItems", S, 1),
                  OutTaskArray("values", St, 1, "OPCITEMSTATE"), OutTaskArray("errors", S, 1)}),
     Method<&IOPCSyncIO::Write>(
         "Write", {In("count", S), InArray("serverItems", S, 0), InArray("values", V, 0),
                   OutTaskArray("errors", S, 0)})}};

// Read and Write only start the work, so they return a cancel id and one error per item; values
// and final results arrive later through IOPCDataCallback with the same transaction id. That id
// follows the handles here, so the arrays still refer to count at 0, unlike in the asynchronous
// HDA interfaces.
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
    // Four scalars come before count, which puts it at 4. The five arrays run in parallel: element
    // i of each concerns the same item. OnDataChange and OnReadComplete take the same parameters
    // and share this list.
    return {In("transactionId", S), In("group", S), In("masterQuality", S), In("masterError", S), In("count", S),
            InArray("clientItems", S, 4), InArray("values", V, 4), InArray("qualities", S, 4),
            InArray("timeStamps", S, 4, "FILETIME"), InArray("errors", S, 4)};
}

// The client implements this interface, so its inputs flow from server to client and nothing is
// handed back. OnWriteComplete has no master quality, which moves its count from 4 to 3.
const TInterfaceDescription kOPCDataCallback{
    "IOPCDataCallback", IOPCDataCallback::Iid, &kUnknown,
    {Method<&IOPCDataCallback::OnDataChange>("OnDataChange", DataCallbackParams()),
     Method<&IOPCDataCallback::OnReadComplete>("OnReadComplete", DataCallbackParams()),
     Method<&IOPCDataCallback::OnWriteComplete>(
         "OnWriteComplete", {In("transactionId", S), In("group", S), In("masterError", S), In("count", S),
                             InArray("clientItems", S, 3), InArray("errors", S, 3)}),
     Method<&IOPCDataCallback::OnCancelComplete>("OnCancelComplete", {In("transactionId", S), In("group", S)})}};

// OPC HDA: start and end records are in/out (relative times come back
// resolved); every per-item array holds `count` elements.
TParam HdaTime(const char* name) { return InOut(name, St, "OPCHDA_TIME"); }
// A FILETIME passed by value. The tables use it for resample and update intervals, so it holds a
// length of time in units of 100 ns and not a date: one second is 10000000. Points in time that
// bound a read go through HdaTime instead.
TParam FileTime(const char* name) { return In(name, S, "FILETIME"); }

// The browse position belongs to the browser object: ChangeBrowsePosition moves it and
// GetBranchPosition reads it back, which is why the latter takes no input. GetEnum has no IID
// parameter, so its result is named as a string enumerator.
const TInterfaceDescription kHdaBrowser{
    "IOPCHDA_Browser", IOPCHDA_Browser::Iid, &kUnknown,
    {Method<&IOPCHDA_Browser::GetEnum>("GetEnum", {In("browseType", S), OutInterface("names", -1, "IEnumString")}),
     Method<&IOPCHDA_Browser::ChangeBrowsePosition>("ChangeBrowsePosition", {In("direction", S), In("name", T)}),
     Method<&IOPCHDA_Browser::GetItemID>("GetItemID", {In("node", T), TaskText("itemId")}),
     Method<&IOPCHDA_Browser::GetBranchPosition>("GetBranchPosition", {TaskText("branchPosition")})}};

// In GetItemAttributes and GetAggregates count is an output that sizes parallel arrays; in the
// handle methods it is the caller's input. GetHistorianStatus returns its two times in task
// memory, while the numbers beside them go into the caller's variables. In CreateBrowse count is
// the number of filter conditions, each made of an attribute id, an operator and a value, with an
// error of its own.
const TInterfaceDescription kHdaServer{
    "IOPCHDA_Server", IOPCHDA_Server::Iid, &kUnknown,
    {Method<&IOPCHDA_Server::GetItemAttributes>(
         "GetItemAttributes", {Out("count", S), OutTaskArray("attributeIds", S, 0), OutTaskArray("names", T, 0),
                               OutTaskArray("descriptions", T, 0), OutTaskArray("dataTypes", S, 0)}),
     Method<&IOPCHDA_Server::GetAggregates>(
         "GetAggregates", {Out("count", S), OutTaskArray("aggregateIds", S, 0), OutTaskArray("names", T, 0),
                           OutTaskArray("descriptions", T, 0)}),
     Method<&IOPCHDA_Server::GetHistorianStatus>(
         "GetHistorianStatus", {Out("status", S), OutTask("currentTime", S, "FILETIME"),
                                OutTask("startTime", S, "FILETIME"), Out("majorVersion", S), Out("minorVersion", S),
                                Out("buildNumber", S), Out("maxReturnValues", S), TaskText("statusText"),
                                TaskText("vendorInfo")}),
     Method<&IOPCHDA_Server::GetItemHandles>(
         "GetItemHandles", {In("count", S), InArray("itemIds", T, 0), InArray("clientHandles", S, 0),
                            OutTaskArray("serverHandles", S, 0), OutTaskArray("errors", S, 0)}),
     Method<&IOPCHDA_Server::ReleaseItemHandles>(
         "ReleaseItemHandles", {In("count", S), InArray("serverHandles", S, 0), OutTaskArray("errors", S, 0)}),
     Method<&IOPCHDA_Server::ValidateItemIDs>(
         "ValidateItemIDs", {In("count", S), InArray("itemIds", T, 0), OutTaskArray("errors", S, 0)}),
     Method<&IOPCHDA_Server::CreateBrowse>(
         "CreateBrowse", {In("count", S), InArray("attributeIds", S, 0), InArray("operators", S, 0),
                          InArray("filters", V, 0), OutInterface("browser", -1, "IOPCHDA_Browser"),
                          OutTaskArray("errors", S, 0)})}};

// Arrays refer to the position of count, which moves with what precedes it: 4 in ReadRaw, 3 in
// ReadProcessed. ReadAtTime has two counts, so timeStamps refers to 0 and the handles to 2; ten
// times and three items bring back three OPCHDA_ITEM records, not thirty. ReadAttribute takes one
// item handle, and its count is the number of attributes.
const TInterfaceDescription kHdaSyncRead{
    "IOPCHDA_SyncRead", IOPCHDA_SyncRead::Iid, &kUnknown,
    {Method<&IOPCHDA_SyncRead::ReadRaw>(
         "ReadRaw", {HdaTime("start"), HdaTime("end"), In("numValues", S), In("bounds", S), In("count", S),
                     InArray("serverHandles", S, 4), OutTaskArray("items", St, 4, "OPCHDA_ITEM"),
                     OutTaskArray("errors", S, 4)}),
     Method<&IOPCHDA_SyncRead::ReadProcessed>(
         "ReadProcessed", {HdaTime("start"), HdaTime("end"), FileTime("resampleInterval"), In("count", S),
                           InArray("serverHandles", S, 3), InArray("aggregates", S, 3),
                           OutTaskArray("items", St, 3, "OPCHDA_ITEM"), OutTaskArray("errors", S, 3)}),
     Method<&IOPCHDA_SyncRead::ReadAtTime>(
         "ReadAtTime", {In("numTimeStamps", S), InArray("timeStamps", S, 0, "FILETIME"), In("count", S),
                        InArray("serverHandles", S, 2), OutTaskArray("items", St, 2, "OPCHDA_ITEM"),
                        OutTaskArray("errors", S, 2)}),
     Method<&IOPCHDA_SyncRead::ReadModified>(
         "ReadModified", {HdaTime("start"), HdaTime("end"), In("numValues", S), In("count", S),
                          InArray("serverHandles", S, 3), OutTaskArray("items", St, 3, "OPCHDA_MODIFIEDITEM"),
                          OutTaskArray("errors", S, 3)}),
     Method<&IOPCHDA_SyncRead::ReadAttribute>(
         "ReadAttribute", {HdaTime("start"), HdaTime("end"), In("serverHandle", S), In("count", S),
                           InArray("attributeIds", S, 3), OutTaskArray("attributes", St, 3, "OPCHDA_ATTRIBUTE"),
                           OutTaskArray("errors", S, 3)})}};

// The value updates of the synchronous and asynchronous interfaces; the
// asynchronous ones begin with a transaction and end with a cancel id.
std::vector<TParam> HdaValueUpdate(bool async) {
    // The position of count once the list is complete: 0 in the synchronous form, 1 when a
    // transaction id stands before it.
    const int n = async ? 1 : 0;
    std::vector<TParam> params{In("count", S), InArray("serverHandles", S, n),
                               InArray("timeStamps", S, n, "FILETIME"), InArray("values", V, n),
                               InArray("qualities", S, n)};
    if (async) {
        // Put in front after the other parameters were built; their references already allow for
        // the shift through n. Without that, the arrays would take the transaction id as their
        // length.
        params.insert(params.begin(), In("transactionId", S));
        params.push_back(Out("cancelId", S));
    }
    // The errors come last in both forms. The synchronous list has six parameters with errors at
    // 5; the asynchronous one has eight, with cancelId at 6 and errors at 7.
    params.push_back(OutTaskArray("errors", S, n));
    return params;
}

// Insert, Replace and InsertReplace have the same parameters and share one builder. DeleteRaw
// applies one time range to the listed items, while DeleteAtTime pairs handle i with time i:
// removing three times of one item means passing its handle three times.
const TInterfaceDescription kHdaSyncUpdate{
    "IOPCHDA_SyncUpdate", IOPCHDA_SyncUpdate::Iid, &kUnknown,
    {Method<&IOPCHDA_SyncUpdate::QueryCapabilities>("QueryCapabilities", {Out("capabilities", S)}),
     Method<&IOPCHDA_SyncUpdate::Insert>("Insert", HdaValueUpdate(false)),
     Method<&IOPCHDA_SyncUpdate::Replace>("Replace", HdaValueUpdate(false)),
     Method<&IOPCHDA_SyncUpdate::InsertReplace>("InsertReplace", HdaValueUpdate(false)),
     Method<&IOPCHDA_SyncUpdate::DeleteRaw>(
         "DeleteRaw", {HdaTime("start"), HdaTime("end"), In("count", S), InArray("serverHandles", S, 2),
                       OutTaskArray("errors", S, 2)}),
     Method<&IOPCHDA_SyncUpdate::DeleteAtTime>(
         "DeleteAtTime", {In("count", S), InArray("serverHandles", S, 0), InArray("timeStamps", S, 0, "FILETIME"),
                          OutTaskArray("errors", S, 0)})}};

// The reads repeat those of IOPCHDA_SyncRead with a transaction id in front, so each index is one
// higher: 5 for 4 in ReadRaw, and 1 and 3 for 0 and 2 in ReadAtTime. In place of records they
// return a cancel id and the errors; the records come through IOPCHDA_DataCallback. The two Advise
// methods have no end time, since they go on delivering until cancelled.
const TInterfaceDescription kHdaAsyncRead{
    "IOPCHDA_AsyncRead", IOPCHDA_AsyncRead::Iid, &kUnknown,
    {Method<&IOPCHDA_AsyncRead::ReadRaw>(
         "ReadRaw", {In("transactionId", S), HdaTime("start"), HdaTime("end"), In("numValues", S), In("bounds", S),
                     In("count", S), InArray("serverHandles", S, 5), Out("cancelId", S),
                     OutTaskArray("errors", S, 5)}),
     Method<&IOPCHDA_AsyncRead::AdviseRaw>(
         "AdviseRaw", {In("transactionId", S), HdaTime("start"), FileTime("updateInterval"), In("count", S),
                       InArray("serverHandles", S, 3), Out("cancelId", S), OutTaskArray("errors", S, 3)}),
     Method<&IOPCHDA_AsyncRead::ReadProcessed>(
         "ReadProcessed", {In("transactionId", S), HdaTime("start"), HdaTime("end"), FileTime("resampleInterval"),
                           In("count", S), InArray("serverHandles", S, 4), InArray("aggregates", S, 4),
                           Out("cancelId", S), OutTaskArray("errors", S, 4)}),
     Method<&IOPCHDA_AsyncRead::AdviseProcessed>(
         "AdviseProcessed", {In("transactionId", S), HdaTime("start"), FileTime("resampleInterval"), In("count", S),
                             InArray("serverHandles", S, 3), InArray("aggregates", S, 3), In("numIntervals", S),
                             Out("cancelId", S), OutTaskArray("errors", S, 3)}),
     Method<&IOPCHDA_AsyncRead::ReadAtTime>(
         "ReadAtTime", {In("transactionId", S), In("numTimeStamps", S), InArray("timeStamps", S, 1, "FILETIME"),
                        In("count", S), InArray("serverHandles", S, 3), Out("cancelId", S),
                        OutTaskArray("errors", S, 3)}),
     Method<&IOPCHDA_AsyncRead::ReadModified>(
         "ReadModified", {In("transactionId", S), HdaTime("start"), HdaTime("end"), In("numValues", S),
                          In("count", S), InArray("serverHandles", S, 4), Out("cancelId", S),
                          OutTaskArray("errors", S, 4)}),
     Method<&IOPCHDA_AsyncRead::ReadAttribute>(
         "ReadAttribute", {In("transactionId", S), HdaTime("start"), HdaTime("end"), In("serverHandle", S),
                           In("count", S), InArray("attributeIds", S, 4), Out("cancelId", S),
                           OutTaskArray("errors", S, 4)}),
     Method<&IOPCHDA_AsyncRead::Cancel>("Cancel", {In("cancelId", S)})}};

// As with the reads, the leading transaction id moves count up by one: to 3 in DeleteRaw and to 1
// in DeleteAtTime. The cancel id each update returns is the one Cancel takes.
const TInterfaceDescription kHdaAsyncUpdate{
    "IOPCHDA_AsyncUpdate", IOPCHDA_AsyncUpdate::Iid, &kUnknown,
    {Method<&IOPCHDA_AsyncUpdate::QueryCapabilities>("QueryCapabilities", {Out("capabilities", S)}),
     Method<&IOPCHDA_AsyncUpdate::Insert>("Insert", HdaValueUpdate(true)),
     Method<&IOPCHDA_AsyncUpdate::Replace>("Replace", HdaValueUpdate(true)),
     Method<&IOPCHDA_AsyncUpdate::InsertReplace>("InsertReplace", HdaValueUpdate(true)),
     Method<&IOPCHDA_AsyncUpdate::DeleteRaw>(
         "DeleteRaw", {In("transactionId", S), HdaTime("start"), HdaTime("end"), In("count", S),
                       InArray("serverHandles", S, 3), Out("cancelId", S), OutTaskArray("errors", S, 3)}),
     Method<&IOPCHDA_AsyncUpdate::DeleteAtTime>(
         "DeleteAtTime", {In("transactionId", S), In("count", S), InArray("serverHandles", S, 1),
                          InArray("timeStamps", S, 1, "FILETIME"), Out("cancelId", S), OutTaskArray("errors", S, 1)}),
     Method<&IOPCHDA_AsyncUpdate::Cancel>("Cancel", {In("cancelId", S)})}};

// A callback's records and errors, `count` of each.
std::vector<TParam> HdaCallbackResults(const char* records, TParamKind kind, const char* type,
                                       bool withClientHandle = false) {
    // The callbacks built here open with these two; a client handle, when there is one, comes
    // third, ahead of count.
    std::vector<TParam> params{In("transactionId", S), In("status", S)};
    if (withClientHandle) params.push_back(In("clientHandle", S));
    // Taken while count is not yet in the list, so the size equals the index count is about to
    // get: 2 as a rule, 3 with a client handle. Read after the next line it would be one too high,
    // and the arrays would refer to themselves or their neighbour.
    const int countAt = int(params.size());
    params.push_back(In("count", S));
    // Records and errors have the same length, so both refer to count; error i tells how record i
    // fared.
    params.push_back(InArray(records, kind, countAt, type));
    params.push_back(InArray("errors", S, countAt));
    return params;
}

// The client implements this interface and receives the results of the asynchronous calls. Only
// OnReadAttributeComplete passes a client handle, because its records are attributes of a single
// item; its count therefore stands at 3 and not 2. OnCancelComplete carries no results, so its one
// parameter is written out without the builder.
const TInterfaceDescription kHdaDataCallback{
    "IOPCHDA_DataCallback", IOPCHDA_DataCallback::Iid, &kUnknown,
    {Method<&IOPCHDA_DataCallback::OnDataChange>("OnDataChange", HdaCallbackResults("items", St, "OPCHDA_ITEM")),
     Method<&IOPCHDA_DataCallback::OnReadComplete>("OnReadComplete",
                                                   HdaCallbackResults("items", St, "OPCHDA_ITEM")),
     Method<&IOPCHDA_DataCallback::OnReadModifiedComplete>(
         "OnReadModifiedComplete", HdaCallbackResults("items", St, "OPCHDA_MODIFIEDITEM")),
     Method<&IOPCHDA_DataCallback::OnReadAttributeComplete>(
         "OnReadAttributeComplete", HdaCallbackResults("attributes", St, "OPCHDA_ATTRIBUTE", true)),
     Method<&IOPCHDA_DataCallback::OnReadAnnotations>(
         "OnReadAnnotations", HdaCallbackResults("annotations", St, "OPCHDA_ANNOTATION")),
     Method<&IOPCHDA_DataCallback::OnInsertAnnotations>("OnInsertAnnotations",
                                                        HdaCallbackResults("clientHandles", S, "")),
     // Each element points to the records of one item.
     Method<&IOPCHDA_DataCallback::OnPlayback>("OnPlayback", HdaCallbackResults("items", St, "OPCHDA_ITEM*")),
     Method<&IOPCHDA_DataCallback::OnUpdateComplete>("OnUpdateComplete",
                                                     HdaCallbackResults("clientHandles", S, "")),
     Method<&IOPCHDA_DataCallback::OnCancelComplete>("OnCancelComplete", {In("cancelId", S)})}};

}  // namespace

const std::vector<const TInterfaceDescription*>& AllInterfaceDescriptions() {
    // Built on the first call, which C++ makes thread-safe for a local static, and not changed
    // afterwards. It holds pointers to the tables above and owns nothing. A new table must be
    // added here too, or neither lookup finds it.
    static const std::vector<const TInterfaceDescription*> all{
        &kUnknown, &kClassFactory, &kEnumString, &kEnumUnknown, &kEnumConnections,
        &kEnumConnectionPoints, &kConnectionPoint, &kConnectionPointContainer, &kOPCServer,
        &kOPCCommon, &kOPCShutdown, &kOPCBrowse, &kOPCItemProperties, &kOPCItemMgt,
        &kEnumItemAttributes, &kOPCGroupStateMgt, &kOPCSyncIO, &kOPCAsyncIO2, &kOPCDataCallback,
        &kHdaBrowser, &kHdaServer, &kHdaSyncRead, &kHdaSyncUpdate, &kHdaAsyncRead, &kHdaAsyncUpdate,
        &kHdaDataCallback};
    return all;
}

// Walks the list and compares names exactly, case included; the name must not be null, since
// strcmp reads it. The interface names given in OutInterface entries, such as "IEnumString", are
// names of tables in this list. An unknown name gives null.
const TInterfaceDescription* FindInterfaceDescriptionByName(const char* name) {
    for (const auto* d : AllInterfaceDescriptions())
        if (std::strcmp(d->Name, name) == 0) return d;
    return nullptr;
}

// The same walk by IID, for callers that have the identifier and not the name. Null means the
// interface has no table here. The result points to a static table, so the caller must not free
// it.
const TInterfaceDescription* FindInterfaceDescription(REFIID iid) {
    for (const auto* d : AllInterfaceDescriptions())
        if (d->Iid == iid) return d;
    return nullptr;
}

}  // namespace com
