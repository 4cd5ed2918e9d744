// Values pushed to the IEC 104 side as a master receives them: value texts,
// qualities, what counts as a change, spontaneous sending by the on-change
// flag, the queue order over several ASDUs, one tag per address, and the type
// and time tag each setting gives.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "IEC104Fixture.h"
#include "support/TimeZone.h"

namespace qrv::serving::testing {
namespace {

class IEC104PushTest : public IEC104Test {
protected:
    // `points` adds the test's tags to the device before the build, which would not see later
    // ones; `main` goes to the Main element ahead of the fixture's lines.
    void StartWith(const std::function<void(config::TreeNode*)>& points, std::vector<std::string> main = {}) {
        points(IECDevice(std::move(main)));
        StartServing();
        master = Master();
    }
    // An empty string means that nothing but the sentinel arrived.
    std::string Sent() { return Shown(SentBefore(*master)); }
    // Pushes, then shows what the next flush sends.
    std::string PushAndSend(const std::string& name, const std::string& text, uint16_t quality = 192) {
        Push(name, text, quality);
        return Sent();
    }

    std::unique_ptr<TestMaster> master;
};

TEST_F(IEC104PushTest, ADiscretePointTakesBoolWordsAndWholeNumbersOnly) {
    StartWith([&](config::TreeNode* d) { Point(d, "Switch", "bool", 20); });
    // The expected text reads as type 1 at address 20 with state 1.
    EXPECT_EQ(PushAndSend("Switch", "True"), "1@20=1");
    EXPECT_EQ(PushAndSend("Switch", "false"), "1@20=0");
    // A text that is not accepted leaves the point as it was, so nothing is sent. The words are
    // matched by their exact spelling: "True" and "false" pass, "TRUE" does not.
    EXPECT_EQ(PushAndSend("Switch", "1.5"), "");
    EXPECT_EQ(PushAndSend("Switch", "on"), "");
    EXPECT_EQ(PushAndSend("Switch", "TRUE"), "");
    // A whole number other than zero counts as on, a negative one too.
    EXPECT_EQ(PushAndSend("Switch", "-3"), "1@20=1");
}

TEST_F(IEC104PushTest, AnAnalogPointTakesDecimalNumbersWhateverTheLocale) {
    StartWith([&](config::TreeNode* d) {
        Point(d, "Level", "double", 21, {"IEC104_SendType=M_ME_NC_1"});
    });
    EXPECT_EQ(PushAndSend("Level", "12.5"), "13@21=12.5");
    // A decimal comma is refused as a whole; the 12 before it is not taken.
    EXPECT_EQ(PushAndSend("Level", "12,5"), "");
    EXPECT_EQ(PushAndSend("Level", "abc"), "");
    // The bool word is accepted for an analog point as well and becomes 1.
    EXPECT_EQ(PushAndSend("Level", "True"), "13@21=1");
}

TEST_F(IEC104PushTest, OnlyAGoodQualityIsValid) {
    StartWith([&](config::TreeNode* d) {
        Point(d, "Level", "double", 21, {"IEC104_SendType=M_ME_NC_1"});
    });
    // The value changes with every push, so an object arrives each time and the quality decides
    // the IV mark alone.
    EXPECT_EQ(PushAndSend("Level", "1", 192), "13@21=1");
    EXPECT_EQ(PushAndSend("Level", "2", 24), "13@21=2 IV");
    EXPECT_EQ(PushAndSend("Level", "3", 0), "13@21=3 IV");
    // 65534 has the two bits of 192 set, so a test of those bits alone would take it for good; it
    // is invalid all the same.
    EXPECT_EQ(PushAndSend("Level", "4", 65534), "13@21=4 IV");
    EXPECT_EQ(PushAndSend("Level", "5", 64), "13@21=5 IV");
    EXPECT_EQ(PushAndSend("Level", "6", 192), "13@21=6");
}

TEST_F(IEC104PushTest, AChangeOfValueOrValidityIsSentAndNothingElse) {
    StartWith([&](config::TreeNode* d) {
        Point(d, "Level", "double", 21, {"IEC104_SendType=M_ME_NC_1"});
    });
    // Two equal pushes before one flush give a single object.
    Push("Level", "5");
    Push("Level", "5");
    EXPECT_EQ(Sent(), "13@21=5");
    EXPECT_EQ(PushAndSend("Level", "5"), "");
    // The value stays at 5, but it turns invalid, and that is a change of its own.
    EXPECT_EQ(PushAndSend("Level", "5", 24), "13@21=5 IV");
    // 24 and 28 are both invalid, so the move between them is not a change although the quality
    // differs.
    EXPECT_EQ(PushAndSend("Level", "5", 28), "");
    EXPECT_EQ(PushAndSend("Level", "5", 192), "13@21=5");
}

TEST_F(IEC104PushTest, WithoutTheOnChangeFlagOnlyTheFirstValueIsSentSpontaneously) {
    StartWith([&](config::TreeNode* d) {
        // The false comes ahead of the true that Point appends, and the first line of a name
        // counts.
        Point(d, "Quiet", "double", 22, {"IEC104_SendType=M_ME_NC_1", "IEC104_Reason=false"});
    });
    EXPECT_EQ(PushAndSend("Quiet", "1"), "13@22=1");
    // The new value is stored but not sent by itself; the interrogation below still finds it.
    EXPECT_EQ(PushAndSend("Quiet", "2"), "");
    const auto frames = Interrogate(*master);
    ASSERT_EQ(Causes(frames), "100/7 13/20 100/10");
    // The sentinel shows 2 because PushAndSend has run twice. It shares the frame with Quiet since
    // both are of type 13.
    EXPECT_EQ(Shown(ObjectsOf(frames[1])), "13@22=2, 13@65000=2");
}

TEST_F(IEC104PushTest, PushesWithoutAMasterArriveAtTheFirstFlushAfterItConnects) {
    Point(IECDevice(), "Level", "double", 21, {"IEC104_SendType=M_ME_NC_1"});
    StartServing();
    Push("Level", "7");
    // This flush has no master to send to and must leave the entry pending for the one that
    // connects next.
    IEC104.FlushIEC104Queue();
    master = Master();
    EXPECT_EQ(Sent(), "13@21=7");
}

TEST_F(IEC104PushTest, MoreEntriesThanAnASDUHoldsGoInSeveralInQueueOrder) {
    StartWith([&](config::TreeNode* d) {
        for (int i = 0; i < 40; ++i)
            Point(d, "M" + std::to_string(i), "double", 300 - i, {"IEC104_SendType=M_ME_NC_1"});
    });
    for (int i = 0; i < 40; ++i) Push("M" + std::to_string(i), std::to_string(i));
    const auto objects = SentBefore(*master);
    ASSERT_EQ(objects.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(objects[size_t(i)].Address, 300 - i);
        EXPECT_EQ(objects[size_t(i)].Value, float(i));
    }
    // An object of type 13 takes eight bytes: three of address, four of float and one of quality.
    // Forty need 320, more than the 249 an ASDU can hold, so the first and the last object come in
    // different frames.
    EXPECT_NE(objects.front().Frame, objects.back().Frame);
}

// One tag serves an address: the second tag given it is left out at the
// build, so neither its values nor a command reach it, and a master reads
// and commands the first one there.
TEST_F(IEC104PushTest, TheFirstTagOfAnAddressServesItAndTheSecondIsLeftOut) {
    StartWith([&](config::TreeNode* d) {
        Point(d, "Switch", "bool", 30, {"IEC104_Write=true"});
        Point(d, "Level", "double", 30, {"IEC104_SendType=M_ME_NC_1", "IEC104_Write=true"});
    });
    // -1 marks a tag without a point. Push cannot be used for Level because of it, and its values
    // go through its record below.
    EXPECT_EQ(Runtime.Lists.Bindings[size_t(TagOf("Level")->ViewIndex)].IECPoint, -1);
    EXPECT_EQ(PushAndSend("Switch", "true"), "1@30=1");
    // Neither value equals the 1 that Switch sent, so a value leaking to address 30 would count as
    // a change and show up.
    for (double value : {7.9, 0.0}) {
        {
            // The lock covers the writing of the record only and is released before the
            // distribution starts.
            win::CriticalSectionLock lock(Record("Level").Lock);
            Record("Level").ValueDouble = value;
            Record("Level").Quality = 192;
        }
        Distribute({"Level"});
        EXPECT_EQ(Sent(), "") << value;
    }
    std::vector<TReceivedObject> at30;
    for (const Received& frame : Interrogate(*master))
        for (const TReceivedObject& object : ObjectsOf(frame))
            if (object.Address == 30) at30.push_back(object);
    // A single object of the discrete type shows that the address was not answered twice.
    EXPECT_EQ(Shown(at30), "1@30=1");
    EXPECT_EQ(Causes(Answers(*master, iec104::test::asduBytes(C_SC_NA_1, CS101_COT_ACTIVATION, 1, 30, Element({0x00})), 2)),
              "45/7 45/10");
    // Level is writable too, yet the command for the shared address reaches Switch alone.
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Switch=0"});
}

TEST_F(IEC104PushTest, NothingIsQueuedOrSentAfterTransmissionIsDisabled) {
    StartWith([&](config::TreeNode* d) {
        Point(d, "Level", "double", 21, {"IEC104_SendType=M_ME_NC_1"});
    });
    EXPECT_EQ(PushAndSend("Level", "1"), "13@21=1");
    // This value is queued but not yet sent when the transmission is switched off, while the 3
    // comes after that.
    Push("Level", "2");
    IEC104.DisableIEC104Transmission();
    Push("Level", "3");
    IEC104.FlushIEC104Queue();
    // SentBefore is of no use here, as its sentinel would not be sent either; a short wait for
    // silence takes its place.
    EXPECT_TRUE(ReadObjects(*master, 1, 300ms).empty());
    const auto frames = Interrogate(*master);
    ASSERT_EQ(Causes(frames), "100/7 13/20 100/10");
    // The interrogation is still answered. It shows 2, so the push before the switch was stored
    // and the later 3 was dropped; the sentinel keeps the 1 of its single push.
    EXPECT_EQ(Shown(ObjectsOf(frames[1])), "13@21=2, 13@65000=1");
}

// What one value of a point travels as, by the settings.
struct TTypeCase {
    // Lines for the Main element, which set defaults for the points below it.
    std::vector<std::string> Main;
    std::string Type;
    // Lines of the tag itself.
    std::vector<std::string> Tag;
    std::string Value;
    // The expected object in the form that Shown gives.
    std::string Sent;
};

// GoogleTest finds this function by its name and prints a failing case with it instead of dumping
// the bytes.
void PrintTo(const TTypeCase& c, std::ostream* out) {
    for (const std::string& line : c.Main) *out << line << " ";
    *out << c.Type;
    for (const std::string& line : c.Tag) *out << " " << line;
    *out << " " << c.Value << " gives " << c.Sent;
}

class IEC104TypeTest : public IEC104Test, public ::testing::WithParamInterface<TTypeCase> {};

TEST_P(IEC104TypeTest, TheSettingsGiveTheType) {
    const TTypeCase& c = GetParam();
    // The address matches the "@40" in the expected texts.
    Point(IECDevice(c.Main), "P", c.Type, 40, c.Tag);
    StartServing();
    auto master = Master();
    Push("P", c.Value);
    EXPECT_EQ(Shown(SentBefore(*master)), c.Sent);
}

// IEC104_CAP gives the default type of analog points and IEC104_CDP that of discrete ones. Without
// the line they are 13 and 1, but an empty or differently cased IEC104_CAP gives the timed 36, and
// an empty IEC104_CDP gives 30. A tag's own IEC104_SendType goes before the default and is just as
// strict about case. A bool point stays a single point even when its tag asks for a measured type,
// and a double point cuts 2.7 down to state 2.
INSTANTIATE_TEST_SUITE_P(
    Settings, IEC104TypeTest,
    ::testing::Values(TTypeCase{{"IEC104_CAP=M_ME_NC_1"}, "double", {}, "1.5", "13@40=1.5"},
                      TTypeCase{{}, "double", {}, "1.5", "13@40=1.5"},
                      TTypeCase{{"IEC104_CAP=M_ME_TF_1"}, "double", {}, "1.5", "36@40=1.5"},
                      TTypeCase{{"IEC104_CAP="}, "double", {}, "1.5", "36@40=1.5"},
                      TTypeCase{{"IEC104_CAP=m_me_nc_1"}, "double", {}, "1.5", "36@40=1.5"},
                      TTypeCase{{}, "double", {"IEC104_SendType=M_ME_TF_1"}, "1.5", "36@40=1.5"},
                      TTypeCase{{}, "double", {"IEC104_SendType=m_me_nc_1"}, "1.5", "36@40=1.5"},
                      TTypeCase{{}, "int32", {"IEC104_SendType=M_DP_NA_1"}, "2", "3@40=2"},
                      TTypeCase{{}, "double", {"IEC104_SendType=M_DP_TB_1"}, "2.7", "31@40=2"},
                      TTypeCase{{}, "bool", {"IEC104_SendType=M_ME_NC_1"}, "true", "1@40=1"},
                      TTypeCase{{"IEC104_CDP=M_SP_TB_1"}, "bool", {}, "true", "30@40=1"},
                      TTypeCase{{"IEC104_CDP="}, "bool", {}, "true", "30@40=1"},
                      TTypeCase{{"IEC104_CDP=M_SP_TA_1"}, "bool", {}, "true", "2@40=1"}));

TEST_F(IEC104PushTest, ACP56TimeTagShowsTheLocalTimeOfTheValue) {
    // In this notation the sign is reversed: "MSK-3" is three hours ahead of UTC.
    const qrvtest::TTimeZone moscow("MSK-3");
    StartWith([&](config::TreeNode* d) {
        Point(d, "Level", "double", 21, {"IEC104_SendType=M_ME_TF_1"});
    });
    // The fields run year, month, day of the week, day, hour; the 0 is the weekday, which the
    // conversion ignores.
    win::SYSTEMTIME utc{2024, 5, 0, 6, 9, 34, 56, 789};
    win::FILETIME stamp;
    ASSERT_TRUE(win::SystemTimeToFileTime(utc, stamp));
    Push("Level", "1", 192, stamp);
    const auto objects = SentBefore(*master);
    ASSERT_EQ(objects.size(), 1u);
    const sCP56Time2a& t = objects[0].Time56;
    // The tag holds the year within its century.
    EXPECT_EQ(CP56Time2a_getYear(&t), 24);
    EXPECT_EQ(CP56Time2a_getMonth(&t), 5);
    EXPECT_EQ(CP56Time2a_getDayOfMonth(&t), 6);
    // 9 o'clock UTC plus three hours; minutes, seconds and milliseconds are not affected by the
    // zone.
    EXPECT_EQ(CP56Time2a_getHour(&t), 12);
    EXPECT_EQ(CP56Time2a_getMinute(&t), 34);
    EXPECT_EQ(CP56Time2a_getSecond(&t), 56);
    EXPECT_EQ(CP56Time2a_getMillisecond(&t), 789);
}

TEST_F(IEC104PushTest, ADoublePointWithCP56CarriesTheValuesTime) {
    StartWith([&](config::TreeNode* d) {
        Point(d, "Position", "double", 21, {"IEC104_SendType=M_DP_TB_1"});
    });
    const win::FILETIME stamp = win::GetSystemTimeAsFileTime();
    Push("Position", "2.7", 192, stamp);
    const auto objects = SentBefore(*master);
    ASSERT_EQ(objects.size(), 1u);
    win::FILETIME local;
    win::SYSTEMTIME expected;
    // The expectation takes the stamp through the local time of whatever zone the machine has, so
    // the test sets none.
    ASSERT_TRUE(win::FileTimeToLocalFileTime(stamp, local) && win::FileTimeToSystemTime(local, expected));
    const sCP56Time2a& t = objects[0].Time56;
    EXPECT_EQ(objects[0].State, 2);
    EXPECT_EQ(CP56Time2a_getHour(&t), expected.wHour);
    EXPECT_EQ(CP56Time2a_getMinute(&t), expected.wMinute);
    // The format stores seconds and milliseconds as one number, so they are compared as one.
    EXPECT_EQ(CP56Time2a_getSecond(&t) * 1000 + CP56Time2a_getMillisecond(&t),
              expected.wSecond * 1000 + expected.wMilliseconds);
}

TEST_F(IEC104PushTest, ACP24TimeTagIsTheCurrentMinuteAndSecondWithoutMilliseconds) {
    StartWith([&](config::TreeNode* d) { Point(d, "Switch", "bool", 20); },
              {"IEC104_CDP=M_SP_TA_1"});
    // Half the count since 1601 lies some two centuries back, which keeps the value's own time
    // well away from the current one.
    Push("Switch", "true", 192, win::UInt64ToFileTime(win::FileTimeToUInt64(win::GetSystemTimeAsFileTime()) / 2));
    // The clock is read just before the flush and again after the object has arrived, because the
    // tag is filled in when sending.
    const win::SYSTEMTIME before = win::GetLocalTime();
    IEC104.FlushIEC104Queue();
    const auto objects = ReadObjects(*master, 1);
    const win::SYSTEMTIME after = win::GetLocalTime();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].Type, M_SP_TA_1);
    const int minute = CP24Time2a_getMinute(&objects[0].Time24);
    const int second = CP24Time2a_getSecond(&objects[0].Time24);
    EXPECT_EQ(CP24Time2a_getMillisecond(&objects[0].Time24), 0);
    // A CP24 tag has no hour, so the comparison is by the second within the hour.
    const int at = minute * 60 + second;
    // The second may turn between the two readings, so a match with either of them will do.
    EXPECT_TRUE(at == before.wMinute * 60 + before.wSecond || at == after.wMinute * 60 + after.wSecond)
        << minute << ":" << second;
}

}  // namespace
}  // namespace qrv::serving::testing
