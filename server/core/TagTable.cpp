#include "core/TagTable.h"

#include <limits>
#include <mutex>

namespace qrv {

int32_t TTagTable::Add(TTeg* tag) {
    std::unique_lock lock(mutex_);
    if (entries_.size() >= size_t(std::numeric_limits<int32_t>::max())) return -1;
    entries_.push_back(tag);
    ++live_;
    return int32_t(entries_.size() - 1);
}

void TTagTable::Remove(int32_t index, const TTeg* tag) {
    std::unique_lock lock(mutex_);
    if (index < 0 || size_t(index) >= entries_.size() || entries_[size_t(index)] != tag) return;
    entries_[size_t(index)] = nullptr;
    --live_;
}

TTeg* TTagTable::Find(int32_t index) const {
    std::shared_lock lock(mutex_);
    if (index < 0 || size_t(index) >= entries_.size()) return nullptr;
    return entries_[size_t(index)];
}

size_t TTagTable::Size() const {
    std::shared_lock lock(mutex_);
    return live_;
}

}  // namespace qrv
