#include "core/WriteQueue.h"

#include <algorithm>
#include <utility>

namespace qrv {

void TWriteQueue::AddOrReplace(TWriteEntry entry) {
    const auto found = byTag_.find(entry.Tag);
    if (found != byTag_.end()) {
        TWriteEntry& pending = entries_[found->second];
        if (entry.FromScript && !pending.FromScript) return;
        pending = std::move(entry);
        return;
    }
    byTag_.emplace(entry.Tag, entries_.size());
    entries_.push_back(std::move(entry));
}

void TWriteQueue::Append(TWriteEntry entry) {
    byTag_.try_emplace(entry.Tag, entries_.size());
    entries_.push_back(std::move(entry));
}

size_t TWriteQueue::RemoveIf(const std::function<bool(const TWriteEntry&)>& predicate) {
    const auto first = std::remove_if(entries_.begin(), entries_.end(), predicate);
    const size_t removed = size_t(entries_.end() - first);
    entries_.erase(first, entries_.end());
    if (removed > 0) Reindex();
    return removed;
}

void TWriteQueue::TakeFrom(TWriteQueue& other) {
    entries_ = std::move(other.entries_);
    byTag_ = std::move(other.byTag_);
    other.Clear();
}

void TWriteQueue::Clear() {
    entries_.clear();
    byTag_.clear();
}

void TWriteQueue::Reindex() {
    byTag_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) byTag_.try_emplace(entries_[i].Tag, i);
}

}  // namespace qrv
