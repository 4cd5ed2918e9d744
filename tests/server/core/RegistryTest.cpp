// Name registries (SimpleHash) and the import wizard's NameHash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NameHash.h"
#include "core/NameRegistries.h"
#include "core/SimpleHash.h"

using namespace qrv;

namespace {

// Objects are only compared as pointers.
template <class T>
T* ObjectAt(uintptr_t n) {
    // The addresses are invented: 1 becomes 0x10 and 2 becomes 0x20. They differ from each other
    // and from null, which is all a lookup check needs, and must not be dereferenced.
    return reinterpret_cast<T*>(n * 16);
}

// Two different keys of the same bucket in a table of `buckets`.
std::pair<std::string, std::string> CollidingKeys(uint32_t buckets, bool sameLetters) {
    const std::string first = sameLetters ? "tag" : "N1.D1.T0";
    const uint32_t bucket = SimpleHashBucket(first, buckets);
    for (int i = 1; i < 100000; ++i) {
        std::string other = sameLetters ? std::string("TAG") : "N1.D1.T" + std::to_string(i);
        if (sameLetters) {
            // Vary the letter case until the bucket matches.
            other = first;
            // The low three bits of i pick the letters of "tag" to capitalise: 1 gives "Tag", 2
            // gives "tAg", 7 gives "TAG". For i = 8 none is set, so the unchanged spelling has to
            // be skipped.
            for (size_t b = 0; b < other.size(); ++b)
                if (i & (1 << b)) other[b] = char(std::toupper(static_cast<unsigned char>(other[b])));
            if (other == first) continue;
        }
        if (SimpleHashBucket(other, buckets) == bucket) return {first, other};
    }
    // A pair of empty strings means that no partner was found; callers assert on it before they
    // fill a table.
    return {};
}

}  // namespace

// In wrapping 32-bit arithmetic "AB" hashes to 3967398939, which is bucket 0 of 7. The byte 0xC0
// counts as -64, or 4294967232 unsigned, and so lands in bucket 232 of 1000 instead of 192.
TEST(SimpleHash, BucketFollowsTheSystemsHash) {
    // h = h * a + c with a = 31415, then a *= 27183, for "AB":
    // h = 65, then 65 * 31415 * 27183 + 66 (mod 2^32).
    const uint32_t expected = uint32_t(65u * 31415u * 27183u + 66u);
    EXPECT_EQ(SimpleHashBucket("AB", 0xFFFFFFFFu), expected % 0xFFFFFFFFu);
    EXPECT_EQ(SimpleHashBucket("AB", 7), expected % 7);
    // Bytes from 0x80 count as negative values.
    EXPECT_EQ(SimpleHashBucket("\xC0", 1000), uint32_t(-64) % 1000);
}

// Sharing a bucket must not decide a lookup: only a comparison of the full key can tell these two
// records apart.
TEST(SimpleHash, CollidingKeysAreKeptApartAndFoundExactly) {
    const auto [a, b] = CollidingKeys(7, false);
    ASSERT_FALSE(a.empty());
    SimpleHash<TTeg> table(7);
    table.Add(a, ObjectAt<TTeg>(1));
    table.Add(b, ObjectAt<TTeg>(2));
    EXPECT_EQ(table.Find(a), ObjectAt<TTeg>(1));
    EXPECT_EQ(table.Find(b), ObjectAt<TTeg>(2));
    EXPECT_EQ(table.Find("N1.D1.missing"), nullptr);
}

// Names that differ only in letter case are two entries, whether or not
// they share a bucket, in every registry.
TEST(NameRegistries, CaseTwinsAreTwoEntriesEachFoundByItsOwnName) {
    const auto [lower, upper] = CollidingKeys(3, true);
    ASSERT_FALSE(upper.empty());
    SimpleHash<TTeg> table(3);
    table.Add(lower, ObjectAt<TTeg>(1));
    table.Add(upper, ObjectAt<TTeg>(2));
    EXPECT_EQ(table.Find(lower), ObjectAt<TTeg>(1));
    EXPECT_EQ(table.Find(upper), ObjectAt<TTeg>(2));

    TNameRegistries registries;
    // One bucket per registry puts both twins together whatever they hash to, so no search for a
    // collision is needed here.
    registries.CreateTagRegistry(1);
    registries.CreateUANodeRegistry(1);
    registries.CreateMQTTTopicRegistry(1);
    const std::pair<std::string, uintptr_t> twins[] = {{"P.G.Tag", 1}, {"P.G.TAG", 2}};
    // Both twins go in before either is looked up. If the second add replaced the first, the first
    // name would now lead to record 2.
    for (const auto& [name, n] : twins) {
        registries.AddTagToRegistry(name, ObjectAt<TTeg>(n));
        registries.AddUANode("ns=1;s=" + name, ObjectAt<TTeg>(n));
        registries.AddMQTTTopic(name, ObjectAt<_ZaprosFT>(n));
    }
    for (const auto& [name, n] : twins) {
        EXPECT_EQ(registries.FindTagByName(name), ObjectAt<TTeg>(n)) << name;
        EXPECT_EQ(registries.FindUANode("ns=1;s=" + name), ObjectAt<TTeg>(n)) << name;
        EXPECT_EQ(registries.FindMQTTTopic(name), ObjectAt<_ZaprosFT>(n)) << name;
    }
    EXPECT_EQ(registries.FindTagByName("P.G.tag"), nullptr);
    EXPECT_EQ(registries.GetMQTTTopicNames().size(), 2u);
}

