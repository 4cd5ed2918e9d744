#pragma once
// The state of one service: its tags with their rows and properties, its
// clients, the address space, the activation counts and the update thread.
// One mutex guards all of it and the state of every client and group; it
// is never held while a callback or a client's sink runs.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "com/ConnectionPoint.h"
#include "lightopc/LightOpc.h"
#include "lightopc/NameSpace.h"

namespace lightopc {

class TDaGroup;
class TDaServer;
class TServiceCore;

struct TKitTag {
    std::u16string Name;
    loRealTag Rt = 0;
    uint32_t Access = 0;
    VARTYPE Type = com::VT_EMPTY;
    loPLid Properties = 0;
    loTagValue Row;
    uint64_t Serial = 1;  // raised by every change of the row
    int ActiveItems = 0;
};

// A client object's state, shared with its groups.
struct loClient {
    std::u16string Name;
    LCID Locale = 0x0800;
    com::OPCSERVERSTATE State = com::OPC_STATUS_RUNNING;
    bool Stopped = false;
    bool Disconnected = false;
    bool Released = false;  // the release callback has run
    std::vector<std::u16string> BrowsePosition;
    std::map<com::OPCHANDLE, TDaGroup*> Groups;  // one reference each
    com::OPCHANDLE LastGroupHandle = 0;
    loVendorInfo Vendor;
    std::u16string VendorText;
    loClientReleaseCallback Release = nullptr;
    void* ReleaseArgument = nullptr;
    com::TConnectionPoint<com::IOPCShutdown>* Shutdown = nullptr;
    // The client object; null once it is ending.
    TDaServer* Object = nullptr;
};

// Keeps client objects alive while the kit works on them outside the
// mutex: a client object whose last reference went is skipped, its own
// end does the same work.
class TClientHolds {
public:
    TClientHolds() = default;
    TClientHolds(const TClientHolds&) = delete;
    TClientHolds& operator=(const TClientHolds&) = delete;
    ~TClientHolds();

    // Under the service's mutex.
    bool HoldLocked(loClient* client);
    const std::vector<loClient*>& Clients() const { return clients_; }

private:
    std::vector<loClient*> clients_;
    std::vector<TDaServer*> objects_;
};

struct loService {
    std::shared_ptr<TServiceCore> Core;
};

class TServiceCore {
public:
    TServiceCore(loService* handle, const loDriver& driver, unsigned maxTags);
    ~TServiceCore();

    // Callbacks: false once the service is closed; Leave after each Enter.
    bool EnterCallback();
    void LeaveCallback();
    // Ends the update thread, ends every client (waiting for those already
    // ending), waits for running callbacks; none comes later.
    void Close();

    // The rate a group gets: at least the service's minimum; 0 asks for the
    // fastest.
    com::DWORD ReviseRate(com::DWORD requested) const { return std::max(requested, Driver.ldRefreshRate_min); }

    // Under Mutex.
    bool ValidTag(loTagId ti) const { return ti >= 1 && ti <= Tags.size(); }
    TKitTag& Tag(loTagId ti) { return Tags[ti - 1]; }
    loTagId FindTag(const std::u16string& name) const;
    const TNameSpace& Names();
    // Counts an item's activity; appends the tags that became active
    // (delta +1) or inactive (delta -1).
    void CountActivity(loTagId ti, int delta, std::vector<loTagPair>& changed);

    // Without Mutex: the activation callback for the changed tags.
    void NotifyActivity(loClient* client, int sign, std::vector<loTagPair>& changed);
    int CallWrite(loClient* client, const std::string& account, std::vector<loTagPair>& pairs,
                  std::vector<VARIANT>& values, std::vector<HRESULT>& errors, HRESULT& master, LCID locale);
    void CallRead(loClient* client, const std::string& account, std::vector<loTagPair>& pairs, LCID locale);
    // A client's end: the release callback once.
    void ReleaseClient(loClient* client);

    // The update thread looks at the groups now.
    void Wake();
    // A client object has left the client list.
    void ClientGone();
    void EndClient(loClient& client, bool disconnect);

    std::mutex Mutex;
    loService* const Handle;
    const loDriver Driver;
    const unsigned MaxTags;
    std::vector<TKitTag> Tags;
    std::unordered_map<std::u16string, loTagId> TagsByName;
    std::vector<std::vector<std::pair<int, VARIANT>>> PropertyLists;
    std::vector<loClient*> Clients;
    FILETIME StartTime;
    FILETIME LastUpdateTime;
    com::OPCSERVERSTATE DefaultState = com::OPC_STATUS_RUNNING;
    bool Closed = false;
    com::DWORD LastCancelId = 0;

private:
    void RunUpdates();

    std::unique_ptr<TNameSpace> names_;
    size_t namedTags_ = 0;

    std::condition_variable clientGone_;
    std::mutex gateMutex_;
    std::condition_variable gateIdle_;
    int runningCallbacks_ = 0;
    bool gateClosed_ = false;

    std::condition_variable wake_;
    bool woken_ = false;
    bool stopUpdates_ = false;
    std::thread updates_;
};

}  // namespace lightopc
