/*
 * Drives ApciSession with ready-made frames and a time in milliseconds passed in by the test, so
 * no socket or real waiting is involved. What a call causes comes back in a SessionOutput: octets
 * to send, events for the application and, if the connection must end, a close reason. Each
 * fixture test begins with a new session at time 0 in which data transfer is not yet started, so
 * tests that exchange I-frames call start() first. Timer tests check the moment just before a
 * limit and the limit itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "iec104/ApciSession.h"

namespace iec104 {
namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kAsdu{0x2d, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01};

// The three frame builders fill a decoded ApciFrame directly, so the session is tested without
// going through decodeFrame.
ApciFrame uFrame(UFunction f) {
    ApciFrame frame;
    frame.format = FrameFormat::U;
    frame.function = f;
    return frame;
}

ApciFrame sFrame(uint16_t nr) {
    ApciFrame frame;
    frame.format = FrameFormat::S;
    frame.receiveSeq = nr;
    return frame;
}

ApciFrame iFrame(uint16_t ns, uint16_t nr) {
    ApciFrame frame;
    frame.format = FrameFormat::I;
    frame.sendSeq = ns;
    frame.receiveSeq = nr;
    frame.asdu = kAsdu;
    return frame;
}

// Expected octets come from the encoder, which has its own tests against literal bytes.
Bytes u(UFunction f) {
    Bytes b;
    encodeUFrame(f, b);
    return b;
}

Bytes s(uint16_t nr) {
    Bytes b;
    encodeSFrame(nr, b);
    return b;
}

class SessionTest : public ::testing::Test {
protected:
    SessionTest() : session(parameters(), 0) {}

    // Small limits are reached after two or three frames. The times are in seconds here and count
    // as milliseconds in the session, so 2 shows up as 2000.
    static sCS104_APCIParameters parameters() {
        sCS104_APCIParameters p;
        p.k = 3;
        p.w = 2;
        p.t1 = 2;
        p.t2 = 1;
        p.t3 = 3;
        return p;
    }

    // A new output per call means the result holds only what this one frame caused.
    SessionOutput feed(const ApciFrame& frame, int64_t now = 0) {
        SessionOutput out;
        session.onFrame(frame, now, out);
        return out;
    }

    SessionOutput tick(int64_t now) {
        SessionOutput out;
        session.onTime(now, out);
        return out;
    }

    void start() { feed(uFrame(UFunction::StartDtAct)); }

    // canSend() is not asked first. The tests call this after start() and keep at most three
    // frames unacknowledged, the limit set in parameters().
    void send(int n, int64_t now = 0) {
        for (int i = 0; i < n; ++i) {
            SessionOutput out;
            session.sendAsdu(kAsdu, now, out);
        }
    }

    ApciSession session;
};

TEST(ApciSessionDefaults, AreThoseOfTheStandard) {
    const sCS104_APCIParameters p;
    EXPECT_EQ(p.k, 12);
    EXPECT_EQ(p.w, 8);
    EXPECT_EQ(p.t0, 30);
    EXPECT_EQ(p.t1, 15);
    EXPECT_EQ(p.t2, 10);
    EXPECT_EQ(p.t3, 20);
    const sCS101_AppLayerParameters a;
    EXPECT_EQ(a.originatorAddress, 0);
    // 249 is the largest APCI length, 253, less the 4 control octets.
    EXPECT_EQ(a.maxSizeOfASDU, 249);
}

TEST_F(SessionTest, StartDtIsConfirmedAndOpensDataTransfer) {
    EXPECT_FALSE(session.canSend());
    const SessionOutput out = feed(uFrame(UFunction::StartDtAct));
    EXPECT_EQ(out.toSend, u(UFunction::StartDtCon));
    ASSERT_EQ(out.events.size(), 1u);
    EXPECT_EQ(out.events[0].kind, SessionEventKind::Activated);
    EXPECT_TRUE(session.canSend());
}

TEST_F(SessionTest, TestFrIsConfirmedInAnyState) {
    EXPECT_EQ(feed(uFrame(UFunction::TestFrAct)).toSend, u(UFunction::TestFrCon));
}

TEST_F(SessionTest, IFrameBeforeStartDtCloses) {
    EXPECT_FALSE(feed(iFrame(0, 0)).closeReason.empty());
}

TEST_F(SessionTest, WrongSendSequenceCloses) {
    start();
    EXPECT_TRUE(feed(iFrame(0, 0)).closeReason.empty());
    // After number 0 the session expects 1, so 5 shows a gap.
    EXPECT_NE(feed(iFrame(5, 0)).closeReason.find("sequence"), std::string::npos);
}

TEST_F(SessionTest, AcknowledgementOfUnsentFramesCloses) {
    start();
    send(1);
    EXPECT_TRUE(feed(sFrame(1)).closeReason.empty());
    // Only frame 0 was sent; N(R) 2 would confirm a frame 1 that does not exist.
    EXPECT_FALSE(feed(sFrame(2)).closeReason.empty());
}

TEST_F(SessionTest, StopsAtKUnacknowledgedFramesUntilAcknowledged) {
    start();
    send(3);
    EXPECT_FALSE(session.canSend());
    // N(R) names the next frame expected, so 2 confirms frames 0 and 1 and leaves one open.
    feed(sFrame(2));
    EXPECT_TRUE(session.canSend());
    EXPECT_EQ(session.unacknowledgedSent(), 1);
}

TEST_F(SessionTest, T1ClosesWhenFramesStayUnacknowledged) {
    start();
    send(1, 100);
    // Sent at 100 with a limit of 2000 ms, the frame is overdue at exactly 2100.
    EXPECT_TRUE(tick(2099).closeReason.empty());
    EXPECT_NE(tick(2100).closeReason.find("t1"), std::string::npos);
}

TEST_F(SessionTest, AcknowledgesAfterWFrames) {
    start();
    EXPECT_TRUE(feed(iFrame(0, 0)).toSend.empty());
    const SessionOutput out = feed(iFrame(1, 0));
    // The second frame reaches the limit of two, and the reply names 2 as the next number
    // expected.
    EXPECT_EQ(out.toSend, s(2));
    ASSERT_EQ(out.events.size(), 1u);
    EXPECT_EQ(out.events[0].asdu, kAsdu);
}

TEST_F(SessionTest, AcknowledgesAfterT2) {
    start();
    feed(iFrame(0, 0), 500);
    EXPECT_TRUE(tick(1499).toSend.empty());
    // Received at 500, the frame must be acknowledged by 1500. Once that is done, nothing is left
    // to send at 1600.
    EXPECT_EQ(tick(1500).toSend, s(1));
    EXPECT_TRUE(tick(1600).toSend.empty());
}

TEST_F(SessionTest, AnIFrameSentCarriesTheAcknowledgement) {
    start();
    feed(iFrame(0, 0));
    SessionOutput out;
    session.sendAsdu(kAsdu, 0, out);
    EXPECT_EQ(out.toSend[4], 0x02);          // N(R) 1
    // 1500 is past the 1000 ms for acknowledging but before 2000, when the unconfirmed frame sent
    // at 0 would close the session.
    EXPECT_TRUE(tick(1500).toSend.empty());  // no S-frame after t2
}

TEST_F(SessionTest, TestFrAfterT3IdleAndT1WithoutConfirmation) {
    EXPECT_TRUE(tick(2999).toSend.empty());
    EXPECT_EQ(tick(3000).toSend, u(UFunction::TestFrAct));
    // The test frame is not repeated while its confirmation is awaited; the wait ends at 3000 +
    // 2000.
    EXPECT_TRUE(tick(4000).toSend.empty());
    EXPECT_FALSE(tick(5000).closeReason.empty());
}

TEST_F(SessionTest, TestFrConfirmationRestartsT3) {
    tick(3000);
    feed(uFrame(UFunction::TestFrCon), 3500);
    // Without the confirmation the session would have closed at 5000. The idle time now counts
    // from 3500, which gives 6500.
    EXPECT_TRUE(tick(6000).closeReason.empty());
    EXPECT_EQ(tick(6500).toSend, u(UFunction::TestFrAct));
}

TEST_F(SessionTest, StopDtIsConfirmedOnceEverythingIsAcknowledged) {
    start();
    send(2);
    SessionOutput out = feed(uFrame(UFunction::StopDtAct));
    // The confirmation is held back while two frames are open, yet new sending is already barred.
    EXPECT_TRUE(out.toSend.empty());
    EXPECT_FALSE(session.canSend());
    EXPECT_EQ(feed(sFrame(2)).toSend, u(UFunction::StopDtCon));
    EXPECT_FALSE(session.canSend());
    // Both sequence numbers fit here, so the stopped state is the only ground for closing.
    EXPECT_NE(feed(iFrame(0, 2)).closeReason.find("stopped"), std::string::npos);
}

TEST_F(SessionTest, StartDtWhileAStopWaitsTakesDataTransferUpAgain) {
    start();
    send(2);
    feed(uFrame(UFunction::StopDtAct));
    EXPECT_EQ(feed(uFrame(UFunction::StartDtAct)).toSend, u(UFunction::StartDtCon));
    EXPECT_TRUE(session.canSend());
    EXPECT_TRUE(feed(sFrame(2)).toSend.empty()) << "the stop was called off";
    EXPECT_TRUE(session.canSend());
}

// The connection sleeps until the earliest of t1, t2 and t3 (ms: 2000, 1000,
// 3000 here).
TEST_F(SessionTest, NextDeadlineIsTheEarliestRunningTimer) {
    EXPECT_EQ(session.nextDeadline(), 3000) << "idle: t3";
    start();
    send(1, 500);
    EXPECT_EQ(session.nextDeadline(), 2500) << "an unacknowledged frame: t1";
    feed(sFrame(1), 600);
    EXPECT_EQ(session.nextDeadline(), 3600) << "acknowledged: t3 from the last frame received";
    feed(iFrame(0, 1), 700);
    EXPECT_EQ(session.nextDeadline(), 1700) << "a frame to acknowledge: t2";
    // By 3700 both the acknowledgement due at 1700 and the idle time counted from 700 have run
    // out. Neither remains as the deadline, which is now 3700 + 2000.
    tick(3700);
    EXPECT_EQ(session.nextDeadline(), 5700) << "TESTFR sent: t1 for its confirmation";
}

TEST_F(SessionTest, SequenceNumbersWrapAt32768) {
    start();
    // 40000 frames pass the wrap from 32767 to 0 once. Acknowledging one by one keeps the window
    // open, and since the time stays at 0 no timer can interfere.
    for (int i = 0; i < 40000; ++i) {
        send(1);
        ASSERT_TRUE(feed(sFrame(static_cast<uint16_t>((i + 1) % kSeqModulo))).closeReason.empty())
            << i;
    }
    // The receiving direction wraps on its own count. N(R) stays at 40000 - 32768 = 7232, which
    // repeats the last acknowledgement and is valid.
    for (int i = 0; i < 40000; ++i)
        ASSERT_TRUE(feed(iFrame(static_cast<uint16_t>(i % kSeqModulo), 40000 % kSeqModulo))
                        .closeReason.empty())
            << i;
}

}  // namespace
}  // namespace iec104
