// The link layer over loopback: STARTDT, the k window, the timers, and how
// connections open, close and share spontaneous data.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "SlaveFixture.h"

namespace iec104::test {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int measuredAddress(const Received& r) {
    // The getter takes a non-const ASDU, hence the copy. The element must be destroyed after its
    // address is read.
    sCS101_ASDU asdu = r.asdu;
    InformationObject io = CS101_ASDU_getElement(&asdu, 0);
    const int ioa = InformationObject_getObjectAddress(io);
    InformationObject_destroy(io);
    return ioa;
}

using SlaveLinkTest = SlaveFixture;

TEST_F(SlaveLinkTest, DefaultsAreThoseOfTheStation) {
    // Needs a slave of its own, as SetUp has changed the timers of the fixture's.
    CS104_Slave fresh = CS104_Slave_create(0, 0);
    const CS104_APCIParameters apci = CS104_Slave_getConnectionParameters(fresh);
    EXPECT_EQ(apci->k, 12);
    EXPECT_EQ(apci->w, 8);
    EXPECT_EQ(apci->t0, 30);
    EXPECT_EQ(apci->t1, 15);
    EXPECT_EQ(apci->t2, 10);
    EXPECT_EQ(apci->t3, 20);
    EXPECT_EQ(CS104_Slave_getAppLayerParameters(fresh)->originatorAddress, 0);
    EXPECT_EQ(CS104_Slave_getAppLayerParameters(fresh)->maxSizeOfASDU, 249);
    EXPECT_FALSE(CS104_Slave_isRunning(fresh));
    CS104_Slave_destroy(fresh);
}

TEST_F(SlaveLinkTest, SpontaneousDataFlowsOnlyAfterStartDt) {
    start();
    TestMaster master(port);
    ASSERT_TRUE(master.connected());
    // Waits for the slave to open the connection, so that the value is queued for it and is not
    // merely lost before STARTDT.
    ASSERT_TRUE(waitOpened(1));
    enqueueMeasured(17, 1.5f);
    EXPECT_FALSE(master.receive(500ms));
    master.sendU(UFunction::StartDtAct);
    auto con = master.receive(2s);
    ASSERT_TRUE(con && isU(*con, UFunction::StartDtCon));
    auto data = master.receive(2s);
    ASSERT_TRUE(data && isI(*data, M_ME_NC_1, CS101_COT_SPONTANEOUS));
    EXPECT_EQ(measuredAddress(*data), 17);
}

TEST_F(SlaveLinkTest, StopsAtKUnacknowledgedFramesAndClosesAfterT1) {
    start();
    auto master = startedMaster();
    // Twenty values against k = 12: with no acknowledgement the slave stops after twelve, and the
    // loop ends at its first 500 ms without a frame.
    for (int i = 1; i <= 20; ++i) enqueueMeasured(i, 0.0f);
    // From here on start is a time and hides the fixture's start().
    const auto start = Clock::now();
    int received = 0;
    while (master->receive(500ms)) ++received;
    EXPECT_EQ(received, 12);
    ASSERT_TRUE(master->waitClosed(4s));
    // t1 is 2 s and runs from the unacknowledged frames sent about now, hence the limits on either
    // side of it.
    EXPECT_GT(secondsSince(start), 1.5);
    EXPECT_LT(secondsSince(start), 3.5);
    EXPECT_TRUE(logContains("t1 expired"));
}

TEST_F(SlaveLinkTest, AcknowledgedFramesKeepTheWindowMoving) {
    start();
    auto master = startedMaster();
    // An acknowledgement after each eighth frame comes before the twelve of k are used up, so all
    // fifty arrive, in order.
    master->acknowledgeEvery(8);
    for (int i = 1; i <= 50; ++i) enqueueMeasured(i, 0.0f);
    for (int i = 1; i <= 50; ++i) {
        auto data = master->receive(2s);
        ASSERT_TRUE(data) << i;
        EXPECT_EQ(measuredAddress(*data), i);
    }
}

TEST_F(SlaveLinkTest, SFrameFollowsWReceivedFrames) {
    // The handler accepts the command but sends nothing. A reply would be an I-frame, which
    // carries the acknowledgement itself, and no S-frame would be due.
    onAsdu = [](IMasterConnection, CS101_ASDU) { return true; };
    start();
    auto master = startedMaster();
    const Bytes command = asduBytes(C_SC_NA_1, CS101_COT_ACTIVATION, 1, 1, {0x01});
    // Eight frames are exactly w. The S-frame must come within 0.5 s, well before t2 of 1 s could
    // have caused it.
    for (int i = 0; i < 8; ++i) master->sendI(command);
    const auto start = Clock::now();
    auto ack = master->receive(900ms);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->format, FrameFormat::S);
    EXPECT_EQ(ack->receiveSeq, 8);
    EXPECT_LT(secondsSince(start), 0.5);
}

