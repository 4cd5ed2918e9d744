// The connection defaults of a protocol and their two texts.
#include <gtest/gtest.h>

#include "inspector/ProtocolConnectionDefaults.h"

namespace qrv::drivercraft {
namespace {

// Port and address are changed first, because a new object already holds the defaults: without the
// two writes the texts would match even if the reset did nothing.
TEST(ProtocolConnectionDefaults, ResetGivesTheDefaultTexts) {
    ProtocolConnectionDefaults defaults;
    defaults.ComPort = 9;
    defaults.NetAddress = "10.0.0.1";
    defaults.ResetConnectionDefaults();
    EXPECT_EQ(defaults.GetComDefaultsText(), "1;4;3;0;0;100;0");
    EXPECT_EQ(defaults.GetTcpDefaultsText(), "127.0.0.1;502;10;100");
}

// The return value reports whether the numbers could be read, not whether anything was stored. A
// text with the wrong number of parts returns true and leaves the defaults standing, so a caller
// can't take true as proof of a load.
TEST(ProtocolConnectionDefaults, ComTextsLoadOnlyWhenWhole) {
    struct Case {
        const char* text;
        bool accepted;
        const char* after;
    };
    // One trailing semicolon is tolerated, a second one counts as an eighth part. A line break
    // separates like a semicolon, so "2\r\n5;2;1;2;50;1" still gives seven parts. 99999999999
    // doesn't fit 32 bits and rejects the whole text.
    const Case cases[] = {
        {"2;5;2;1;2;50;1", true, "2;5;2;1;2;50;1"},
        {"2;5;2;1;2;50;1;", true, "2;5;2;1;2;50;1"},
        {"2;5;2;1;2;50;1;;", true, "1;4;3;0;0;100;0"},  // eight parts: ignored
        {"2;5;2;1;2;50", true, "1;4;3;0;0;100;0"},      // six parts: ignored
        {"", true, "1;4;3;0;0;100;0"},
        {"2;x;2;1;2;50;1", false, "1;4;3;0;0;100;0"},   // nothing stored, not even the port
        {"2;5;2;1;2;50;99999999999", false, "1;4;3;0;0;100;0"},
        {"-1;5;2;1;2;50;1", true, "-1;5;2;1;2;50;1"},
        {"2\r\n5;2;1;2;50;1", true, "2;5;2;1;2;50;1"},
    };
    for (const Case& c : cases) {
        // A fresh object per case keeps one accepted text from showing up as the result of the
        // next, ignored one.
        ProtocolConnectionDefaults defaults;
        EXPECT_EQ(defaults.SetComDefaultsText(c.text), c.accepted) << c.text;
        EXPECT_EQ(defaults.GetComDefaultsText(), c.after) << c.text;
    }
}

TEST(ProtocolConnectionDefaults, TcpTextsKeepTheAddressAsWritten) {
    struct Case {
        const char* text;
        bool accepted;
        const char* after;
    };
    // Spaces around the address survive the round trip. An address holding a semicolon can't be
    // expressed: "a;b;503;20;50" splits into five parts instead of four and is ignored.
    const Case cases[] = {
        {"192.168.1.5;503;20;50", true, "192.168.1.5;503;20;50"},
        {" host a ;503;20;50", true, " host a ;503;20;50"},
        {"a;b;503;20;50", true, "127.0.0.1;502;10;100"},
        {"host;port;20;50", false, "127.0.0.1;502;10;100"},
        {"host;-2147483648;20;50", true, "host;-2147483648;20;50"},
    };
    for (const Case& c : cases) {
        ProtocolConnectionDefaults defaults;
        EXPECT_EQ(defaults.SetTcpDefaultsText(c.text), c.accepted) << c.text;
        EXPECT_EQ(defaults.GetTcpDefaultsText(), c.after) << c.text;
    }
}

}  // namespace
}  // namespace qrv::drivercraft
