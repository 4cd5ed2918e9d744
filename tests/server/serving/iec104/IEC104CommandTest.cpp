// Commands of a master: the answers by cause and select flag, the tag writes
// they become, and the commands that are refused.
#include <gtest/gtest.h>

#include "IEC104Fixture.h"
#include "core/BaseDevice.h"

namespace qrv::serving::testing {
namespace {

using iec104::test::asduBytes;

class IEC104CommandTest : public IEC104Test {
protected:
    // The five points differ in what a command may do to them: Fixed has no write line, and Fresh
    // is writable but is never pushed a value. The other four start at 0, because a point without
    // a value refuses commands.
    void SetUp() override {
        config::TreeNode* device = IECDevice();
        Point(device, "Switch", "bool", 1, {"IEC104_Write=true"});
        Point(device, "Level", "double", 2, {"IEC104_Write=true", "IEC104_SendType=M_ME_NC_1"});
        Point(device, "Fixed", "double", 3);
        Point(device, "Fresh", "double", 4, {"IEC104_Write=true"});
        Point(device, "Guarded", "bool", 5, {"IEC104_Write=true"});
        StartServing();
        for (const char* name : {"Switch", "Level", "Fixed", "Guarded"}) Push(name, "0");
        master = Master();
    }
    // Sends one command to station 1 and renders its answers as "type/cause", with "-" for a
    // negative one. Reading stops after `answers` frames, so a frame too many would turn up in the
    // next call and fail that one instead.
    std::string Command(uint8_t type, uint8_t cause, int address, const Bytes& element, size_t answers) {
        return Causes(Answers(*master, asduBytes(type, cause, 1, address, element), answers));
    }

    std::unique_ptr<TestMaster> master;
};

TEST_F(IEC104CommandTest, ASingleCommandIsConfirmedTerminatedAndWritten) {
    // Cause 7 confirms the activation and cause 10 terminates it, both under the command's own
    // type 45.
    EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 1, Element({0x01}), 2), "45/7 45/10");
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Switch=1"});
}

TEST_F(IEC104CommandTest, ASelectIsOnlyConfirmed) {
    // 0x81 is the on state 0x01 with the select bit 0x80 set.
    EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 1, Element({0x81}), 1), "45/7");
    EXPECT_TRUE(Queued().empty()) << "a select writes nothing";
    Bytes selectSetPoint = FloatElement(7);
    // The last byte of a set point is its qualifier, and its top bit marks a select just as in a
    // single command.
    selectSetPoint.back() = 0x80;
    EXPECT_EQ(Command(C_SE_NC_1, CS101_COT_ACTIVATION, 2, selectSetPoint, 1), "50/7");
    EXPECT_TRUE(Queued().empty()) << "a set point's select writes nothing";
    // The next answer belongs to the next command: no termination followed.
    EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 1, Element({0x00}), 2), "45/7 45/10");
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Switch=0"});
}

TEST_F(IEC104CommandTest, AnotherCauseIsAnsweredNegativelyAsUnknownAndWritesNothing) {
    // Cause 45 means an unknown cause of transmission. The point is writable and the element
    // valid, so the cause alone leads to the refusal.
    EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_DEACTIVATION, 1, Element({0x01}), 1), "45/45-");
    EXPECT_EQ(Command(C_SE_NC_1, CS101_COT_REQUEST, 2, FloatElement(3), 1), "50/45-");
    EXPECT_TRUE(Queued().empty());
}

TEST_F(IEC104CommandTest, ADisabledTransmissionRefusesTheCommand) {
    // The connection stays up, so the master still gets an answer: negative, with cause 47 for an
    // unknown object address.
    IEC104.DisableIEC104Transmission();
    EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 1, Element({0x01}), 1), "45/47-");
    EXPECT_TRUE(Queued().empty());
}