TEST(SimpleHash, ZeroBucketsMeansOne) {
    SimpleHash<TTeg> table(0);
    // A bucket index is a remainder by the bucket count, so a count of zero can't be kept and
    // becomes one.
    EXPECT_EQ(table.BucketCount(), 1u);
    table.Add("a", ObjectAt<TTeg>(1));
    table.Add("b", ObjectAt<TTeg>(2));
    EXPECT_EQ(table.Find("b"), ObjectAt<TTeg>(2));
}

TEST(NameRegistries, AbsentBetweenRunsAndReplacedOnSecondAdd) {
    TNameRegistries registries;
    EXPECT_FALSE(registries.AddTagToRegistry("N1.D1.T1", ObjectAt<TTeg>(1)));
    EXPECT_EQ(registries.FindTagByName("N1.D1.T1"), nullptr);

    EXPECT_TRUE(registries.CreateTagRegistry(100));
    EXPECT_TRUE(registries.AddTagToRegistry("N1.D1.T1", ObjectAt<TTeg>(1)));
    // Replacing also reports success. The name leads to the new record from here on, and the old
    // one can't be reached through it.
    EXPECT_TRUE(registries.AddTagToRegistry("N1.D1.T1", ObjectAt<TTeg>(2)));
    EXPECT_EQ(registries.FindTagByName("N1.D1.T1"), ObjectAt<TTeg>(2));
    EXPECT_EQ(registries.FindTagByName("n1.d1.t1"), nullptr);

    registries.FreeTagRegistry();
    EXPECT_EQ(registries.FindTagByName("N1.D1.T1"), nullptr);
    EXPECT_TRUE(registries.CreateTagRegistry(10));
    EXPECT_EQ(registries.FindTagByName("N1.D1.T1"), nullptr);  // a fresh one
}

TEST(NameRegistries, RegistriesAreIndependent) {
    TNameRegistries registries;
    registries.CreateUANodeRegistry(10);
    EXPECT_TRUE(registries.AddUANode("ns=2;s=N1.D1.T1", ObjectAt<TTeg>(3)));
    // The same key and record are refused here because only the UA registry was created; one
    // registry's existence doesn't open another.
    EXPECT_FALSE(registries.AddTagToRegistry("ns=2;s=N1.D1.T1", ObjectAt<TTeg>(3)));
    EXPECT_EQ(registries.FindUANode("ns=2;s=N1.D1.T1"), ObjectAt<TTeg>(3));
    registries.FreeUANodeRegistry();
    EXPECT_EQ(registries.FindUANode("ns=2;s=N1.D1.T1"), nullptr);
}

TEST(NameRegistries, TopicNamesAndItemsSkipEmptyKeysAndNullRecords) {
    TNameRegistries registries;
    EXPECT_TRUE(registries.GetMQTTTopicNames().empty());
    registries.CreateMQTTTopicRegistry(1);
    EXPECT_TRUE(registries.GetMQTTTopicItems().empty());
    registries.AddMQTTTopic("plant/t1", ObjectAt<_ZaprosFT>(1));
    registries.AddMQTTTopic("", ObjectAt<_ZaprosFT>(2));
    // A name may be stored with a null record: "plant/t3" is still listed among the names, while
    // the list of items leaves its null out.
    registries.AddMQTTTopic("plant/t3", nullptr);
    EXPECT_EQ(registries.GetMQTTTopicNames(), (std::vector<std::string>{"plant/t1", "plant/t3"}));
    EXPECT_EQ(registries.GetMQTTTopicItems(),
              (std::vector<_ZaprosFT*>{ObjectAt<_ZaprosFT>(1), ObjectAt<_ZaprosFT>(2)}));
    EXPECT_EQ(registries.FindMQTTTopic("plant/t1"), ObjectAt<_ZaprosFT>(1));
}

