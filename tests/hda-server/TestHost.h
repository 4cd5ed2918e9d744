/*
 * Gives library tests a scripted host and a fixture that keeps them apart. A test fills TTestHost
 * through its setters and installs it; the library then calls the overrides, which answer from
 * those tables, and the test reads back the updates, the deletes and the number of reads. One
 * mutex guards the tables and records. THdaTest resets the process-wide library state before and
 * after a test and checks that allocated blocks return.
 */
#pragma once
// A host for the library's tests: per item a list of stamps (ascending),
// answering as the server's own history callbacks do, and a record of the
// updates it was given. The value of stamp t is t / 10 with quality 192.
// Safe to call from several threads.
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "KavroHDAsvr.h"
#include "WtHDAsvrApp.h"
#include "support/HdaClient.h"

namespace hdatest {

constexpr CLSID kServerClass{0x5A1E0C3B, 0x2F44, 0x4D61, {0x9B, 0x0E, 0x3C, 0x51, 0x7D, 0x22, 0x18, 0xA4}};
constexpr DWORD kGoodQuality = 192;

// The library starts once per process; every test shares that start.
inline void StartLibrary() {
    // A function-local static is initialised once, even when several threads arrive together, so
    // later calls do nothing.
    static const int started = InitWtHDAsvr(kServerClass, 10);
    (void)started;
}

class TTestHost : public CDaDEZCallback {
public:
    struct TUpdate {
        std::string User;
        HDAItemHandle Item = 0;
        uint64_t Time = 0;
        double Value = 0;
        DWORD Quality = 0;
    };

    struct TDelete {
        std::string User;
        HDAItemHandle Item = 0;
        std::u16string Start;
        std::u16string End;
    };

    // Replaces the item's whole list. The order matters because ReadAt and Near use binary
    // searches on it.
    void SetStamps(HDAItemHandle item, std::vector<uint64_t> stamps) {
        std::lock_guard lock(mutex_);
        stamps_[item] = std::move(stamps);
    }
    void FailReadAt(uint64_t time) {
        std::lock_guard lock(mutex_);
        failingReads_.insert(time);
    }
    void SetAttribute(DWORD id, double value) {
        std::lock_guard lock(mutex_);
        attributes_[id] = value;
    }
    std::vector<TUpdate> Updates() const {
        std::lock_guard lock(mutex_);
        return updates_;
    }
    std::vector<TDelete> Deletes() const {
        std::lock_guard lock(mutex_);
        return deletes_;
    }
    int ReadAtCalls() const {
        std::lock_guard lock(mutex_);
        return readAtCalls_;
    }

    // Tests set these two directly and without the lock, so change them only while no request is
    // running.
    HRESULT ProcessedResult = S_OK;
    HRESULT UpdateResult = OPC_S_INSERTED;

    // The start is included and the end is not, in both directions. With stamps 10 to 50 in steps
    // of 10, a read from 20 to 50 gives 20, 30, 40, and one from 50 to 20 gives 50, 40, 30. One
    // bound may be null only when maxCount is not 0; otherwise nothing is returned.
    int GetTimeStamps(HDAItemHandle item, FILETIME* start, FILETIME* end, int maxCount, FILETIME* out,
                      DWORD*) override {
        if ((!start && !end) || ((!start || !end) && maxCount == 0)) return 0;
        std::lock_guard lock(mutex_);
        const auto& stamps = stamps_[item];
        if (stamps.empty()) return 0;
        const uint64_t s = start ? Ticks(*start) : stamps.front();
        const uint64_t e = end ? Ticks(*end) : stamps.back();
        std::vector<uint64_t> taken;
        if (s <= e) {
            for (uint64_t t : stamps)
                if (t >= s && t < e) taken.push_back(t);
        } else {
            for (auto it = stamps.rbegin(); it != stamps.rend(); ++it)
                if (*it > e && *it <= s) taken.push_back(*it);
        }
        // The cut comes after the direction is settled, so a backward read keeps the latest
        // stamps. A null out makes the call a pure count, and an array passed in must have room
        // for that many.
        if (maxCount > 0 && taken.size() > size_t(maxCount)) taken.resize(size_t(maxCount));
        if (out)
            for (size_t i = 0; i < taken.size(); ++i) out[i] = Time(taken[i]);
        return int(taken.size());
    }
    HRESULT GetPreviousTimeStamp(HDAItemHandle item, FILETIME time, FILETIME* found, DWORD) override {
        return Near(item, time, found, false);
    }
    HRESULT GetNextTimeStamp(HDAItemHandle item, FILETIME time, FILETIME* found, DWORD) override {
        return Near(item, time, found, true);
    }
    // Counts the call before it can fail. A time without a stamp is still S_OK, with quality 32
    // and the value left untouched; stamp 20 gives 2.0 with quality 192.
    HRESULT ReadAt(HDAItemHandle item, FILETIME time, VARIANT* value, DWORD* quality, DWORD) override {
        std::lock_guard lock(mutex_);
        ++readAtCalls_;
        const uint64_t t = Ticks(time);
        if (failingReads_.count(t)) return E_FAIL;
        const auto& stamps = stamps_[item];
        *quality = 32;
        if (!std::binary_search(stamps.begin(), stamps.end(), t)) return S_OK;
        value->vt = VT_R8;
        value->dblVal = double(t) / 10;
        *quality = kGoodQuality;
        return S_OK;
    }
    HRESULT ReadCurrentAttribute(HDAItemHandle, DWORD attribute, FILETIME* stamp, VARIANT* value) override {
        std::lock_guard lock(mutex_);
        auto it = attributes_.find(attribute);
        if (it == attributes_.end()) return OPC_E_INVALIDATTRID;
        *stamp = Time(7);
        value->vt = VT_R8;
        value->dblVal = it->second;
        return S_OK;
    }
    // The stored number decides only whether the attribute exists; the value comes from the time,
    // so time 100 gives 10.
    HRESULT ReadAttributeAt(HDAItemHandle, DWORD attribute, FILETIME time, VARIANT* value, DWORD) override {
        std::lock_guard lock(mutex_);
        if (!attributes_.count(attribute)) return OPC_E_INVALIDATTRID;
        value->vt = VT_R8;
        value->dblVal = double(Ticks(time)) / 10;
        return S_OK;
    }
    // Returns the aggregate's id as the value and moves the interval start on by one tick, so 30
    // comes back as 31 and a start written by the host can be told from the one passed in. A
    // ProcessedResult other than S_OK leaves the outputs untouched.
    HRESULT ReadProcessed(HDAItemHandle, DWORD aggregate, FILETIME* intervalStart, FILETIME*, VARIANT* value,
                          DWORD* quality, DWORD) override {
        if (ProcessedResult != S_OK) return ProcessedResult;
        value->vt = VT_R8;
        value->dblVal = double(aggregate);
        *quality = kGoodQuality;
        *intervalStart = Time(Ticks(*intervalStart) + 1);
        return S_OK;
    }
    HRESULT QueryUpdateCapabilities(OPCHDA_UPDATECAPABILITIES* capabilities) override {
        *capabilities = OPCHDA_INSERTCAP;
        return S_OK;
    }
    // Reads dblVal without looking at the type, so the value must be VT_R8. The update is recorded
    // even when UpdateResult is a failure code.
    HRESULT Insert(const char* user, HDAItemHandle item, FILETIME time, VARIANT* value, DWORD quality) override {
        std::lock_guard lock(mutex_);
        updates_.push_back({user ? user : "", item, Ticks(time), value->dblVal, quality});
        return UpdateResult;
    }