// A tag that takes no write: select and execute are mirrored negatively
// without termination, and nothing is written.
TEST_F(IEC104CommandTest, ATagThatTakesNoWriteRefusesTheCommand) {
    // set(tag, true) puts the obstacle in place and set(tag, false) takes it away again, so that a
    // case starts from a tag that accepts writes.
    struct Case {
        const char* what;
        void (*set)(TTeg& tag, bool refuse);
    };
    const Case cases[] = {
        {"read-only", [](TTeg& tag, bool refuse) { tag.Access = refuse ? TagAccess::ReadOnly : TagAccess::ReadWrite; }},
        {"tag off", [](TTeg& tag, bool refuse) { tag.Enabled = !refuse; }},
        {"device off", [](TTeg& tag, bool refuse) { tag.Device->TopDevice()->Enabled = !refuse; }},
        {"node off", [](TTeg& tag, bool refuse) { tag.Node->Enabled = !refuse; }},
    };
    TTeg& tag = *TagOf("Guarded");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(tag, true);
        EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 5, Element({0x81}), 1), "45/47-");
        EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 5, Element({0x01}), 1), "45/47-");
        EXPECT_TRUE(Queued().empty());
        // The next answers are the next command's: no termination was left.
        c.set(tag, false);
        // The same select and execute now succeed, which shows that the obstacle alone caused the
        // refusals.
        EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 5, Element({0x81}), 1), "45/7");
        EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 5, Element({0x01}), 2), "45/7 45/10");
        EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Guarded=1"});
        // Queued writes stay until they are cleared; this one would otherwise break the empty
        // check of the next case.
        for (auto& thread : Threads) thread->IncomingWrites.Clear();
    }
}

TEST_F(IEC104CommandTest, ADoubleCommandToADiscretePointMapsItsStates) {
    // States 0 and 3 of a double command are neither off nor on, so a discrete point refuses them.
    // State 2 is on and is written as 1, state 1 is off and is written as 0.
    EXPECT_EQ(Command(C_DC_NA_1, CS101_COT_ACTIVATION, 1, Element({0x00}), 1), "46/47-");
    EXPECT_EQ(Command(C_DC_NA_1, CS101_COT_ACTIVATION, 1, Element({0x03}), 1), "46/47-");
    EXPECT_EQ(Command(C_DC_NA_1, CS101_COT_ACTIVATION, 1, Element({0x02}), 2), "46/7 46/10");
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Switch=1"});
    EXPECT_EQ(Command(C_DC_NA_1, CS101_COT_ACTIVATION, 1, Element({0x01}), 2), "46/7 46/10");
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Switch=0"});
    // An analog point takes the state as a number, so the 0 refused above is written here. The
    // queue also shows that a later write replaces the earlier one of the same tag and leaves
    // other tags' writes alone.
    EXPECT_EQ(Command(C_DC_NA_1, CS101_COT_ACTIVATION, 2, Element({0x00}), 2), "46/7 46/10");
    EXPECT_EQ(Queued(), (std::vector<std::string>{"N.D.Switch=0", "N.D.Level=0"}));
}

TEST_F(IEC104CommandTest, AShortFloatSetPointIsWrittenWithFifteenDigits) {
    EXPECT_EQ(Command(C_SE_NC_1, CS101_COT_ACTIVATION, 2, FloatElement(12.5f), 2), "50/7 50/10");
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Level=12.5"});
    // The nearest float to 0.1 is slightly larger, and fifteen significant digits make that
    // visible: 0.100000001490116 rather than 0.1.
    EXPECT_EQ(Command(C_SE_NC_1, CS101_COT_ACTIVATION, 2, FloatElement(0.1f), 2), "50/7 50/10");
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Level=0.100000001490116"});
    EXPECT_EQ(Command(C_SE_NC_1, CS101_COT_ACTIVATION, 2, FloatElement(-1e20f), 2), "50/7 50/10");
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.Level=-1.00000002004088e+20"});
}

TEST_F(IEC104CommandTest, CommandsThatWouldChangeNothingAreRefused) {
    // Level is writable and has a value, so the normalised, the scaled and the step command are
    // refused for their type. Of the set points, the short float is the one that gets through in
    // these tests.
    EXPECT_EQ(Command(C_SE_NA_1, CS101_COT_ACTIVATION, 2, Element({0x00, 0x40, 0x00}), 1), "48/47-");
    EXPECT_EQ(Command(C_SE_NB_1, CS101_COT_ACTIVATION, 2, Element({0x05, 0x00, 0x00}), 1), "49/47-");
    EXPECT_EQ(Command(C_RC_NA_1, CS101_COT_ACTIVATION, 2, Element({0x02}), 1), "47/47-");
    // Three refusals by address follow: 3 has no write line, 4 has not had a value yet, and 99
    // belongs to no point.
    EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 3, Element({0x01}), 1), "45/47-");
    EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 4, Element({0x01}), 1), "45/47-");
    EXPECT_EQ(Command(C_SC_NA_1, CS101_COT_ACTIVATION, 99, Element({0x01}), 1), "45/47-");
    // Type 51 is answered with cause 44, unknown type, and not with the 47 of a known command that
    // finds no target.
    EXPECT_EQ(Command(51, CS101_COT_ACTIVATION, 2, Element({0, 0, 0, 1}), 1), "51/44-");
    EXPECT_TRUE(Queued().empty());
}

}  // namespace
}  // namespace qrv::serving::testing
