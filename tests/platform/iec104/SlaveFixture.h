/*
 * Creates a slave whose C callbacks get the fixture as their parameter and pass each call on to a
 * std::function member. Queue sizes must be set before SetUp, which hands them to the slave, and
 * handlers before start(), after which callbacks can come from the slave's threads. For that
 * reason the opened count is atomic and the log lines are kept under a mutex. Tests then connect
 * with startedMaster() and feed data with enqueueMeasured().
 */
#pragma once
// A slave on a free loopback port with short timers (t1 2 s, t2 1 s, t3 3 s)
// whose handlers the test sets as lambdas, and the log lines it wrote.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestMaster.h"
#include "iec104/CS104_Slave.h"

namespace iec104::test {

using namespace std::chrono_literals;

class SlaveFixture : public ::testing::Test {
protected:
    // A handler left unset has a default: clock, interrogation and ASDU callbacks return false, a
    // connection request is accepted, and an event is only counted if it is an opening.
    std::function<bool(IMasterConnection, CS101_ASDU, CP56Time2a)> onClockSync;
    std::function<bool(IMasterConnection, CS101_ASDU, uint8_t)> onInterrogation;
    std::function<bool(IMasterConnection, CS101_ASDU)> onAsdu;
    std::function<bool(const char*)> onConnectionRequest;
    std::function<void(IMasterConnection, CS104_PeerConnectionEvent)> onConnectionEvent;

    void SetUp() override {
        port = freeTcpPort();
        slave = CS104_Slave_create(lowQueueSize, highQueueSize);
        CS104_APCIParameters apci = CS104_Slave_getConnectionParameters(slave);
        // These writes go to the slave's own parameters. k and w keep their defaults of 12 and 8,
        // on which the window tests rely, as their time limits rely on these timers.
        apci->t1 = 2;
        apci->t2 = 1;
        apci->t3 = 3;
        CS104_Slave_setLocalAddress(slave, "127.0.0.1");
        CS104_Slave_setLocalPort(slave, port);
        // Each connection is its own redundancy group with its own queue, so each master gets all
        // spontaneous data.
        CS104_Slave_setServerMode(slave, CS104_MODE_CONNECTION_IS_REDUNDANCY_GROUP);
        CS104_Slave_setClockSyncHandler(slave, &clockSync, this);
        CS104_Slave_setInterrogationHandler(slave, &interrogation, this);
        CS104_Slave_setASDUHandler(slave, &asduHandler, this);
        CS104_Slave_setConnectionRequestHandler(slave, &connectionRequest, this);
        CS104_Slave_setConnectionEventHandler(slave, &connectionEvent, this);
        CS104_Slave_setLogHandler(slave, &logLine, this);
    }

    // Runs while the members still exist, as callbacks may use them until the slave is gone. slave
    // is null here when a test has destroyed it itself.
    void TearDown() override { CS104_Slave_destroy(slave); }

    void start() {
        CS104_Slave_start(slave);
        // A failed ASSERT leaves only start(), not the test that called it.
        ASSERT_TRUE(CS104_Slave_isRunning(slave));
    }

    // A connected master whose STARTDT has been confirmed.
    std::unique_ptr<TestMaster> startedMaster() {
        // EXPECT is used since ASSERT cannot return from a function with a result; the master is
        // returned even after a failure.
        auto master = std::make_unique<TestMaster>(port);
        EXPECT_TRUE(master->connected());
        master->sendU(UFunction::StartDtAct);
        // Takes exactly one frame, so the confirmation must come before any data.
        auto con = master->receive(2s);
        EXPECT_TRUE(con && con->format == FrameFormat::U && con->function == UFunction::StartDtCon);
        return master;
    }

    // Each call makes an ASDU with one object, so n calls give n I-frames, which the window tests
    // count.
    void enqueueMeasured(int ioa, float value) {
        sCS101_ASDU asdu;
        CS101_ASDU_initializeStatic(&asdu, CS104_Slave_getAppLayerParameters(slave), false,
                                    CS101_COT_SPONTANEOUS, 0, 1, false, false);
        sInformationObject io;
        CS101_ASDU_addInformationObject(
            &asdu, MeasuredValueShort_create(&io, ioa, value, IEC60870_QUALITY_GOOD));
        CS104_Slave_enqueueASDU(slave, &asdu);
    }

    // Waits until the slave has opened count connections in all.
    bool waitOpened(int count) {
        // Polls for about 2 s at most. opened never goes down, so connections closed since then
        // count too.
        for (int i = 0; i < 200 && opened < count; ++i) std::this_thread::sleep_for(10ms);
        return opened >= count;
    }

    // Returns a copy, so callers can go through it without the mutex while the slave keeps
    // logging.
    std::vector<std::string> logLines() {
        std::lock_guard lock(logMutex);
        return lines;
    }

    bool logContains(const std::string& text) {
        for (const auto& line : logLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    int port = 0;
    int lowQueueSize = 100;
    int highQueueSize = 100;
    CS104_Slave slave = nullptr;

private:
    static SlaveFixture* self(void* p) { return static_cast<SlaveFixture*>(p); }
    static bool clockSync(void* p, IMasterConnection c, CS101_ASDU a, CP56Time2a t) {
        return self(p)->onClockSync && self(p)->onClockSync(c, a, t);
    }
    static bool interrogation(void* p, IMasterConnection c, CS101_ASDU a, uint8_t qoi) {
        return self(p)->onInterrogation && self(p)->onInterrogation(c, a, qoi);
    }
    static bool asduHandler(void* p, IMasterConnection c, CS101_ASDU a) {
        return self(p)->onAsdu && self(p)->onAsdu(c, a);
    }
    static bool connectionRequest(void* p, const char* ip) {
        return !self(p)->onConnectionRequest || self(p)->onConnectionRequest(ip);
    }
    static void connectionEvent(void* p, IMasterConnection c, CS104_PeerConnectionEvent e) {
        // Counted before the test's handler runs, whether or not there is one.
        if (e == CS104_CON_EVENT_CONNECTION_OPENED) ++self(p)->opened;
        if (self(p)->onConnectionEvent) self(p)->onConnectionEvent(c, e);
    }
    static void logLine(void* p, const char* message) {
        std::lock_guard lock(self(p)->logMutex);
        self(p)->lines.emplace_back(message);
    }

    std::atomic<int> opened{0};
    std::mutex logMutex;
    std::vector<std::string> lines;
};

inline bool isU(const Received& r, UFunction f) {
    return r.format == FrameFormat::U && r.function == f;
}

// The format is tested first, as only an I-frame carries an ASDU.
inline bool isI(const Received& r, TypeID type, CS101_CauseOfTransmission cot) {
    return r.format == FrameFormat::I && r.asdu.typeId == type && r.asdu.cot == cot;
}

}  // namespace iec104::test
