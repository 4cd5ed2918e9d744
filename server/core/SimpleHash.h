#pragma once
// SimpleHash: a fixed number of buckets of (key, object) pairs in insertion
// order. Adding and finding compare the exact text, so names that differ
// only in letter case are two entries; adding a key that is there replaces
// its object. It does not own the objects and has no lock of its own
// (TNameRegistry adds one).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrv {

// Bucket of a key: h = h * a + c, a = a * 27183 over the key's bytes taken
// as signed values, h from 0 and a from 31415, modulo the bucket count.
uint32_t SimpleHashBucket(std::string_view key, uint32_t bucketCount);

template <class T>
class SimpleHash {
public:
    // At least one bucket.
    explicit SimpleHash(uint32_t bucketCount) : buckets_(bucketCount == 0 ? 1 : bucketCount) {}

    void Add(const std::string& key, T* object) {
        auto& bucket = BucketOf(key);
        for (auto& pair : bucket) {
            if (pair.first == key) {
                pair.second = object;
                return;
            }
        }
        bucket.emplace_back(key, object);
    }

    T* Find(std::string_view key) const {
        for (const auto& pair : BucketOf(key)) {
            if (pair.first == key) return pair.second;
        }
        return nullptr;
    }

    // Every pair, bucket by bucket in order.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (const auto& bucket : buckets_) {
            for (const auto& pair : bucket) visit(pair.first, pair.second);
        }
    }

    uint32_t BucketCount() const { return uint32_t(buckets_.size()); }

private:
    using Bucket = std::vector<std::pair<std::string, T*>>;

    Bucket& BucketOf(std::string_view key) { return buckets_[SimpleHashBucket(key, BucketCount())]; }
    const Bucket& BucketOf(std::string_view key) const {
        return buckets_[SimpleHashBucket(key, BucketCount())];
    }

    std::vector<Bucket> buckets_;
};

}  // namespace qrv
