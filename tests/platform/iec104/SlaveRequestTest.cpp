// Requests of a master and their answers: interrogation, commands, clock
// synchronisation and the negative confirmations of refused requests.
#include <atomic>
#include <cmath>
#include <map>
#include <set>

#include "SlaveFixture.h"

namespace iec104::test {
namespace {

// Addresses run from 1 to kPoints, and the tests check both ends. An ASDU counts its objects in 7
// bits, at most 127, so 5000 points need at least 40 ASDUs; that makes filling, sending and
// acknowledging part of the interrogation test.
constexpr int kPoints = 5000;

// Answers a station interrogation with kPoints measured values, as the
// point table does: confirmation, the values with cause 20, termination.
bool answerStation(CS104_Slave slave, IMasterConnection connection, CS101_ASDU request,
                   uint8_t qoi) {
    // The last argument of sendACT_CON is the negative flag. Returning true tells the slave that
    // the request has been answered here; a handler returning false leaves the refusal to the
    // slave, as the refusal test below relies on.
    if (qoi != IEC60870_QOI_STATION) {
        IMasterConnection_sendACT_CON(connection, request, true);
        return true;
    }
    IMasterConnection_sendACT_CON(connection, request, false);
    CS101_AppLayerParameters parameters = CS104_Slave_getAppLayerParameters(slave);
    sCS101_ASDU asdu;
    sInformationObject io;
    // The ASDU lives on the stack and is set up again for each frame. The 1 is the common address,
    // which has to match the one the master asks for.
    CS101_ASDU_initializeStatic(&asdu, parameters, false, CS101_COT_INTERROGATED_BY_STATION, 0, 1,
                                false, false);
    for (int ioa = 1; ioa <= kPoints; ++ioa) {
        // Quarters have an exact float representation, so a value can be traced back to its
        // address: point 4321 carries 1080.25.
        MeasuredValueShort_create(&io, ioa, static_cast<float>(ioa) / 4, IEC60870_QUALITY_GOOD);
        // Adding fails once the ASDU is full. The full one is then sent, a new one is started and
        // the same object is added again; without that second add, one point would be lost at each
        // frame boundary.
        if (CS101_ASDU_addInformationObject(&asdu, &io)) continue;
        // A failed send ends the answer, since the remaining values and the termination could not
        // be sent either. The result is still true because the confirmation has already gone out.
        if (!IMasterConnection_sendASDU(connection, &asdu)) return true;
        CS101_ASDU_initializeStatic(&asdu, parameters, false, CS101_COT_INTERROGATED_BY_STATION, 0,
                                    1, false, false);
        CS101_ASDU_addInformationObject(&asdu, &io);
    }
    // Sends the last, usually partly filled ASDU. It is never empty, since each new ASDU gets an
    // object at once. The termination must follow it, because the master stops collecting there.
    IMasterConnection_sendASDU(connection, &asdu);
    IMasterConnection_sendACT_TERM(connection, request);
    return true;
}

// Common address 1, object address 0 and the station qualifier: 10 octets in all, 6 of header, 3
// of address and 1 of element.
const Bytes kInterrogation =
    asduBytes(C_IC_NA_1, CS101_COT_ACTIVATION, 1, 0, {IEC60870_QOI_STATION});

class SlaveRequestTest : public SlaveFixture {
protected:
    // Handlers are set before start(), and a test may replace them up to that point. The lambda
    // captures this, so it reads slave when a request arrives and not when the handler is set.
    void SetUp() override {
        SlaveFixture::SetUp();
        onInterrogation = [this](IMasterConnection c, CS101_ASDU a, uint8_t qoi) {
            return answerStation(slave, c, a, qoi);
        };
    }
};

TEST_F(SlaveRequestTest, StationInterrogationDeliversEveryPointBetweenConfirmationAndTermination) {
    start();
    auto master = startedMaster();
    // A slave may have only a limited number of unacknowledged I-frames under way. With more than
    // 40 frames to come, it would stall part way if the master never sent an S-frame.
    master->acknowledgeEvery(8);
    master->sendI(kInterrogation);

    auto con = master->receive(2s);
    ASSERT_TRUE(con && isI(*con, C_IC_NA_1, CS101_COT_ACTIVATION_CON));
    EXPECT_FALSE(con->asdu.isNegative);
    // Keyed by address, so 5000 entries with first key 1 and last key 5000 mean that no address is
    // missing.
    std::map<int, float> values;
    while (true) {
        // The 5 seconds apply to each frame, not to the whole interrogation.
        auto frame = master->receive(5s);
        ASSERT_TRUE(frame) << "after " << values.size() << " points";
        if (isI(*frame, C_IC_NA_1, CS101_COT_ACTIVATION_TERMINATION)) break;
        ASSERT_TRUE(isI(*frame, M_ME_NC_1, CS101_COT_INTERROGATED_BY_STATION));
        for (int i = 0; i < frame->asdu.numberOfElements; ++i) {
            // CS101_ASDU_getElement creates an object that the caller owns, so every pass has to
            // destroy it.
            InformationObject io = CS101_ASDU_getElement(&frame->asdu, i);
            values[InformationObject_getObjectAddress(io)] = MeasuredValueShort_getValue(io);
            InformationObject_destroy(io);
        }
    }
    ASSERT_EQ(values.size(), static_cast<size_t>(kPoints));
    EXPECT_EQ(values.begin()->first, 1);
    EXPECT_EQ(values.rbegin()->first, kPoints);
    EXPECT_FLOAT_EQ(values[4321], 4321.0f / 4);
}

TEST_F(SlaveRequestTest, GroupInterrogationGetsANegativeConfirmationAndNoData) {
    start();
    auto master = startedMaster();
    // Qualifier 21 asks for a group, so answerStation takes its refusing branch.
    master->sendI(asduBytes(C_IC_NA_1, CS101_COT_ACTIVATION, 1, 0, {21}));
    auto con = master->receive(2s);
    ASSERT_TRUE(con && isI(*con, C_IC_NA_1, CS101_COT_ACTIVATION_CON));
    EXPECT_TRUE(con->asdu.isNegative);
    // Only I-frames count as data here; an S- or U-frame within the 300 ms would not fail the
    // test.
    EXPECT_FALSE(
        master->receiveUntil([](const Received& r) { return r.format == FrameFormat::I; }, 300ms));
}

TEST_F(SlaveRequestTest, SingleCommandReachesTheAsduHandlerAndIsConfirmed) {
    // Each start value differs from the expected one (4711, true, false), so a handler that is
    // never called cannot pass. Atomics let the handler run on a thread other than the test's.
    std::atomic<int> seenAddress{-1};
    std::atomic<bool> seenState{false};
    std::atomic<bool> seenSelect{true};
    onAsdu = [&](IMasterConnection c, CS101_ASDU a) {
        // Other types and causes are declined, which leaves their answer to the slave.
        if (CS101_ASDU_getTypeID(a) != C_SC_NA_1 || CS101_ASDU_getCOT(a) != CS101_COT_ACTIVATION)
            return false;
        InformationObject io = CS101_ASDU_getElement(a, 0);
        seenAddress = InformationObject_getObjectAddress(io);
        seenState = SingleCommand_getState(io);
        seenSelect = SingleCommand_isSelect(io);
        SingleCommand_destroy(io);
        IMasterConnection_sendACT_CON(c, a, false);
        IMasterConnection_sendACT_TERM(c, a);
        return true;
    };
    start();
    auto master = startedMaster();
    // Address 4711 is 0x1267 and travels as 67 12 00. In the command octet 0x01, bit 0 is the
    // state (on) and the clear bit 7 means execute rather than select.
    master->sendI(asduBytes(C_SC_NA_1, CS101_COT_ACTIVATION, 1, 4711, {0x01}));
    auto con = master->receive(2s);
    ASSERT_TRUE(con && isI(*con, C_SC_NA_1, CS101_COT_ACTIVATION_CON));
    EXPECT_FALSE(con->asdu.isNegative);
    auto term = master->receive(2s);
    ASSERT_TRUE(term && isI(*term, C_SC_NA_1, CS101_COT_ACTIVATION_TERMINATION));
    // The handler stores its values before it sends the confirmation, so they are final once the
    // master has received it.
    EXPECT_EQ(seenAddress, 4711);
    EXPECT_TRUE(seenState);
    EXPECT_FALSE(seenSelect);
}

TEST_F(SlaveRequestTest, ClockSynchronisationIsConfirmedWithTheHandlersTime) {
    std::atomic<uint64_t> written{0};
    // The handler changes newTime in place, and the confirmation carries that changed time back to
    // the master.
    onClockSync = [&](IMasterConnection, CS101_ASDU, CP56Time2a newTime) {
        written = Hal_getTimeInMs();
        CP56Time2a_setFromMsTimestamp(newTime, written);
        return true;
    };
    start();
    auto master = startedMaster();
    sCP56Time2a masterTime;
    // A time far from the present, so a confirmation that merely echoed the master's time would
    // not equal the handler's.
    CP56Time2a_setFromMsTimestamp(&masterTime, 946684800000ULL);  // 2000-01-01
    master->sendI(asduBytes(C_CS_NA_1, CS101_COT_ACTIVATION, 1, 0,
                            Bytes(masterTime.encodedValue, masterTime.encodedValue + 7)));
    auto con = master->receive(2s);
    ASSERT_TRUE(con && isI(*con, C_CS_NA_1, CS101_COT_ACTIVATION_CON));
    EXPECT_FALSE(con->asdu.isNegative);
    InformationObject io = CS101_ASDU_getElement(&con->asdu, 0);
    EXPECT_EQ(CP56Time2a_toMsTimestamp(ClockSynchronizationCommand_getTime(io)), written.load());
    InformationObject_destroy(io);
}

// One request with the cause that its negative answer must carry; name labels the case in a
// failure message.
struct Refusal {
    const char* name;
    Bytes asdu;
    CS101_CauseOfTransmission cause;
};

TEST_F(SlaveRequestTest, RefusedRequestsAreMirroredAsNegativeConfirmations) {
    // Both handlers decline everything, so each answer in this test comes from the slave itself.
    onInterrogation = [](IMasterConnection, CS101_ASDU, uint8_t) { return false; };
    onAsdu = [](IMasterConnection, CS101_ASDU) { return false; };
    start();
    auto master = startedMaster();
    // The cases share one connection, so each refusal must also leave it usable for the next.
    // Originator addresses 9 and 5 differ from the default 0 to show that they are mirrored. The
    // clock case carries a valid time, 1 January 2026, so its refusal is not about the time.
    const std::vector<Refusal> cases = {
        {"interrogation refused", kInterrogation, CS101_COT_UNKNOWN_IOA},
        {"interrogation for another station",
         asduBytes(C_IC_NA_1, CS101_COT_ACTIVATION, 7, 0, {20}, 9), CS101_COT_UNKNOWN_CA},
        {"interrogation deactivation", asduBytes(C_IC_NA_1, CS101_COT_DEACTIVATION, 1, 0, {20}),
         CS101_COT_UNKNOWN_COT},
        {"command refused", asduBytes(C_SC_NA_1, CS101_COT_ACTIVATION, 1, 99, {0x01}, 5),
         CS101_COT_UNKNOWN_IOA},
        {"command for another station",
         asduBytes(C_SE_NC_1, CS101_COT_ACTIVATION, 2, 99, {0, 0, 0x48, 0x41, 0}),
         CS101_COT_UNKNOWN_CA},
        {"monitor type from the master", asduBytes(M_SP_NA_1, CS101_COT_SPONTANEOUS, 1, 1, {0x01}),
         CS101_COT_UNKNOWN_TYPE_ID},
        {"bitstring command", asduBytes(51, CS101_COT_ACTIVATION, 1, 1, {1, 2, 3, 4}),
         CS101_COT_UNKNOWN_TYPE_ID},
        {"clock sync without handler",
         asduBytes(C_CS_NA_1, CS101_COT_ACTIVATION, 1, 0, {0, 0, 0, 0, 1, 1, 26}),
         CS101_COT_UNKNOWN_IOA},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        master->sendI(c.asdu);
        // Takes the very next frame without skipping any, so the answer must come before any other
        // frame.
        auto answer = master->receive(2s);
        ASSERT_TRUE(answer && answer->format == FrameFormat::I);
        EXPECT_EQ(answer->asdu.cot, c.cause);
        EXPECT_TRUE(answer->asdu.isNegative);
        EXPECT_EQ(answer->asdu.oa, c.asdu[3]);
        // Octets 0 to 2 are type, object count and cause. From octet 3 on, originator, common
        // address, object address and element must come back unchanged; the cause octet differs by
        // design and is checked above in decoded form.
        EXPECT_EQ(Bytes(answer->asduBytes.begin() + 3, answer->asduBytes.end()),
                  Bytes(c.asdu.begin() + 3, c.asdu.end()));
        EXPECT_EQ(answer->asduBytes[0], c.asdu[0]);
    }
}

}  // namespace
}  // namespace iec104::test
