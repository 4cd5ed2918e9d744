// Station requests of a master: the interrogation answer in the type order
// (also as tshark's dissector reads it), group interrogations, another
// station's address and the clock synchronisation.
#include <gtest/gtest.h>

#include "Dissector.h"
#include "IEC104Fixture.h"
#include "support/TempFolder.h"

namespace qrv::serving::testing {
namespace {

using iec104::test::asduBytes;

class IEC104InterrogationTest : public IEC104Test {
protected:
    // One point of every queue type, made in another order than they are
    // sent: 36, 3, 30, 13, 31, 4.
    void StartWithEveryType() {
        // The Main line gives the discrete Switch its type 30, while the analog points name theirs
        // in their own lines.
        config::TreeNode* device = IECDevice({"IEC104_CDP=M_SP_TB_1"});
        Point(device, "Measured", "double", 10, {"IEC104_SendType=M_ME_TF_1"});
        Point(device, "Double", "double", 11, {"IEC104_SendType=M_DP_NA_1"});
        Point(device, "Switch", "bool", 12, {"IEC104_Write=true"});
        Point(device, "Plain", "double", 13, {"IEC104_SendType=M_ME_NC_1"});
        Point(device, "DoubleTimed", "double", 14, {"IEC104_SendType=M_DP_TB_1"});
        Point(device, "DoubleMinute", "double", 15, {"IEC104_SendType=M_DP_TA_1"});
        StartServing();
        // Values are pushed before a master connects, so the entries exist and are still pending
        // when it interrogates. The 2 is the on state for the double points.
        for (const char* name : {"Measured", "Double", "Switch", "Plain", "DoubleTimed", "DoubleMinute"})
            Push(name, name == std::string("Switch") ? "true" : "2");
    }
};

TEST_F(IEC104InterrogationTest, EveryEntryIsAnsweredInTheTypeOrderWithoutTimeTags) {
    StartWithEveryType();
    auto master = Master();
    const auto frames = Interrogate(*master);
    // The time-tagged types travel as their plain forms: 30 becomes 1, 31 and 4 become 3, and 36
    // becomes 13. Points are grouped by the configured type, so 3, 31 and 4 fill three frames of
    // type 3 instead of sharing one.
    EXPECT_EQ(Causes(frames), "100/7 1/20 3/20 3/20 3/20 13/20 13/20 100/10");
    std::vector<int> addresses;
    for (const Received& frame : frames)
        for (const TReceivedObject& object : ObjectsOf(frame))
            if (object.Type != C_IC_NA_1) addresses.push_back(object.Address);
    // By configured type this is 30, 3, 31, 4, 13, 36.
    EXPECT_EQ(addresses, (std::vector<int>{12, 11, 14, 15, 13, 10}));

    // Interrogated entries are no longer pending: nothing spontaneous follows.
    EXPECT_TRUE(SentBefore(*master).empty());

    TTempFolder folder;
    const auto rows = iec104::test::dissect(folder.Path(), master->log(), Port, master->localPort());
    std::vector<std::string> asdus;
    for (const auto& row : rows) {
        EXPECT_TRUE(row.malformed.empty()) << row.info;
        // Rows without a type are frames that carry no ASDU, such as the start of data transfer.
        if (!row.typeId.empty()) asdus.push_back(row.typeId + " " + row.cause);
    }
    ASSERT_GE(asdus.size(), 9u);
    // One request and eight answers make nine; the log goes on with the sentinel that SentBefore
    // sent, which is cut off.
    asdus.resize(9);
    EXPECT_EQ(asdus, (std::vector<std::string>{"100 6", "100 7", "1 20", "3 20", "3 20", "3 20", "13 20", "13 20",
                                               "100 10"}));
}

TEST_F(IEC104InterrogationTest, AnEmptyQueueIsConfirmedThenRefusedWithoutTermination) {
    // The sentinel is the sole point and has no value yet, so there is nothing to answer with.
    IECDevice();
    StartServing();
    auto master = Master();
    // The request is first confirmed and then refused with a negative confirmation, where
    // Interrogate stops.
    EXPECT_EQ(Causes(Interrogate(*master)), "100/7 100/7-");
    // The next answer is the next request's: no termination was left behind.
    EXPECT_EQ(Causes(Interrogate(*master, 1, 21)), "100/7-");
}

TEST_F(IEC104InterrogationTest, AGroupInterrogationGetsANegativeConfirmationAndNoData) {
    StartWithEveryType();
    auto master = Master();
    // Qualifier 20 asks for the whole station and 21 to 36 for groups 1 to 16; the first and the
    // last group stand for the range.
    for (uint8_t group : {21, 36}) EXPECT_EQ(Causes(Interrogate(*master, 1, group)), "100/7-") << int(group);
}

TEST_F(IEC104InterrogationTest, AnotherCommonAddressIsRefusedAndNoCommandIsCarriedOut) {
    StartWithEveryType();
    auto master = Master();
    // Cause 46 means an unknown common address; the slave here is station 1.
    EXPECT_EQ(Causes(Interrogate(*master, 5)), "100/46-");
    // Address 12 is the writable Switch, so the station address alone stands in the way of this
    // command.
    EXPECT_EQ(Causes(Answers(*master, asduBytes(C_SC_NA_1, CS101_COT_ACTIVATION, 5, 12, Element({0x01})), 1)),
              "45/46-");
    // The same point accepts a command under station 1. Exactly two answers show that nothing from
    // the refused requests was still on its way.
    EXPECT_EQ(Causes(Answers(*master, asduBytes(C_SC_NA_1, CS101_COT_ACTIVATION, 1, 12, Element({0x00})), 2)),
              "45/7 45/10");
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Switch=0"});
}

TEST_F(IEC104InterrogationTest, TheClockSynchronisationIsConfirmedWithTheServersOwnTime) {
    IECDevice();
    StartServing();
    auto master = Master();
    sCP56Time2a masterTime;
    // A time far in the past, so an echo of the master's clock could not fall between the two
    // readings taken around the request.
    CP56Time2a_setFromMsTimestamp(&masterTime, 978307200000ULL);  // 2001-01-01 00:00 UTC
    const uint64_t before = Hal_getTimeInMs();
    const auto frames = Answers(
        *master,
        asduBytes(C_CS_NA_1, CS101_COT_ACTIVATION, 1, 0, Bytes(masterTime.encodedValue, masterTime.encodedValue + 7)),
        1);
    const uint64_t after = Hal_getTimeInMs();
    ASSERT_EQ(Causes(frames), "103/7");
    const auto objects = ObjectsOf(frames[0]);
    ASSERT_EQ(objects.size(), 1u);
    // The tag converts straight to UTC milliseconds, so this answer carries no local time, unlike
    // the time tags of pushed values.
    const uint64_t answered = CP56Time2a_toMsTimestamp(&objects[0].Time56);
    EXPECT_GE(answered, before);
    EXPECT_LE(answered, after);
}

}  // namespace
}  // namespace qrv::serving::testing