TEST_F(SlaveLinkTest, SFrameFollowsAFrameAfterT2) {
    onAsdu = [](IMasterConnection, CS101_ASDU) { return true; };
    start();
    auto master = startedMaster();
    // One frame is below w, so only t2 can bring the acknowledgement, after about 1 s.
    master->sendI(asduBytes(C_SC_NA_1, CS101_COT_ACTIVATION, 1, 1, {0x01}));
    const auto start = Clock::now();
    auto ack = master->receive(2s);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->format, FrameFormat::S);
    EXPECT_EQ(ack->receiveSeq, 1);
    EXPECT_GT(secondsSince(start), 0.8);
}

TEST_F(SlaveLinkTest, TestFrAfterT3IdleAndCloseWithoutConfirmation) {
    start();
    auto master = startedMaster();
    const auto start = Clock::now();
    // Nothing is sent for t3, 3 s, so the slave tests the link. The first test is confirmed and
    // the link lives on; the second is left unanswered, and t1 of 2 s closes it.
    auto test = master->receive(4s);
    ASSERT_TRUE(test && isU(*test, UFunction::TestFrAct));
    EXPECT_GT(secondsSince(start), 2.5);
    master->sendU(UFunction::TestFrCon);
    auto again = master->receive(4s);
    ASSERT_TRUE(again && isU(*again, UFunction::TestFrAct));
    ASSERT_TRUE(master->waitClosed(3s));
    EXPECT_TRUE(logContains("TESTFR not confirmed"));
}

TEST_F(SlaveLinkTest, MalformedApduClosesOnlyThatConnection) {
    start();
    auto good = startedMaster();
    auto bad = startedMaster();
    // A U-frame whose first control byte sets both STARTDT act and STARTDT con (0x03 + 0x04 + 0x08
    // = 0x0f), while a U-frame may carry one function only.
    bad->sendRaw({0x68, 0x04, 0x0f, 0x00, 0x00, 0x00});
    EXPECT_TRUE(bad->waitClosed(2s));
    EXPECT_TRUE(logContains("malformed APDU"));
    auto badAsdu = startedMaster();
    // The frame around this ASDU is valid. Its second byte announces two objects, but after the
    // six header bytes only one follows: three address bytes and one command byte.
    badAsdu->sendI({0x2d, 0x02, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01});
    EXPECT_TRUE(badAsdu->waitClosed(2s));
    EXPECT_TRUE(logContains("malformed ASDU"));
    // The first master still gets its answer, so the two closures did not touch it.
    good->sendU(UFunction::TestFrAct);
    auto con = good->receive(2s);
    ASSERT_TRUE(con && isU(*con, UFunction::TestFrCon));
}

TEST_F(SlaveLinkTest, SequenceErrorClosesTheConnection) {
    start();
    auto master = startedMaster();
    Bytes frame;
    // Send number 5 where the slave expects 0. The frame is encoded by hand and sent raw to choose
    // that number.
    encodeIFrame(5, 0, asduBytes(C_SC_NA_1, CS101_COT_ACTIVATION, 1, 1, {0x01}), frame);
    master->sendRaw(frame);
    EXPECT_TRUE(master->waitClosed(2s));
    EXPECT_TRUE(logContains("sequence error"));
}

TEST_F(SlaveLinkTest, StartOnAPortInUseLeavesTheSlaveStopped) {
    // A listening socket takes the port before the slave starts.
    const int blocker = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(blocker, 1), 0);
    CS104_Slave_start(slave);
    EXPECT_FALSE(CS104_Slave_isRunning(slave));
    EXPECT_EQ(std::string(CS104_Slave_getStartError(slave)),
              "cannot listen on 127.0.0.1:" + std::to_string(port) + ": Address already in use");
    ::close(blocker);
    // The same slave can be started again once the port is free, and the earlier error text is
    // then empty.
    CS104_Slave_start(slave);
    EXPECT_TRUE(CS104_Slave_isRunning(slave));
    EXPECT_STREQ(CS104_Slave_getStartError(slave), "");
}

TEST_F(SlaveLinkTest, DestroyClosesEveryConnection) {
    start();
    auto first = startedMaster();
    auto second = startedMaster();
    CS104_Slave_destroy(slave);
    // Keeps TearDown from destroying the slave a second time.
    slave = nullptr;
    EXPECT_TRUE(first->waitClosed(2s));
    EXPECT_TRUE(second->waitClosed(2s));
}

