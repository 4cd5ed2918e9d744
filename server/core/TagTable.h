#pragma once
// The run-wide table of tags whose index a plug-in tag record carries as its
// internal number. A plug-in can hand back any number, so every look-up is
// checked: an index that is not a live entry gives null.
//
// Any thread; tags join it when they are made and leave it when they are
// destroyed, so the table never hands out a freed tag. Indices are not
// reused, so a stale tag record never reaches a newer tag.
#include <cstdint>
#include <shared_mutex>
#include <vector>

#include "core/CoreTypes.h"

namespace qrv {

class TTagTable {
public:
    // The tag's index; -1 when the table is full (2^31 entries).
    int32_t Add(TTeg* tag);
    // Frees the entry; a wrong index or tag changes nothing.
    void Remove(int32_t index, const TTeg* tag);
    // Null for an index outside the table or a freed entry.
    TTeg* Find(int32_t index) const;
    // Live entries.
    size_t Size() const;

private:
    mutable std::shared_mutex mutex_;  // guards entries_ and live_
    std::vector<TTeg*> entries_;
    size_t live_ = 0;
};

}  // namespace qrv
