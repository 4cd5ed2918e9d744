// The connection defaults of a protocol and their two texts.
#include <gtest/gtest.h>

#include "model/ProtocolConnectionDefaults.h"

namespace qrv::drivercraft {
namespace {

// Both fields are moved off their defaults before the reset, otherwise the comparison would pass
// on an untouched object.
TEST(ProtocolConnectionDefaults, ResetGivesTheDefaultTexts) {
    ProtocolConnectionDefaults defaults;
    defaults.ComPort = 9;
    defaults.NetAddress = "10.0.0.1";
    defaults.ResetConnectionDefaults();
    EXPECT_EQ(defaults.GetComDefaultsText(), "1;4;3;0;0;100;0");
    EXPECT_EQ(defaults.GetTcpDefaultsText(), "127.0.0.1;502;10;100");
}

// Neighbouring fields get different values here, so two swapped positions would change the text.
// Parity comes fourth and stop bits fifth.
TEST(ProtocolConnectionDefaults, SerialFieldsStandInTheServersReadingOrder) {
    ProtocolConnectionDefaults defaults;
    defaults.ComPort = 3;
    defaults.ComSpeedIndex = 5;
    defaults.ComDataBitsIndex = 2;
    defaults.ComParityIndex = 2;
    defaults.ComStopBitsIndex = 1;
    defaults.ComCharTimeout = 70;
    defaults.ComEcho = 1;
    EXPECT_EQ(defaults.GetComDefaultsText(), "3;5;2;2;1;70;1");
    ProtocolConnectionDefaults read;
    // Reading is checked separately from writing, since a setter and a getter with the same swap
    // would still agree with each other. Parts four and five are 0 and 2, so a swap would show up
    // as parity 2.
    ASSERT_TRUE(read.SetComDefaultsText("3;5;3;0;2;100;0"));
    EXPECT_EQ(read.ComParityIndex, 0);
    EXPECT_EQ(read.ComStopBitsIndex, 2);
}

TEST(ProtocolConnectionDefaults, TextsLoadOnlyWhenWholeAndKeepTheAddressAsWritten) {
    using Set = bool (ProtocolConnectionDefaults::*)(std::string_view);
    using Get = std::string (ProtocolConnectionDefaults::*)() const;
    // Pointers to the two setters let one table drive both texts, and each row states which setter
    // it is for.
    const Set com = &ProtocolConnectionDefaults::SetComDefaultsText;
    const Set tcp = &ProtocolConnectionDefaults::SetTcpDefaultsText;
    struct Case {
        Set set;
        const char* text;
        bool accepted;
        const char* after;
    };
    // The two texts differ in the number of parts they need: seven for the serial one, four for
    // the network one. A wrong count is accepted but ignored, a part that isn't a 32-bit number is
    // refused, and both leave the defaults complete.
    const Case cases[] = {
        {com, "2;5;2;1;2;50;1", true, "2;5;2;1;2;50;1"},
        {com, "2;5;2;1;2;50;1;", true, "2;5;2;1;2;50;1"},
        {com, "2;5;2;1;2;50;1;;", true, "1;4;3;0;0;100;0"},  // eight parts: ignored
        {com, "2;5;2;1;2;50", true, "1;4;3;0;0;100;0"},      // six parts: ignored
        {com, "", true, "1;4;3;0;0;100;0"},
        {com, "2;x;2;1;2;50;1", false, "1;4;3;0;0;100;0"},  // nothing stored, not even the port
        {com, "2;5;2;1;2;50;99999999999", false, "1;4;3;0;0;100;0"},
        {com, "-1;5;2;1;2;50;1", true, "-1;5;2;1;2;50;1"},
        {com, "2\r\n5;2;1;2;50;1", true, "2;5;2;1;2;50;1"},
        {tcp, "192.168.1.5;503;20;50", true, "192.168.1.5;503;20;50"},
        {tcp, " host a ;503;20;50", true, " host a ;503;20;50"},
        {tcp, "a;b;503;20;50", true, "127.0.0.1;502;10;100"},
        {tcp, "host;port;20;50", false, "127.0.0.1;502;10;100"},
        {tcp, "host;-2147483648;20;50", true, "host;-2147483648;20;50"},
    };
    for (const Case& c : cases) {
        ProtocolConnectionDefaults defaults;
        // The getter must belong to the same text as the setter. With the other one, each row
        // would be compared with a text its setter never touched.
        const Get get = c.set == com ? &ProtocolConnectionDefaults::GetComDefaultsText
                                     : &ProtocolConnectionDefaults::GetTcpDefaultsText;
        // The parentheses around the member access are required, because a call binds tighter than
        // the pointer-to-member operator.
        EXPECT_EQ((defaults.*c.set)(c.text), c.accepted) << c.text;
        EXPECT_EQ((defaults.*get)(), c.after) << c.text;
    }
}

}  // namespace
}  // namespace qrv::drivercraft