TEST_F(SlaveLinkTest, ConnectionsBeyondTheCapAreRefused) {
    CS104_Slave_setMaxOpenConnections(slave, 1);
    start();
    auto first = startedMaster();
    // Not startedMaster(), which expects a STARTDT confirmation. TCP may well connect before the
    // slave refuses, so the refusal shows as a close.
    TestMaster second(port);
    EXPECT_TRUE(second.waitClosed(2s));
    EXPECT_TRUE(logContains("refused"));
    first->sendU(UFunction::TestFrAct);
    auto con = first->receive(2s);
    EXPECT_TRUE(con && isU(*con, UFunction::TestFrCon));
}

TEST_F(SlaveLinkTest, RequestHandlerSeesTheMastersAddressAndMayRefuse) {
    std::mutex mutex;
    std::string address;
    onConnectionRequest = [&](const char* ip) {
        // The handler runs in the slave's thread while the test reads address, so both take the
        // mutex.
        std::lock_guard lock(mutex);
        address = ip;
        return false;
    };
    start();
    TestMaster master(port);
    EXPECT_TRUE(master.waitClosed(2s));
    std::lock_guard lock(mutex);
    EXPECT_EQ(address, "127.0.0.1");
}

TEST_F(SlaveLinkTest, ConnectionEventsComeInOrder) {
    std::mutex mutex;
    std::vector<CS104_PeerConnectionEvent> events;
    onConnectionEvent = [&](IMasterConnection, CS104_PeerConnectionEvent e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
    };
    start();
    {
        // The block ends the master's life: its destruction closes the connection and brings the
        // fourth event.
        auto master = startedMaster();
        master->sendU(UFunction::StopDtAct);
        auto con = master->receive(2s);
        ASSERT_TRUE(con && isU(*con, UFunction::StopDtCon));
    }
    // Waits up to about 2 s for the four events. The lock is released before each sleep, or the
    // handler could not add to the list.
    for (int i = 0; i < 40; ++i) {
        {
            std::lock_guard lock(mutex);
            if (events.size() == 4) break;
        }
        std::this_thread::sleep_for(50ms);
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(events, (std::vector<CS104_PeerConnectionEvent>{
                          CS104_CON_EVENT_CONNECTION_OPENED, CS104_CON_EVENT_ACTIVATED,
                          CS104_CON_EVENT_DEACTIVATED, CS104_CON_EVENT_CONNECTION_CLOSED}));
}

TEST_F(SlaveLinkTest, EveryMasterGetsTheSpontaneousData) {
    start();
    auto first = startedMaster();
    auto second = startedMaster();
    // Enqueued once, after both links are started; each connection has to deliver its own copy.
    enqueueMeasured(5, 2.0f);
    for (TestMaster* master : {first.get(), second.get()}) {
        auto data = master->receive(2s);
        ASSERT_TRUE(data && isI(*data, M_ME_NC_1, CS101_COT_SPONTANEOUS));
        EXPECT_EQ(measuredAddress(*data), 5);
    }
}

class SmallQueueTest : public SlaveFixture {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which passes the size to the slave.
        lowQueueSize = 5;
        SlaveFixture::SetUp();
    }

    // Sum of the counts in "..., N oldest ASDUs dropped" lines.
    int loggedDrops() {
        // Drops may be logged in several lines, so the counts are added up.
        int total = 0;
        for (const std::string& line : logLines()) {
            const auto at = line.find(" oldest ASDUs dropped");
            if (at == std::string::npos) continue;
            // at is the space before "oldest", so the search back from at - 1 finds the space
            // before the number. In "x, 3 oldest ASDUs dropped" stoi starts at "3" and stops at
            // the next space.
            total += std::stoi(line.substr(line.rfind(' ', at - 1) + 1));
        }
        return total;
    }
};

TEST_F(SmallQueueTest, FullSpontaneousQueueDropsItsOldestAndLogsTheCount) {
    start();
    TestMaster master(port);
    ASSERT_TRUE(waitOpened(1));
    // Without STARTDT nothing leaves the queue, so eight values meet five places: 1 to 3 are
    // dropped and 4 to 8 remain.
    for (int i = 1; i <= 8; ++i) enqueueMeasured(i, 0.0f);
    master.sendU(UFunction::StartDtAct);
    // Takes the STARTDT confirmation, so that the loop sees data only.
    ASSERT_TRUE(master.receive(2s));
    for (int expected = 4; expected <= 8; ++expected) {
        auto data = master.receive(2s);
        ASSERT_TRUE(data);
        EXPECT_EQ(measuredAddress(*data), expected);
    }
    EXPECT_FALSE(master.receive(300ms));
    EXPECT_EQ(loggedDrops(), 3);
}

}  // namespace
}  // namespace iec104::test
