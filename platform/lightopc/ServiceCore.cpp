/*
 * Runs a service's shared state: one update thread ticks the due groups, and a gate counts the
 * driver callbacks in progress. Mutex guards tags, clients and flags, and is released before group
 * ticks and the read and release callbacks. Each EnterCallback that returns true must be matched
 * by a LeaveCallback, or Close waits forever. Close stops the thread, ends the clients and shuts
 * the gate, in that order.
 */
#include "lightopc/ServiceCore.h"

#include <algorithm>

#include "com/Bstr.h"
#include "lightopc/DaGroup.h"
#include "win/Time.h"

namespace lightopc {

using namespace com;

TServiceCore::TServiceCore(loService* handle, const loDriver& driver, unsigned maxTags)
    : Handle(handle), Driver(driver), MaxTags(maxTags) {
    StartTime = win::GetSystemTimeAsFileTime();
    LastUpdateTime = StartTime;
    updates_ = std::thread([this] { RunUpdates(); });
}

TServiceCore::~TServiceCore() {
    Close();
    for (auto& tag : Tags) VariantClear(&tag.Row.tvValue);
    for (auto& list : PropertyLists)
        for (auto& [id, value] : list) VariantClear(&value);
}

bool TServiceCore::EnterCallback() {
    std::lock_guard lock(gateMutex_);
    if (gateClosed_) return false;
    ++runningCallbacks_;
    return true;
}

void TServiceCore::LeaveCallback() {
    std::lock_guard lock(gateMutex_);
    if (--runningCallbacks_ == 0) gateIdle_.notify_all();
}

void TServiceCore::Close() {
    {
        std::lock_guard lock(Mutex);
        if (Closed) return;
        Closed = true;
        // Set under Mutex, so the update thread can't miss it between testing the flag and
        // starting to wait.
        stopUpdates_ = true;
    }
    wake_.notify_all();
    if (updates_.joinable()) {
        // A thread can't join itself, which is what would happen when Close is called from the
        // update thread.
        if (updates_.get_id() == std::this_thread::get_id())
            updates_.detach();
        else
            updates_.join();
    }
    for (;;) {
        TClientHolds holds;
        bool ending = false;
        {
            std::lock_guard lock(Mutex);
            // HoldLocked stands first so that || can't skip it for the remaining clients once one
            // has been refused.
            for (auto* client : Clients) ending = !holds.HoldLocked(client) || ending;
        }
        for (auto* client : holds.Clients()) {
            EndClient(*client, true);
            ReleaseClient(client);
        }
        if (!ending) break;
        std::unique_lock lock(Mutex);
        // Refused clients are waited for in rounds. ClientGone notifies without the mutex, so a
        // signal can slip by; the 10 ms limit covers that.
        clientGone_.wait_for(lock, std::chrono::milliseconds(10));
    }
    // Last, because ReleaseClient above needs the gate open for the release callback.
    std::unique_lock lock(gateMutex_);
    gateClosed_ = true;
    gateIdle_.wait(lock, [&] { return runningCallbacks_ == 0; });
}

loTagId TServiceCore::FindTag(const std::u16string& name) const {
    auto it = TagsByName.find(name);
    return it == TagsByName.end() ? 0 : it->second;
}

const TNameSpace& TServiceCore::Names() {
    // New tags are detected by their count: with 5 named and 6 present the tree is rebuilt, which
    // invalidates references into the old one.
    if (!names_ || namedTags_ != Tags.size()) {
        // The unsigned char step stops sign extension: where char is signed, 0xA7 would otherwise
        // become 0xFFA7.
        names_ = std::make_unique<TNameSpace>(char16_t(static_cast<unsigned char>(Driver.ldBranchSep)));
        for (size_t i = 0; i < Tags.size(); ++i) names_->Add(Tags[i].Name, loTagId(i + 1));
        namedTags_ = Tags.size();
    }
    return *names_;
}

// Records only the steps between zero and one active item: when two items come and go, the counts
// run 1, 2, 1, 0 and just the first and last are reported. NotifyActivity passes the collected
// tags to the driver.
void TServiceCore::CountActivity(loTagId ti, int delta, std::vector<loTagPair>& changed) {
    if (!ValidTag(ti)) return;
    auto& tag = Tag(ti);
    tag.ActiveItems += delta;
    if ((delta > 0 && tag.ActiveItems == 1) || (delta < 0 && tag.ActiveItems == 0))
        changed.push_back({ti, tag.Rt, 0});
}

void TServiceCore::NotifyActivity(loClient* client, int sign, std::vector<loTagPair>& changed) {
    if (changed.empty() || !Driver.ldSubscribe || !EnterCallback()) return;
    loCaller caller{Handle, client, ""};
    // The sign carries the direction: three deactivated tags give -3.
    Driver.ldSubscribe(&caller, sign * int(changed.size()), changed.data());
    LeaveCallback();
}

int TServiceCore::CallWrite(loClient* client, const std::string& account, std::vector<loTagPair>& pairs,
                            std::vector<VARIANT>& values, std::vector<HRESULT>& errors, HRESULT& master,
                            LCID locale) {
    if (pairs.empty() || !Driver.ldWriteTags || !EnterCallback()) return 1;
    loCaller caller{Handle, client, account.c_str()};
    int result = Driver.ldWriteTags(&caller, unsigned(pairs.size()), pairs.data(), values.data(), errors.data(),
                                    &master, locale);
    LeaveCallback();
    return result;
}

void TServiceCore::CallRead(loClient* client, const std::string& account, std::vector<loTagPair>& pairs,
                            LCID locale) {
    if (pairs.empty() || !Driver.ldReadTags) return;
    size_t n = pairs.size();
    std::vector<VARIANT> values(n);
    std::vector<WORD> qualities(n);
    std::vector<FILETIME> stamps(n);
    std::vector<HRESULT> errors(n, S_OK);
    {
        std::lock_guard lock(Mutex);
        for (size_t k = 0; k < n; ++k) {
            if (!ValidTag(pairs[k].tpTi)) continue;
            const auto& row = Tag(pairs[k].tpTi).Row;
            VariantCopy(&values[k], &row.tvValue);
            qualities[k] = WORD(row.tvQuality);
            stamps[k] = row.tvTime;
        }
    }
    HRESULT master = S_OK;
    if (EnterCallback()) {
        loCaller caller{Handle, client, account.c_str()};
        Driver.ldReadTags(&caller, unsigned(n), pairs.data(), values.data(), qualities.data(), stamps.data(),
                          errors.data(), &master, locale);
        LeaveCallback();
    }
    // What the callback left in the arrays is dropped; new data reaches the rows through
    // loCacheUpdate, which can take Mutex because it isn't held during the callback.
    for (auto& v : values) VariantClear(&v);
}

void TServiceCore::ReleaseClient(loClient* client) {
    loClientReleaseCallback release = nullptr;
    void* argument = nullptr;
    {
        std::lock_guard lock(Mutex);
        if (client->Released) return;
        // Claimed under the mutex, so of two threads only one goes on to the callback.
        client->Released = true;
        release = client->Release;
        argument = client->ReleaseArgument;
    }
    if (!release || !EnterCallback()) return;
    release(argument, Handle, client);
    LeaveCallback();
}

void TServiceCore::Wake() {
    {
        std::lock_guard lock(Mutex);
        woken_ = true;
    }
    wake_.notify_all();
}

void TServiceCore::ClientGone() { clientGone_.notify_all(); }

void TServiceCore::EndClient(loClient& client, bool disconnect) {
    std::map<OPCHANDLE, TDaGroup*> groups;
    com::TConnectionPoint<IOPCShutdown>* shutdown = nullptr;
    {
        std::lock_guard lock(Mutex);
        client.Stopped = true;
        if (!disconnect) return;
        client.Disconnected = true;
        // After the swap a second call finds no groups, and Kill and Release can run without the
        // mutex. The caller must keep the client alive, as its shutdown point is used after the
        // unlock.
        groups.swap(client.Groups);
        shutdown = client.Shutdown;
    }
    for (auto& [handle, group] : groups) {
        group->Kill();
        group->Release();
    }
    if (shutdown) shutdown->DropAll(true);
}

void TServiceCore::RunUpdates() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(Mutex);
    while (!stopUpdates_) {
        auto now = Clock::now();
        auto next = now + std::chrono::seconds(1);
        std::vector<TDaGroup*> due;
        for (auto* client : Clients) {
            if (client->Stopped) continue;
            for (auto& [handle, group] : client->Groups) {
                if (!group->DueLocked(now, next)) continue;
                // Keeps the group alive after the unlock, when EndClient may drop the map's
                // reference.
                group->AddRef();
                due.push_back(group);
            }
        }
        lock.unlock();
        for (auto* group : due) {
            group->Tick();
            group->Release();
        }
        lock.lock();
        // woken_ remembers a Wake that came during the ticks, so the wait then ends at once.
        wake_.wait_until(lock, next, [&] { return stopUpdates_ || woken_; });
        woken_ = false;
    }
}

}  // namespace lightopc