TEST(NameHash, KeyHashOverTheFirst128Bytes) {
    const NameHashKey empty("");
    // 5381 * 33^128 (mod 2^32), every byte 0.
    uint32_t h = 5381;
    for (int i = 0; i < 128; ++i) h *= 33;
    EXPECT_EQ(NameHashOfKey(empty.Data()), h);
    // The two long names differ only after byte 128, so equal hashes show that the tail takes no
    // part.
    const std::string longName(128, 'x');
    EXPECT_EQ(NameHashOfKey(NameHashKey(longName + "tail1").Data()),
              NameHashOfKey(NameHashKey(longName + "tail2").Data()));
}

TEST(NameHash, SizeFromTheExpectedCountAndGrowthPastTheLoadFactor) {
    auto table = NameHash<int>::CreateNameHash(1000);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Size(), 1543u);
    std::vector<NameHashKey> keys;
    // The key list is complete before the first insertion. Growing it later could move the keys
    // and invalidate the Data() pointers already handed to the table.
    keys.reserve(1004);
    for (int i = 0; i < 1004; ++i) keys.emplace_back("N1.D1.G1.T" + std::to_string(i));
    std::vector<int> nodes(1004);
    for (int i = 0; i < 1003; ++i) ASSERT_EQ(table->AddToNameHash(keys[i].Data(), &nodes[i]), 0);
    EXPECT_EQ(table->Size(), 1543u);  // 1003 stored, not yet grown
    ASSERT_EQ(table->AddToNameHash(keys[1003].Data(), &nodes[1003]), 0);
    EXPECT_EQ(table->Size(), 3079u);
    EXPECT_EQ(table->Count(), 1004u);
    // A slot depends on the table size, so growing from 1543 to 3079 has to place the entries
    // anew; each must still lead to its own node.
    for (int i = 0; i < 1004; ++i) EXPECT_EQ(table->FindInNameHash(keys[i].Data()), &nodes[i]) << i;
    EXPECT_EQ(table->FindInNameHash(NameHashKey("missing").Data()), nullptr);
}

TEST(NameHash, CollisionsProbeAndEqualKeysAreStoredTwice) {
    auto table = NameHash<int>::CreateNameHash(10);
    ASSERT_EQ(table->Size(), 53u);
    // Keys whose hashes fall into one slot.
    std::vector<NameHashKey> keys;
    const uint32_t slot = NameHashOfKey(NameHashKey("k0").Data()) % 53;
    // The search starts at 0, so "k0" itself is the first of the four keys. All are collected
    // before a Data() pointer is taken.
    for (int i = 0; keys.size() < 4 && i < 100000; ++i) {
        NameHashKey key("k" + std::to_string(i));
        if (NameHashOfKey(key.Data()) % 53 == slot) keys.push_back(key);
    }
    ASSERT_EQ(keys.size(), 4u);
    int nodes[5] = {};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table->AddToNameHash(keys[i].Data(), &nodes[i]), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table->FindInNameHash(keys[i].Data()), &nodes[i]);
    // Adding an equal key is neither refused nor a replacement: it returns 0 and raises the count
    // to 5, yet lookups keep returning the earlier node.
    EXPECT_EQ(table->AddToNameHash(keys[0].Data(), &nodes[4]), 0);
    EXPECT_EQ(table->Count(), 5u);
    EXPECT_EQ(table->FindInNameHash(keys[0].Data()), &nodes[0]);  // the first one wins
    EXPECT_EQ(table->AddToNameHash(nullptr, &nodes[0]), -2);
}

TEST(NameHash, TableWhoseReachableSlotsAreTakenGrowsInsteadOfLooping) {
    // Every key of one hash: quadratic probing reaches (53 + 1) / 2 = 27
    // slots of 53, fewer than the 34 the load factor allows.
    auto table = NameHash<int>::CreateNameHash(1);
    ASSERT_EQ(table->Size(), 53u);
    const NameHashKey key("same");
    std::vector<int> nodes(40);
    // After 27 equal keys the probe sequence has no free slot left, although 26 slots of the 53
    // are empty. The 28th add can succeed only if the table grows, and all 40 must return 0.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(table->AddToNameHash(key.Data(), &nodes[i]), 0) << i;
    EXPECT_GT(table->Size(), 53u);
    EXPECT_EQ(table->Count(), 40u);
    // Any of the 40 nodes will do, since the check doesn't fix which of several equal keys is met
    // first after growth.
    EXPECT_NE(table->FindInNameHash(key.Data()), nullptr);
}
