#pragma once
// Task-allocator blocks meant for a client: all of them are freed at the
// end of the scope unless handed over, so a failure half way hands out
// nothing.
#include <string_view>
#include <vector>

#include "LibraryServices.h"

namespace hda {

class CClientBlocks {
public:
    CClientBlocks() = default;
    CClientBlocks(const CClientBlocks&) = delete;
    CClientBlocks& operator=(const CClientBlocks&) = delete;
    ~CClientBlocks() {
        if (handedOver_) return;
        for (void* block : blocks_) com::CoTaskMemFree(block);
    }

    // A zero-filled array; null (and Failed) when none.
    template <class T>
    T* Array(size_t count) {
        return Keep(TaskAllocArray<T>(count));
    }
    com::LPWSTR Text(std::string_view text) { return Keep(ToWideString(text)); }

    bool Failed() const { return failed_; }
    void HandOver() { handedOver_ = true; }

private:
    template <class T>
    T* Keep(T* block) {
        if (block)
            blocks_.push_back(block);
        else
            failed_ = true;
        return block;
    }

    std::vector<void*> blocks_;
    bool failed_ = false;
    bool handedOver_ = false;
};

}  // namespace hda
