#pragma once
// TNameRegistry: one process-wide name registry (a SimpleHash while it
// exists) with its lock. Between runs it is absent: adds answer false and
// finds null. Every operation holds the lock, since node threads, OPC
// threads, the MQTT callback and the window all look names up.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SimpleHash.h"
#include "win/Sync.h"

namespace qrv {

template <class T>
class TNameRegistry {
public:
    // A fresh, empty registry of that many buckets (1 for 0), replacing one
    // that exists. Always true.
    bool Create(uint32_t bucketCount) {
        auto table = std::make_unique<SimpleHash<T>>(bucketCount);
        win::CriticalSectionLock lock(lock_);
        table_.swap(table);
        return true;
    }

    bool Add(const std::string& key, T* object) {
        win::CriticalSectionLock lock(lock_);
        if (!table_) return false;
        table_->Add(key, object);
        return true;
    }

    T* Find(std::string_view key) const {
        win::CriticalSectionLock lock(lock_);
        return table_ ? table_->Find(key) : nullptr;
    }

    // Every non-empty key, bucket by bucket; empty when there is none.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        win::CriticalSectionLock lock(lock_);
        if (!table_) return names;
        table_->ForEach([&](const std::string& key, T*) {
            if (!key.empty()) names.push_back(key);
        });
        return names;
    }

    // Every non-null object, bucket by bucket; empty when there is none.
    std::vector<T*> Items() const {
        std::vector<T*> items;
        win::CriticalSectionLock lock(lock_);
        if (!table_) return items;
        table_->ForEach([&](const std::string&, T* object) {
            if (object) items.push_back(object);
        });
        return items;
    }

    // Forgets the table (not the objects).
    void Free() {
        std::unique_ptr<SimpleHash<T>> table;
        win::CriticalSectionLock lock(lock_);
        table.swap(table_);
    }

    bool Exists() const {
        win::CriticalSectionLock lock(lock_);
        return table_ != nullptr;
    }

private:
    mutable win::TCriticalSection lock_;  // guards table_ and its buckets
    std::unique_ptr<SimpleHash<T>> table_;
};

}  // namespace qrv
