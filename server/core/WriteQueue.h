#pragma once
// Queued writes of a node thread. An entry keeps the written value and how
// it is to be stamped as separate fields, so no written text can ever set a
// tag's quality, time stamp or from-script flag.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CoreTypes.h"
#include "win/Time.h"

namespace qrv {

inline constexpr int32_t kQualityGood = 192;

struct TWriteEntry {
    TTeg* Tag = nullptr;
    // The device or subdevice that owns the tag; an entry without one is
    // never dropped by a device or node switch-off.
    INodeDevice* Device = nullptr;
    std::string ValueText;
    // With Stamped the value is applied with Quality and TimeStamp; without
    // it with quality 192 and the time at which it is processed.
    bool Stamped = false;
    int32_t Quality = kQualityGood;
    win::FILETIME TimeStamp{};
    bool FromScript = false;
};

// Entries in queue order, at most one per tag when filled through
// AddOrReplace. Not locked: the owner's lock guards it (the write-request
// lock for a node thread's IncomingWrites).
class TWriteQueue {
public:
    // A pending entry for the same tag takes everything of the new one (the
    // latest value wins) and keeps its place; otherwise the entry is
    // appended. A script's write never displaces the pending write of a
    // client or the operator, which was answered as taken: a script device's
    // own script reports every poll through its tags' writes and would
    // otherwise swallow the client's write. The script's write is dropped,
    // as it is when it comes first and the client's write replaces it.
    void AddOrReplace(TWriteEntry entry);
    // Appends without looking for the tag.
    void Append(TWriteEntry entry);
    // Removes every entry the predicate selects; returns how many.
    size_t RemoveIf(const std::function<bool(const TWriteEntry&)>& predicate);
    // Replaces this queue's entries by those of `other`, which is left empty.
    void TakeFrom(TWriteQueue& other);
    void Clear();

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const TWriteEntry& operator[](size_t index) const { return entries_[index]; }
    std::vector<TWriteEntry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<TWriteEntry>::const_iterator end() const { return entries_.end(); }

private:
    void Reindex();

    std::vector<TWriteEntry> entries_;
    // Position of the entry of each tag that came through AddOrReplace.
    std::unordered_map<TTeg*, size_t> byTag_;
};

}  // namespace qrv