    HRESULT DeleteRaw(const char* user, HDAItemHandle item, OPCHDA_TIME* start, OPCHDA_TIME* end) override {
        // Only a time given as text is kept; an absolute time is recorded as an empty string.
        auto text = [](const OPCHDA_TIME* time) {
            return time->bString && time->szTime ? std::u16string(time->szTime) : std::u16string();
        };
        std::lock_guard lock(mutex_);
        deletes_.push_back({user ? user : "", item, text(start), text(end)});
        return S_OK;
    }

private:
    // The stamp just after, or just before, the time.
    HRESULT Near(HDAItemHandle item, FILETIME time, FILETIME* found, bool next) {
        std::lock_guard lock(mutex_);
        const auto& stamps = stamps_[item];
        // Both searches leave out the time itself: with 10, 20, 30 and time 20, next finds 30 and
        // previous finds 10. The check for the list's edge must come before the iterator is read
        // or stepped back.
        auto it = next ? std::upper_bound(stamps.begin(), stamps.end(), Ticks(time))
                       : std::lower_bound(stamps.begin(), stamps.end(), Ticks(time));
        if (next ? it == stamps.end() : it == stamps.begin()) return OPC_S_NODATA;
        *found = Time(next ? *it : *std::prev(it));
        return S_OK;
    }

    mutable std::mutex mutex_;
    std::map<HDAItemHandle, std::vector<uint64_t>> stamps_;
    std::set<uint64_t> failingReads_;
    std::map<DWORD, double> attributes_;
    std::vector<TUpdate> updates_;
    std::vector<TDelete> deletes_;
    int readAtCalls_ = 0;
};

// Library tests start with a started library without clients, items,
// callbacks or traces, and leave it so: a server object a test released
// goes on the worker's next pass, so the end waits until the blocks its
// requests held are back.
class THdaTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartLibrary();
        Reset();
        // Counted after the reset, so what an earlier test defined is not part of the baseline.
        blocksAtStart_ = com::TaskAllocLiveBlocks();
    }
    void TearDown() override {
        Reset();
        EXPECT_TRUE(Eventually([&] { return com::TaskAllocLiveBlocks() == blocksAtStart_; }))
            << com::TaskAllocLiveBlocks() - blocksAtStart_ << " blocks of the test are still held";
    }

    static void Reset() {
        RemoveAllHDAServers();
        // A slot that is not cleared here would keep a function of one test answering in the next.
        auto& functions = hda::App().Callbacks().Functions;
        functions.GetTimeStamp = nullptr, functions.GetPreviousTimeStamp = nullptr;
        functions.GetNextTimeStamp = nullptr, functions.ReadAt = nullptr;
        functions.ReadCurrentAttribute = nullptr, functions.ReadAttributeAt = nullptr;
        functions.PrepareAggregates = nullptr, functions.ReadProcessed = nullptr;
        functions.QueryUpdateCapabilities = nullptr, functions.Insert = nullptr;
        functions.Replace = nullptr, functions.InsertReplace = nullptr;
        functions.DeleteRaw = nullptr, functions.DeleteAt = nullptr;
        SetHDAServerCallback(nullptr);
        EnableHDAEventMsgs(nullptr);
        EnableHDADisconnectNotification(nullptr);
        EnableHDASecurity(0, 0);
        SetWtHDAsvrQualifier('.');
        SetServerStatus(OPCHDA_UP);
        SetHDAVendorInfo("Kavro OPC HDA Server");
    }

private:
    int64_t blocksAtStart_ = 0;
};

}  // namespace hdatest
