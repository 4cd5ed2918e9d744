/*
 * Covers sending a text message through a modem at two levels. The first tests check the text
 * functions alone: the command lines, the seven-bit packing and the replacement of characters. The
 * SendSms tests then call the script function over a pseudo-terminal pair, where the test plays
 * the modem at the far end. A port number is tied to a terminal path for the length of a test, and
 * the port table's run must be started before a chunk sends anything.
 */
#include <cstdlib>
#include <thread>

#include "ObjectScriptFixture.h"
#include "SocatPair.h"
#include "core/ComPortTable.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ScriptBinding.h"
#include "scripting/SmsCommands.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(SmsCommands, LinesOfAMessage) {
    const std::vector<std::string> lines = qrv::GetStringsForSMS("COM1", "Hi", "79161234567");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "AT+CMGF=0\r");
    EXPECT_EQ(lines[1], "AT+CSMS=0\r");
    // The length leaves out the leading 00 octet of the message line: that line has 17 octets, so
    // 16 is announced.
    EXPECT_EQ(lines[2], "AT+CMGS=16\r");
    // 0B is the count of 11 digits. The digits follow swapped in pairs, 79 as 97 and 16 as 61, and
    // the odd last 7 is filled up with F to F7. 02 counts the characters, C834 is "Hi" packed, and
    // 0x1A ends the input.
    EXPECT_EQ(lines[3], "0011000B919761214365F70000AA02C834\x1A");
}

TEST(SmsCommands, NumberLengthIsTheRealOne) {
    // Four digits give 04 and need no F. The line is 13 octets long, hence the 12 announced below.
    EXPECT_EQ(qrv::GetStringsForSMS("", "Hi", "1234")[3], "00110004912143" "0000AA02C834\x1A");
    EXPECT_EQ(qrv::GetStringsForSMS("", "Hi", "1234")[2], "AT+CMGS=12\r");
}

TEST(SmsCommands, Packing) {
    const std::pair<const char*, const char*> cases[] = {
        {"Hi", "C834"}, {"hellohello", "E8329BFD4697D9EC37"}, {"A", "41"}, {"12345678", "31D98C56B3DD70"}};
    // Each character gives seven bits, and free high bits take the low bits of the next one. For
    // "Hi", 48 takes the lowest bit of 69 and becomes C8, and the rest of 69 is 34. Eight
    // characters therefore fit in seven octets.
    for (const auto& [text, packed] : cases) EXPECT_EQ(qrv::PackSevenBit(text), packed) << text;
}

TEST(SmsCommands, CharactersOutsideAsciiAndTheLimit) {
    // Each character outside ASCII becomes one question mark, whatever its byte count: two for the
    // two-byte letters, one for the three-byte sign. The literal is split because b is a hex digit
    // and would be read into the escape before it.
    EXPECT_EQ(qrv::SmsCharacters("a\xD0\x9F\xD1\x80" "b\xE2\x82\xAC"), "a??b?");
    EXPECT_EQ(qrv::SmsCharacters(std::string(200, 'x')).size(), 160u);
    // With a one-digit number the length octet follows nine others, so it starts at hex digit 18.
    // A0 is 160, the length after cutting and not the 200 passed in.
    EXPECT_EQ(qrv::GetStringsForSMS("", std::string(200, 'x'), "1")[3].substr(18, 2), "A0");
}

class SendSms : public ObjectScriptTest {
protected:
    static constexpr int kPort = 48;
    void SetUp() override {
        ASSERT_TRUE(pair_.Ready()) << "socat made no pseudo-terminal pair";
        pair_.MapPort(kPort);
        qrv::ProcessComPorts().StartRun();
        L = qrv::CreateLuaState(context_);
        ASSERT_NE(L, nullptr);
        qrv::SetScriptNode(L, &node_);
    }
    void TearDown() override {
        qrv::CloseLuaState(L);
        qrv::ProcessComPorts().StopRun();
        // The variable belongs to the process, so the mapping would otherwise last into later
        // tests.
        unsetenv("QRV_COM48");
    }
    std::string Run(const std::string& code) {
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string message = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, 0);
            return message;
        }
        lua_getglobal(L, "tostring");
        // Moves tostring below the single result, as lua_call expects the function under its
        // argument. A chunk that returns nothing still gives "nil", since lua_pcall fills up to
        // one result.
        lua_insert(L, -2);
        lua_call(L, 1, 1);
        std::string result = lua_tostring(L, -1);
        lua_settop(L, 0);
        return result;
    }

    SocatPair pair_;
    lua_State* L = nullptr;
};

