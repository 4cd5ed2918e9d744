// The master's traffic, turned into a capture with text2pcap, must decode in
// tshark's IEC 104 dissector with the expected types and causes and no
// malformed packet: an independent check of our encoding.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "Dissector.h"
#include "SlaveFixture.h"

namespace iec104::test {
namespace {

namespace fs = std::filesystem;

// Gives the slave handlers that answer as a small station would, so that the capture holds full
// command exchanges, and keeps the capture's files in a folder of its own.
class DissectorTest : public SlaveFixture {
protected:
    void SetUp() override {
        SlaveFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("iec104-dissector-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Only common address 1 is answered here. For another address the handler sends nothing
        // and returns false, and the slave itself sends the negative reply that the test expects
        // as 100/46-.
        onInterrogation = [](IMasterConnection c, CS101_ASDU request, uint8_t) {
            if (CS101_ASDU_getCA(request) != 1) return false;
            IMasterConnection_sendACT_CON(c, request, false);
            sCS101_ASDU asdu;
            CS101_ASDU_initializeStatic(&asdu, nullptr, false, CS101_COT_INTERROGATED_BY_STATION, 0,
                                        1, false, false);
            // One io serves all three objects, so each must be added before the next is created
            // over it.
            sInformationObject io;
            for (int ioa = 1; ioa <= 3; ++ioa)
                CS101_ASDU_addInformationObject(
                    &asdu, MeasuredValueShort_create(&io, ioa, 1.0f, IEC60870_QUALITY_GOOD));
            IMasterConnection_sendASDU(c, &asdu);
            // The termination comes after the data: together with the confirmation this gives
            // 100/7, 13/20, 100/10 in the expected list.
            IMasterConnection_sendACT_TERM(c, request);
            return true;
        };
        // Confirms and ends any other command, which gives 45/7 and 45/10 for the single command.
        onAsdu = [](IMasterConnection c, CS101_ASDU a) {
            IMasterConnection_sendACT_CON(c, a, false);
            IMasterConnection_sendACT_TERM(c, a);
            return true;
        };
        // Puts the slave's current time in place of the received one. It sends no reply: the 103/7
        // the test waits for comes from the slave once this returns true.
        onClockSync = [](IMasterConnection, CS101_ASDU, CP56Time2a t) {
            CP56Time2a_setFromMsTimestamp(t, Hal_getTimeInMs());
            return true;
        };
    }

    void TearDown() override {
        // The slave is destroyed first. After a failure the folder stays, so that the dump, the
        // capture and the tools' error output can be examined.
        SlaveFixture::TearDown();
        if (!HasFailure()) fs::remove_all(dir);
    }

    // One spontaneous ASDU of every monitor type the point table builds.
    void enqueueEveryMonitorType() {
        sCP24Time2a t24;
        CP24Time2a_setMinute(&t24, 12);
        CP24Time2a_setSecond(&t24, 34);
        CP24Time2a_setMillisecond(&t24, 0);
        sCP56Time2a t56;
        CP56Time2a_createFromMsTimestamp(&t56, Hal_getTimeInMs());
        sInformationObject io;
        // Each maker fills the shared io only when it is called. A list of finished objects would
        // not do, as all its pointers would lead to the same io, holding the last value.
        const std::vector<std::function<InformationObject()>> makers = {
            [&] { return SinglePointInformation_create(&io, 1, true, IEC60870_QUALITY_GOOD); },
            [&] {
                return SinglePointWithCP56Time2a_create(&io, 2, false, IEC60870_QUALITY_INVALID,
                                                        &t56);
            },
            [&] {
                return SinglePointWithCP24Time2a_create(&io, 3, true, IEC60870_QUALITY_GOOD, &t24);
            },
            [&] {
                return DoublePointInformation_create(&io, 4, IEC60870_DOUBLE_POINT_ON,
                                                     IEC60870_QUALITY_GOOD);
            },
            [&] {
                return DoublePointWithCP56Time2a_create(&io, 5, IEC60870_DOUBLE_POINT_OFF,
                                                        IEC60870_QUALITY_GOOD, &t56);
            },
            [&] {
                return DoublePointWithCP24Time2a_create(&io, 6, IEC60870_DOUBLE_POINT_ON,
                                                        IEC60870_QUALITY_INVALID, &t24);
            },
            [&] { return MeasuredValueShort_create(&io, 7, 2.5f, IEC60870_QUALITY_GOOD); },
            [&] {
                return MeasuredValueShortWithCP56Time2a_create(&io, 8, 12.5f, IEC60870_QUALITY_GOOD,
                                                               &t56);
            },
        };
        // Each object gets an ASDU of its own, so eight I-frames go out. Their order is that of
        // the last row in the test's expected list, and a maker added or moved here needs the same
        // change there.
        for (const auto& make : makers) {
            sCS101_ASDU asdu;
            CS101_ASDU_initializeStatic(&asdu, nullptr, false, CS101_COT_SPONTANEOUS, 0, 1, false,
                                        false);
            CS101_ASDU_addInformationObject(&asdu, make());
            CS104_Slave_enqueueASDU(slave, &asdu);
        }
    }

    fs::path dir;
};

// Each request waits for its last reply before the next is sent. This fixes the order of the log,
// and with it the list of types and causes compared below.
TEST_F(DissectorTest, TsharkDecodesTheMastersTrafficWithoutMalformedPackets) {
    start();
    auto master = startedMaster();
    master->sendI(asduBytes(C_IC_NA_1, CS101_COT_ACTIVATION, 1, 0, {IEC60870_QOI_STATION}));
    ASSERT_TRUE(master->receiveUntil(
        [](const Received& r) { return isI(r, C_IC_NA_1, CS101_COT_ACTIVATION_TERMINATION); }, 2s));
    master->sendI(asduBytes(C_SC_NA_1, CS101_COT_ACTIVATION, 1, 100, {0x01}));
    ASSERT_TRUE(master->receiveUntil(
        [](const Received& r) { return isI(r, C_SC_NA_1, CS101_COT_ACTIVATION_TERMINATION); }, 2s));
    sCP56Time2a now;
    CP56Time2a_setFromMsTimestamp(&now, Hal_getTimeInMs());
    // The seven encoded bytes of the time are the command's whole information element.
    master->sendI(asduBytes(C_CS_NA_1, CS101_COT_ACTIVATION, 1, 0,
                            Bytes(now.encodedValue, now.encodedValue + 7)));
    ASSERT_TRUE(master->receiveUntil(
        [](const Received& r) { return isI(r, C_CS_NA_1, CS101_COT_ACTIVATION_CON); }, 2s));
    // Common address 5 is not served. The reply is the only I-frame due now, so any I-frame ends
    // the wait.
    master->sendI(asduBytes(C_IC_NA_1, CS101_COT_ACTIVATION, 5, 0, {IEC60870_QOI_STATION}));
    ASSERT_TRUE(
        master->receiveUntil([](const Received& r) { return r.format == FrameFormat::I; }, 2s));
    // M_ME_TF_1 is the last type enqueued, so once it arrives the seven before it are in the log
    // too.
    enqueueEveryMonitorType();
    ASSERT_TRUE(master->receiveUntil(
        [](const Received& r) { return isI(r, M_ME_TF_1, CS101_COT_SPONTANEOUS); }, 2s));
    // An S-frame sent by hand, so that the capture surely holds one for the "S (" check.
    master->sendS();
    master->sendU(UFunction::TestFrAct);
    ASSERT_TRUE(
        master->receiveUntil([](const Received& r) { return isU(r, UFunction::TestFrCon); }, 2s));
    master->sendU(UFunction::StopDtAct);
    ASSERT_TRUE(
        master->receiveUntil([](const Received& r) { return isU(r, UFunction::StopDtCon); }, 2s));

    // The master is still alive here, as its log and its local port are needed. Equal counts show
    // that each logged frame gave one row.
    const std::vector<DissectedRow> rows = dissect(dir, master->log(), port, master->localPort());
    ASSERT_EQ(rows.size(), master->log().size());
    std::vector<std::string> asdus;
    for (const DissectedRow& row : rows) {
        EXPECT_TRUE(row.malformed.empty()) << row.info;
        EXPECT_EQ(row.severity.find("8388608"), std::string::npos) << row.info;  // error level
        // S- and U-frames carry no ASDU and so have no type. A row with type 100, cause 46 and the
        // negative flag becomes "100/46-".
        if (!row.typeId.empty())
            asdus.push_back(row.typeId + "/" + row.cause + (row.negative == "1" ? "-" : ""));
    }
    // Requests and replies stand together as logged: 100/6 is the master's request. The three
    // interrogated points share one ASDU, hence a single 13/20.
    const std::vector<std::string> expected = {
        "100/6", "100/7",   "13/20", "100/10",  // station interrogation
        "45/6",  "45/7",    "45/10",            // single command
        "103/6", "103/7",                       // clock synchronisation
        "100/6", "100/46-",                     // another station
        "1/3",   "30/3",    "2/3",   "3/3",    "31/3", "4/3", "13/3", "36/3",
    };
    EXPECT_EQ(asdus, expected);
    std::string infos;
    for (const DissectedRow& row : rows) infos += row.info + "\n";
    for (const char* u :
         {"STARTDT act", "STARTDT con", "TESTFR act", "TESTFR con", "STOPDT act", "STOPDT con"})
        EXPECT_NE(infos.find(u), std::string::npos) << u;
    EXPECT_NE(infos.find("S ("), std::string::npos);
    // Type 36 occurs once, with the value 12.5, which a float holds exactly, so its text can be
    // compared.
    const auto measured =
        std::find_if(rows.begin(), rows.end(), [](const DissectedRow& r) { return r.typeId == "36"; });
    ASSERT_NE(measured, rows.end());
    EXPECT_EQ(measured->floatValue, "12.5");
}

}  // namespace
}  // namespace iec104::test
