#pragma once
// NameHash: an open-addressing table from names to object-tree nodes that
// the tag import builds while it creates the tree of imported tags. Keys are
// blocks of at least 129 bytes (a name of at most 128 bytes and zeros);
// only the first 128 bytes count, and the table keeps the caller's pointer
// without copying it. Probing is quadratic on prime sizes and bounded: an
// insertion that finds no reachable free slot grows the table. No lock:
// one thread uses a table.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace qrv {

inline constexpr size_t kNameHashKeyBytes = 128;

// A key block made from a name: at most 128 bytes of it, zero-filled.
struct NameHashKey {
    explicit NameHashKey(std::string_view name) {
        std::memcpy(bytes.data(), name.data(), std::min(name.size(), kNameHashKeyBytes));
    }
    const char* Data() const { return bytes.data(); }

    std::array<char, kNameHashKeyBytes + 1> bytes{};
};

// h = h * 33 + b over the first 128 bytes taken as signed values, from 5381;
// 0 becomes 1, since 0 marks a free slot.
uint32_t NameHashOfKey(const char* key);

// The sizes a table takes, in order.
const std::vector<uint32_t>& NameHashPrimes();

template <class TNode>
class NameHash {
public:
    static constexpr float kLoadFactor = 0.65f;

    // A table for about `expected` names: the first size above
    // expected / 0.65. Null when memory runs out.
    static std::unique_ptr<NameHash> CreateNameHash(size_t expected) {
        const size_t start = size_t(double(expected) / 0.65);
        const auto& primes = NameHashPrimes();
        size_t index = 0;
        while (index + 1 < primes.size() && primes[index] <= start) ++index;
        try {
            return std::unique_ptr<NameHash>(new NameHash(index));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    // 0 stored; -2 for a null key; -1 when the table cannot grow (largest
    // size reached or no memory) and the name is left out. Equal keys are
    // not detected: a key added twice is stored twice.
    int AddToNameHash(const char* key, TNode* node) {
        if (!key) return -2;
        if (float(count_) > float(entries_.size()) * kLoadFactor && !Grow()) return -1;
        const Entry entry{NameHashOfKey(key), key, node};
        while (!Place(entries_, entry)) {
            if (!Grow()) return -1;
        }
        ++count_;
        return 0;
    }

    // The node of the first entry with the same first 128 bytes; null when
    // the probe meets a free slot or has seen every reachable slot.
    TNode* FindInNameHash(const char* key) const {
        if (!key) return nullptr;
        const uint32_t hash = NameHashOfKey(key);
        const uint64_t size = entries_.size();
        for (uint64_t b = 0; b <= size / 2; ++b) {
            const Entry& entry = entries_[(hash + b * b) % size];
            if (entry.hash == 0) return nullptr;
            if (entry.hash == hash && entry.key &&
                std::memcmp(entry.key, key, kNameHashKeyBytes) == 0)
                return entry.node;
        }
        return nullptr;
    }

    size_t Size() const { return entries_.size(); }
    size_t Count() const { return count_; }

private:
    struct Entry {
        uint32_t hash = 0;
        const char* key = nullptr;
        TNode* node = nullptr;
    };

    explicit NameHash(size_t primeIndex)
        : primeIndex_(primeIndex), entries_(NameHashPrimes()[primeIndex]) {}

    // Probes h, h + 1, h + 4, ... (mod size) up to the last distinct slot.
    static bool Place(std::vector<Entry>& table, const Entry& entry) {
        const uint64_t size = table.size();
        for (uint64_t b = 0; b <= size / 2; ++b) {
            Entry& slot = table[(entry.hash + b * b) % size];
            if (slot.key) continue;
            slot = entry;
            return true;
        }
        return false;
    }

    // Moves every entry into a table of the next size that takes them all.
    bool Grow() {
        const auto& primes = NameHashPrimes();
        for (size_t next = primeIndex_ + 1; next < primes.size(); ++next) {
            std::vector<Entry> grown;
            try {
                grown.resize(primes[next]);
            } catch (const std::bad_alloc&) {
                return false;
            }
            if (!Rehash(grown)) continue;
            entries_.swap(grown);
            primeIndex_ = next;
            return true;
        }
        return false;
    }

    bool Rehash(std::vector<Entry>& grown) {
        size_t placed = 0;
        for (const Entry& entry : entries_) {
            if (entry.hash == 0 || !entry.key) continue;
            if (!Place(grown, entry)) return false;
            ++placed;
        }
        count_ = placed;
        return true;
    }

    size_t primeIndex_;
    std::vector<Entry> entries_;
    size_t count_ = 0;
};

}  // namespace qrv