TEST_F(SendSms, AnsweringModemGetsEveryLine) {
    const std::vector<std::string> expected = qrv::GetStringsForSMS("", "Hi", "79161234567");
    std::vector<std::string> received;
    // SendSMS blocks until the modem answers, so the modem's side needs a thread of its own. It
    // reads exactly one expected line before each OK.
    std::thread peer([&] {
        for (const std::string& line : expected) {
            const Bytes bytes = pair_.PeerRead(line.size());
            received.emplace_back(bytes.begin(), bytes.end());
            pair_.PeerWrite({'O', 'K', '\r', '\n'});
        }
    });
    EXPECT_EQ(Run("return server.SendSMS('+79161234567', 'Hi', 48, 1000, 60)"), "true");
    // received is written by the other thread and may be read only after the join.
    peer.join();
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(qrv::ProcessComPorts().IsOpen(kPort));
}

TEST_F(SendSms, SilentModemEndsAfterTheFirstLine) {
    EXPECT_EQ(Run("return others.SendSMS('79161234567', 'Hi', 48, 200, 60)"), "false");
    // Asks for more than the ten bytes of the first line, so a second command sent without an
    // answer would show up.
    const Bytes bytes = pair_.PeerRead(64, 300);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "AT+CMGF=0\r");
    EXPECT_FALSE(qrv::ProcessComPorts().IsOpen(kPort));
}

TEST_F(SendSms, PortOfTheSerialNode) {
    node_.TypeNode = "COM";
    node_.COMPort = kPort;
    // A nil port falls back to the COM port of the bound node. The false result, not an error,
    // shows that the port was found and opened.
    EXPECT_EQ(Run("return server.SendSMS('7916', 'Hi', nil, 200, 60)"), "false");
    const Bytes bytes = pair_.PeerRead(10, 300);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "AT+CMGF=0\r");
}

TEST_F(SendSms, Refusals) {
    const std::pair<const char*, const char*> cases[] = {
        {"5, 'Hi', 48", "первый аргумент должен быть строкой"},
        {"'', 'Hi', 48", "не введен номер телефона ( 1 строковый аргумент )"},
        {"'+', 'Hi', 48", "не введен номер телефона ( 1 строковый аргумент )"},
        {"'+7916-123', 'Hi', 48", "не введен номер телефона ( 1 строковый аргумент )"},
        {"'7916', 5, 48", "второй аргумент должен быть строкой"},
        {"'7916', '', 48", "не введено сообщение ( 2 строковый аргумент )"},
        {"'7916', 'Hi', 255", "третий аргумент должен быть > 0 и < 255"},
        {"'7916', 'Hi', 0", "третий аргумент должен быть > 0 и < 255"},
        {"'7916', 'Hi'", "ecли порт не определен-текущий узел должен быть COM"},
        {"'7916', 'Hi', 49", "Ошибка открытия порта 49"},
    };
    // Port 49 is within the allowed range but leads to a path that does not exist, so that case
    // fails at opening and not at the range check.
    setenv("QRV_COM49", "/nonexistent/tty", 1);
    for (const auto& [arguments, message] : cases)
        EXPECT_EQ(Run(std::string("return server.SendSMS(") + arguments + ")"), std::string("error: SendSMS : ") + message);
    unsetenv("QRV_COM49");
    // Having no node bound is refused with the same text as a node of another type.
    qrv::SetScriptNode(L, nullptr);
    EXPECT_EQ(Run("return server.SendSMS('7916', 'Hi')"),
              "error: SendSMS : ecли порт не определен-текущий узел должен быть COM");
}

}  // namespace
