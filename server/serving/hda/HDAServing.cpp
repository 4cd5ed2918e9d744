/*
 * Defines the OPC HDA item set with its attributes and callbacks, and takes it down again. Both
 * ways of defining a set pass through DefineItemSet, which first stops a set still in place.
 * setMutex_ serialises these calls, while the callback lock guards the item table and the pointer
 * to the serving object. A handle from the library leads through the item table to its history
 * line in TagLineOf.
 */
#include "serving/hda/HDAServing.h"

#include <stdexcept>

#include "runtime/HdaAccess.h"
#include "serving/da/LocalService.h"
#include "serving/hda/HDAHistoryCallbacks.h"
#include "serving/hda/HDARegistration.h"
#include "win/Folders.h"

namespace qrv::serving {

using namespace com;

namespace {

constexpr char kQualifier = '.';

struct TAttribute {
    DWORD Id;
    const char* Name;
    const char* Description;
    VARTYPE DataType;
};

constexpr TAttribute kAttributes[] = {
    {1, "Data Type", "Тип данных", VT_I2},
    {2, "Description", "Описание", VT_BSTR},
};

// Both sets have them.
void EnableAttributeCallbacks(bool on) {
    EnableReadCurrentAttributeCallback(on ? OnHDAReadCurrentAttribute : nullptr);
    EnableReadAttributeAtCallback(on ? OnHDAReadAttributeAt : nullptr);
}

// The run set only.
void EnableHistoryCallbacks(bool on) {
    EnableGetTimeStampCallback(on ? OnHDAGetTimeStamps : nullptr);
    EnableGetPreviousTimeStampCallback(on ? OnHDAGetPreviousTimeStamp : nullptr);
    EnableGetNextTimeStampCallback(on ? OnHDAGetNextTimeStamp : nullptr);
    EnableReadAtCallback(on ? OnHDAReadAt : nullptr);
    EnablePrepareAggregatesCallback(on ? OnHDAPrepareAggregates : nullptr);
    EnableReadProcessedCallback(on ? OnHDAReadProcessed : nullptr);
}

}  // namespace

std::shared_mutex& THDAServing::CallbackLock() {
    static auto* lock = new std::shared_mutex;
    return *lock;
}

THDAServing*& THDAServing::Current() {
    static THDAServing* current = nullptr;
    return current;
}

THDAServing::THDAServing(TRuntimeContext& runtime, TServerIdentity& identity) : runtime_(runtime), identity_(identity) {
    // Test and assignment happen under one exclusive lock, so two constructors running at once
    // cannot both find the place empty.
    std::unique_lock lock(CallbackLock());
    if (Current()) throw std::logic_error("the OPC HDA side has its serving object already");
    Current() = this;
}

THDAServing::~THDAServing() {
    // The set is stopped before the lock is taken, because StopItemSet locks the same mutex and
    // std::shared_mutex is not recursive.
    if (defined_) StopHDAServer();
    std::unique_lock lock(CallbackLock());
    if (Current() == this) Current() = nullptr;
}

void THDAServing::StartHDAServer() {
    std::lock_guard set(setMutex_);
    DefineItemSet(TItemSet::Run);
    // The status goes up last, once the items and their callbacks are in place.
    SetServerStatus(OPCHDA_UP);
}

void THDAServing::DefineHDAItems() {
    std::lock_guard set(setMutex_);
    DefineItemSet(TItemSet::Design);
    SetServerStatus(OPCHDA_DOWN);
}

void THDAServing::DefineItemSet(TItemSet itemSet) {
    // The callers already hold setMutex_, which is not recursive, so this must be StopItemSet and
    // not StopHDAServer.
    if (defined_) StopItemSet();
    SetWtHDAsvrQualifier(kQualifier);
    for (const TAttribute& attribute : kAttributes)
        DefineHDAAttribute(attribute.Id, attribute.Name, attribute.Description, attribute.DataType, 0);
    EnableHDADisconnectNotification(OnHDADisconnect);
    EnableAttributeCallbacks(true);
    if (itemSet == TItemSet::Run) EnableHistoryCallbacks(true);
    DefineItems();
    defined_ = true;
}

// The callbacks may already be asked about the new items.
void THDAServing::DefineItems() {
    // The lock is held over the whole build, the library calls included. A callback that enters
    // through WithCurrent waits and then sees the finished table, not names that still lack
    // handles.
    std::unique_lock lock(CallbackLock());
    items_ = THDAItemTable();
    for (int list = 0; list < GetHdaListCount(); ++list)
        GetHdaTagLists(runtime_.Lists, items_.Names(), items_.TypeNames(), items_.Descriptions());
    // AddDefinedItem appends to the defined names and leaves Names() alone, so the loop's
    // iterators stay valid.
    for (const std::string& name : items_.Names()) items_.AddDefinedItem(DefineHDAItem(name.c_str()));
    items_.CloseArrays();
}

void THDAServing::StopHDAServer() {
    std::lock_guard set(setMutex_);
    StopItemSet();
}

// The disconnect notification stays.
void THDAServing::StopItemSet() {
    SetServerStatus(OPCHDA_DOWN);
    EnableHistoryCallbacks(false);
    EnableAttributeCallbacks(false);
    THDAItemTable withdrawn;
    {
        // The table is swapped out so that the lock is held only briefly. The library calls below
        // run without it, and a callback arriving meanwhile gets the shared lock and finds an
        // empty table.
        std::unique_lock lock(CallbackLock());
        std::swap(withdrawn, items_);
        defined_ = false;
    }
    for (const std::string& name : withdrawn.DefinedNames()) DeleteHDAItem(name.c_str());
    RemoveAllHDAServers();
}

const THDATagLine* THDAServing::TagLineOf(HDAItemHandle item) const {
    const std::string& name = items_.ItemName(item);
    const auto& lines = runtime_.Lists.HDATagList;
    const int index = items_.FindHDAItemIndex(item);
    if (index >= 0 && size_t(index) < lines.size() && lines[size_t(index)].FullName == name)
        return &lines[size_t(index)];
    return FindHdaTagLine(runtime_.Lists, name);
}

void THDAServing::RegisterHDAServer(const TServerIdentity& identity, const std::optional<std::string>& serviceName) {
    const TComServerIdentity& server = identity.HDAServer();
    WriteHDARegistryEntries(server.ClassId, server.ProgId, server.Description, win::ProgramFilePath());
    if (serviceName) WriteLocalService(server.ClassId, *serviceName);
}

void THDAServing::RemoveHDARegistration(const TServerIdentity& identity) {
    const TComServerIdentity& server = identity.HDAServer();
    DeleteHDARegistryEntries(server.ClassId, server.ProgId);
}

}  // namespace qrv::serving
