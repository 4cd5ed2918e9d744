// Plug-in info records, memory blocks, FILETIME functions and _libinit.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "TestSupport.h"

using namespace qrvtest;

namespace {

// The protocol name is a separate block and has to be fetched and freed before the record that
// points to it. The descriptions are not freed, because the test points them at string literals.
void FreeInfo(PluginInfo* info) {
    qrv_free(nullptr, qrv_getProtocolName(info));
    qrv_free(nullptr, info);
}

}  // namespace

TEST(PluginInfo, FlagsAndProtocolName) {
    PluginInfo* released = qrv_plugin_info_create();
    PluginInfo* develop = qrv_plugin_info_create_develop();
    ASSERT_NE(released, nullptr);
    ASSERT_NE(develop, nullptr);
    EXPECT_EQ(qrv_getPluginIs(released), 2048);
    EXPECT_EQ(qrv_getPluginIs(develop), 0);
    EXPECT_EQ(qrv_getProtocolName(released), nullptr);
    EXPECT_EQ(qrv_getShortDescription(released), nullptr);

    EXPECT_TRUE(qrv_setProtocolName(released, "MODBUS"));
    EXPECT_TRUE(qrv_setProtocolName(released, "MODBUSTCP"));
    // A null name is refused and the earlier one stays, as the next line shows.
    EXPECT_FALSE(qrv_setProtocolName(released, nullptr));
    EXPECT_STREQ(qrv_getProtocolName(released), "MODBUSTCP");
    EXPECT_FALSE(qrv_setProtocolName(nullptr, "X"));

    // The descriptions are set by plain assignment, so the record holds just the pointers and the
    // texts must outlive it.
    released->ShortDescription = "Modbus TCP";
    released->LongDescription = "Modbus TCP master";
    EXPECT_STREQ(qrv_getShortDescription(released), "Modbus TCP");
    EXPECT_STREQ(qrv_getLongDescription(released), "Modbus TCP master");
    for (OpcQX_Int32 reserved : released->Reserved1) EXPECT_EQ(reserved, 0);
    EXPECT_EQ(qrv_getPluginIs(nullptr), 0);
    EXPECT_EQ(qrv_getProtocolName(nullptr), nullptr);
    EXPECT_EQ(qrv_getLongDescription(nullptr), nullptr);
    FreeInfo(released);
    FreeInfo(develop);
}

TEST(Memory, BlocksAreZeroedAndShareOneHeap) {
    Record plugin = NewRecord();
    auto* block = static_cast<unsigned char*>(qrv_malloc(plugin.get(), 64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0);
    std::memset(block, 0xAB, 64);
    // The block came from a call with a record and is resized without one, which works only if the
    // record does not select the heap. Only the first 64 bytes are compared, as the content of the
    // added part is not promised here.
    block = static_cast<unsigned char*>(qrv_realloc(nullptr, block, 128));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0xAB);
    block = static_cast<unsigned char*>(qrv_realloc(plugin.get(), block, 16));
    ASSERT_NE(block, nullptr);
    // Index 15 is the last byte that survives the cut to 16.
    EXPECT_EQ(block[15], 0xAB);
    qrv_free(nullptr, block);

    void* other = qrv_malloc(nullptr, 8);
    qrv_free(plugin.get(), other);
    qrv_free(plugin.get(), nullptr);
}

TEST(Memory, BadArgumentsAllocateNothing) {
    Record plugin = NewRecord();
    // Unlike the C realloc, a null block is not treated as a request for a new one.
    EXPECT_EQ(qrv_realloc(plugin.get(), nullptr, 16), nullptr);
    EXPECT_EQ(qrv_malloc(plugin.get(), -1), nullptr);
    void* block = qrv_malloc(nullptr, 4);
    // A refused size leaves the old block valid, so it can be resized again below.
    EXPECT_EQ(qrv_realloc(nullptr, block, -1), nullptr);
    // A size of 0 keeps a block that must still be freed.
    void* empty = qrv_realloc(nullptr, block, 0);
    ASSERT_NE(empty, nullptr);
    qrv_free(nullptr, empty);
    // The result is not checked, since null and an empty block are both acceptable to qrv_free.
    void* zero = qrv_malloc(nullptr, 0);
    qrv_free(nullptr, zero);
}

TEST(TimeStamps, CurrentTimeIsUtcFileTime) {
    OpcQX_FILETIME now{};
    EXPECT_EQ(qrv_getTimeStamp(&now), &now);
    // FILETIME counts steps of 100 ns from 1601. This is the count at the start of 1970, and
    // 10000000 steps make one second.
    const uint64_t unixEpoch = 116444736000000000ULL;
    const uint64_t seconds = (Ticks(now) - unixEpoch) / 10000000;
    // The two clocks are read one after the other, so a difference of up to two seconds is
    // allowed.
    EXPECT_NEAR(double(seconds), double(time(nullptr)), 2.0);
    EXPECT_EQ(qrv_getTimeStamp(nullptr), nullptr);
    EXPECT_EQ(qrv_getSizeOfTimeStamp(), 8);
}

TEST(TimeStamps, AddUnitsInPlace) {
    using Add = OpcQX_FILETIME* (*)(OpcQX_FILETIME*, OpcQX_Int32);
    // Start and result are raw tick counts. Three hours from 1 give 3 * 36000000000 + 1 =
    // 108000000001. The INT32_MAX days of the last case exceed 64 bits, so its expected value
    // wraps in unsigned arithmetic, just as the library's result must.
    const struct {
        Add add;
        OpcQX_Int32 count;
        uint64_t from;
        uint64_t to;
    } cases[] = {
        {qrv_addDay, -1, 864000000000ULL, 0},
        {qrv_addDay, 2, 0, 1728000000000ULL},
        {qrv_addHour, 3, 1, 108000000001ULL},
        {qrv_addMinute, -2, 1200000000ULL, 0},
        {qrv_addSecond, 1, 5, 10000005},
        {qrv_addMSecond, 1000, 0, 10000000},
        {qrv_addMSecond, -1, 0, UINT64_MAX - 9999},  // wraps, no overflow test
        {qrv_addDay, INT32_MAX, 0, uint64_t(INT32_MAX) * 864000000000ULL},
    };
    for (const auto& c : cases) {
        OpcQX_FILETIME ft = FileTime(c.from);
        // The functions change their argument and return the same pointer; a null argument gives
        // null.
        EXPECT_EQ(c.add(&ft, c.count), &ft);
        EXPECT_EQ(Ticks(ft), c.to) << c.count;
        EXPECT_EQ(c.add(nullptr, c.count), nullptr);
    }
}

TEST(LibInit, ReturnsOne) { EXPECT_EQ(_libinit(), 1); }
