/*
 * Drives the Lua functions that exchange bytes with a device and the one that decodes bytes by a
 * mask. A chunk reaches thread_ through the node set on the Lua state; thread_ records the
 * request, length, marker, capacity and connection it was given and replies with the Answer and
 * Result set by the test. Tests therefore set the reply first, call Run, then look at the last
 * recorded entry. The final test replaces the recorder with a serial thread and a peer on a
 * pseudo-terminal pair.
 */
#include <cstdlib>
#include <memory>

#include "ObjectScriptFixture.h"
#include "SocatPair.h"
#include "TestTransaction.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ScriptBinding.h"

namespace {

using Bytes = std::vector<uint8_t>;

class TransactionFunctions : public ObjectScriptTest {
protected:
    void SetUp() override {
        L = qrv::CreateLuaState(context_);
        ASSERT_NE(L, nullptr);
        qrv::SetScriptNode(L, &node_);
        qrv::SetScriptDevice(L, &device_);
    }
    void TearDown() override { qrv::CloseLuaState(L); }

    // The chunk's results through tostring, joined by "|"; a failure gives
    // "error: " and the message.
    std::string Run(const std::string& code) {
        // The code is loaded with its length, so it may hold zero bytes. Whether loading or
        // running fails, the message is left on top of the stack.
        if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
            std::string message = std::string("error: ") + lua_tostring(L, -1);
            // Results are counted from index 1, so anything left on the stack would show up in the
            // next Run.
            lua_settop(L, 0);
            return message;
        }
        std::string joined;
        for (int i = 1; i <= lua_gettop(L); ++i) {
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            size_t length = 0;
            // The length is taken along because results may be raw bytes with zeros inside. The
            // text is copied before the pop, as Lua may free it afterwards.
            const char* text = lua_tolstring(L, -1, &length);
            joined += (i > 1 ? "|" : "") + std::string(text, length);
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        return joined;
    }

    lua_State* L = nullptr;
    // As a member of the derived class it is built after the core and node it refers to, and
    // destroyed before them.
    RecordingCommands thread_{core_, 0, &node_};
};

// Joins a table's values with ",".
constexpr const char* kJoin = "function join(t) local s = '' for i = 1, #t do s = s .. (i > 1 and ',' or '') .. "
                              "tostring(t[i]) end return s end ";

TEST_F(TransactionFunctions, RawExchangeResults) {
    thread_.Answer = {0x41, 0xFF};
    thread_.AnswerConnection = 7;
    // The arguments are text, length, answer capacity and connection. Length 2 sends two of the
    // three bytes. Back come an error flag, the answer as text, its size, a table of unsigned
    // bytes and the connection.
    EXPECT_EQ(Run(std::string(kJoin) + "local e, t, n, b, c = server.SendAndReceiveData('\\1\\2\\3', 2, 10, 3) "
                                       "return e, t, n, join(b), c"),
              "false|A\xFF|2|65,255|7");
    EXPECT_EQ(thread_.Requests.back(), (Bytes{1, 2}));
    EXPECT_EQ(thread_.Capacities.back(), 10);
    EXPECT_EQ(thread_.Connections.back(), 3);
}

TEST_F(TransactionFunctions, RawExchangeVariants) {
    struct Case {
        const char* call;
        const char* results;
        Bytes sent;
        int length;
        const char* marker;
    };
    // A nil text turns the length 5 into 0. The flag is true when an answer was wanted and none
    // came, so capacities 0 and -3 give false. A text in fourth place is the marker and moves the
    // connection to fifth; a negative length still sends two bytes but reaches the thread with its
    // sign.
    const Case cases[] = {
        {"server.SendAndReceiveData(nil, 5, 4)", "true|nil|0|nil|0", {}, 0, ""},
        {"server.SendAndReceiveData('ab', 2, 0)", "false|nil|0|nil|0", {'a', 'b'}, 2, ""},
        {"server.SendAndReceiveData('ab', -2, 4, '\\r', 9)", "true|nil|0|nil|9", {'a', 'b'}, -2, "\r"},
        {"server.SendAndReceiveData(5, 0, -3)", "false|nil|0|nil|0", {}, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string("return ") + c.call), c.results) << c.call;
        EXPECT_EQ(thread_.Requests.back(), c.sent) << c.call;
        EXPECT_EQ(thread_.Lengths.back(), c.length) << c.call;
        EXPECT_EQ(thread_.Markers.back(), c.marker) << c.call;
    }
    // The count can be above zero while text and table stay nil, because no capacity was asked
    // for.
    thread_.Result = 2;  // a send-only exchange reporting its length
    EXPECT_EQ(Run("return server.SendAndReceiveData('ab', 2, 0)"), "false|nil|2|nil|0");
    EXPECT_EQ(thread_.Capacities.back(), 0);
}

TEST_F(TransactionFunctions, RawExchangeRefusals) {
    // Two arguments are "not enough", but an explicit nil in third place counts as given and fails
    // on its type. The length is held against the size of the text in both directions, so 4 and -4
    // are refused alike for 'abc'.
    const std::pair<const char*, const char*> cases[] = {
        {"server.SendAndReceiveData('a', 1)", "SendAndReceiveData : не все параметры заданы"},
        {"server.SendAndReceiveData({}, 1, 1)", "SendAndReceiveData : первый аргумент должен быть строкой"},
        {"server.SendAndReceiveData('a', 'x', 1)", "SendAndReceiveData : второй аргумент должен быть числом"},
        {"server.SendAndReceiveData('a', 1, nil)", "SendAndReceiveData : третий аргумент должен быть числом"},
        {"server.SendAndReceiveData('abc', 4, 1)", "SendAndReceiveData : второй аргумент должен быть <= 3"},
        {"server.SendAndReceiveData('abc', -4, 1)", "SendAndReceiveData : второй аргумент должен быть <= 3"},
        {"server.SendAndReceiveData('abc', 1, 65537)", "SendAndReceiveData : третий аргумент должен быть <= 65536"},
    };
    for (const auto& [call, message] : cases) EXPECT_EQ(Run(std::string("return ") + call), std::string("error: ") + message);
    // Refusals come before the exchange: nothing has reached the thread.
    EXPECT_TRUE(thread_.Requests.empty());
    qrv::SetScriptNode(L, nullptr);
    EXPECT_EQ(Run("return server.SendAndReceiveData('a', 1, 1)"), "error: SendAndReceiveData : узел не найден");
}

struct MaskRequestCase {
    const char* arguments;  // up to the answer size
    Bytes sent;
};

TEST_F(TransactionFunctions, MaskRequests) {
    // The arguments are the check kind or a marker, the count, the request mask and the values.
    // The count is of table elements, not bytes: '$01M' and 13 are two elements but five bytes
    // before the check. Without a mask, numbers keep their low byte, so 258 becomes 2. Digits in a
    // mask give the byte order, 0 being the lowest byte: 258 is 1, 2 by default and 2, 1 with
    // "01". A text value goes out unchanged even under int16.
    const MaskRequestCase cases[] = {
        {"1, 2, nil, {'$01M', 13}", {'$', '0', '1', 'M', 'D', '2', 13}},
        {"2, 6, nil, {1, 3, 0, 0, 0, 1}", {1, 3, 0, 0, 0, 1, 0x84, 0x0A}},
        {"3, 4, nil, {1, 3, 13, 10}", {1, 3, 0xFC, 13, 10}},
        {"0, 3, nil, {true, false, 258}", {1, 0, 2}},
        {"0, 3, {'int16', 'int16:01', 'float:3210'}, {258, 258, 10}", {1, 2, 2, 1, 0x41, 0x20, 0, 0}},
        {"0, 2, {'int16', 'int16'}, {'xy', 1}", {'x', 'y', 0, 1}},
        {"0, 2, {5}, {1, 2}", {}},           // first mask element no text: empty request
        {"2, 0, nil, {}", {}},               // count 0: no check
        {"'\\r', 2, nil, {1, 2}", {1, 2}},  // a marker disables the check
        {"2, -2, nil, {1, 3}", {1, 3, 0x40, 0x21}},
    };
    for (const MaskRequestCase& c : cases) {
        // The result of the call is ignored; what counts here is the recorded request.
        Run(std::string("return server.SendAndReceiveDataByMask(") + c.arguments + ", nil, 8)");
        ASSERT_FALSE(thread_.Requests.empty()) << c.arguments;
        EXPECT_EQ(thread_.Requests.back(), c.sent) << c.arguments;
    }
    // The last case asked for -2 elements. The CRC makes it four bytes, and the sign is carried
    // over to the new length.
    EXPECT_EQ(thread_.Lengths.back(), -4);
    // Index 8 is the marker case: every case makes one exchange, so record and table positions
    // agree.
    EXPECT_EQ(thread_.Markers[8], "\r");
    EXPECT_EQ(thread_.Capacities.back(), 8);
}

TEST_F(TransactionFunctions, MaskRefusals) {
    // The count must be covered by the values and, if there is one, by the mask. A nested table
    // ends the usable values, and true is refused under a mask although it is accepted without
    // one. A mask that is no table, such as 5, raises no complaint of its own; the check moves on
    // to the fourth argument.
    const std::pair<const char*, const char*> cases[] = {
        {"4, 1, nil, {1}, nil, 1",
         "первый аргумент должен быть >= 0 и <= 3 (0-No 1-DCON 2-CRC MB 3-LRC MB)"},
        {"{}, 1, nil, {1}, nil, 1", "первый аргумент должен быть числом or строкой"},
        {"-1, 1, nil, {1}, nil, 1",
         "первый аргумент должен быть >= 0 и <= 3 (0-No 1-DCON 2-CRC MB 3-LRC MB)"},
        {"0, 4097, nil, {1}, nil, 1", "второй аргумент должен быть > -4097  and < 4097"},
        {"0, -4097, nil, {1}, nil, 1", "второй аргумент должен быть > -4097  and < 4097"},
        {"0, 'x', nil, {1}, nil, 1", "второй аргумент должен быть числом"},
        {"0, 1, 5, 'x', nil, 1", "четвертый аргумент должен быть table"},
        {"0, 2, nil, {1}, nil, 1", "количество параметров в таблице меньше указанного в параметре Count"},
        {"0, 2, nil, {1, {}}, nil, 1", "количество параметров в таблице меньше указанного в параметре Count"},
        {"0, 2, {'int16'}, {1, 2}, nil, 1", "количество параметров в таблице меньше указанного в параметре Count"},
        {"0, 1, {'int16'}, {true}, nil, 1", "количество параметров в таблице меньше указанного в параметре Count"},
        {"0, 1, nil, {1}, nil, 'x'", "шестой аргумент должен быть числом"},
        {"0, 1, nil, {1}, nil, 4097", "шестой аргумент должен быть >= 0 и <= 4096"},
        {"0, 1, nil, {1}, nil, -1", "шестой аргумент должен быть >= 0 и <= 4096"},
    };
    for (const auto& [arguments, message] : cases)
        EXPECT_EQ(Run(std::string("return server.SendAndReceiveDataByMask(") + arguments + ")"),
                  std::string("error: SendAndReceiveDataByMask : ") + message);
    EXPECT_TRUE(thread_.Requests.empty());
    // The device is required even when there is nothing to send.
    qrv::SetScriptDevice(L, nullptr);
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(0, 0, nil, {}, nil, 1)"),
              "error: SendAndReceiveDataByMask : функция доджна быть вызвана в контексте устройства");
}

struct MaskAnswerCase {
    const char* arguments;
    Bytes answer;
    std::string results;
};

TEST_F(TransactionFunctions, MaskAnswers) {
    using namespace std::string_literals;
    // The results are the byte length after the check, the decoded values, their count, the bytes
    // as text, the length of that text and the connection. Bytes 1, 2, 3 under one int16 give 258
    // and the leftover byte as text; in the returned text the int16 has its low byte first.
    // Without a mask, bytes are signed, so 0xFF is -1, unlike the 255 of SendAndReceiveData. The
    // "s" suffix keeps the zero bytes in an expected text.
    const MaskAnswerCase cases[] = {
        {"0, 0, nil, {}, {'int16'}, 8", {1, 2, 3}, "3|258,\x03|2|\x02\x01\x03|3|0"},
        {"0, 0, nil, {}, nil, 8", {0xFF, 1}, "2|-1,1|2|\xFF\x01|2|0"},
        {"1, 0, nil, {}, nil, 8", {'!', '0', '1'}, "-10"},
        {"1, 0, nil, {}, nil, 8", {'!', '0', '1', 'A', '0', '0', 13}, "-11"},
        {"1, 0, nil, {}, nil, 8", {'!', '0', '1', 'A', 'C', '3', 13}, "4|33,48,49,65|4|!01A|4|0"},
        {"2, 0, nil, {}, nil, 8", {1, 3, 0, 0, 0, 1, 0x84, 0x0A}, "6|1,3,0,0,0,1|6|\x01\x03\x00\x00\x00\x01|6|0"s},
        {"2, 0, nil, {}, nil, 8", {1, 3, 0, 0, 0, 1, 0x84, 0x0B}, "-11"},
        {"3, 0, nil, {}, nil, 8", {1, 3, 'F', 'C', 13, 10}, "2|1,3|2|\x01\x03|2|0"},
    };
    for (const MaskAnswerCase& c : cases) {
        thread_.Answer = c.answer;
        // A failure returns one number, so the chunk must not call join on the absent table.
        EXPECT_EQ(Run(std::string(kJoin) + "local r = {server.SendAndReceiveDataByMask(" + c.arguments +
                      ")} if #r == 1 then return r[1] end return r[1], join(r[2]), r[3], r[4], r[5], r[6]"),
                  c.results)
            << c.arguments;
    }
}

TEST_F(TransactionFunctions, LimitsAreAccepted) {
    // These globals stay in the Lua state and serve the later Run calls of this test.
    Run("values = {} for i = 1, 4096 do values[i] = i end "
        "function full(t) local r = {} for i = 1, 4096 do r[i] = 7 end return 0, r end "
        "function over(t) local r = {} for i = 1, 4097 do r[i] = 7 end return 0, r end");
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(3, 4096, nil, values, nil, 4096)"), "-1");
    // The limit of 4096 applies to the values, not to the bytes sent: the check brings this
    // request to 4097.
    EXPECT_EQ(thread_.Requests.back().size(), 4096u - 2 + 3);  // two bytes dropped, LRC, CR, LF
    EXPECT_EQ(thread_.Capacities.back(), 4096);
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(0, -4096, nil, values, nil, 0)"), "-1");
    EXPECT_EQ(thread_.Lengths.back(), -4096);
    // The table returned by a request function replaces the request completely: one value goes in
    // and 4096 sevens go out. It has the same upper limit, as 'over' shows with 4097.
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(0, 1, nil, {1}, nil, 8, 'full')"), "-1");
    EXPECT_EQ(thread_.Requests.back(), Bytes(4096, 7));
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(0, 1, nil, {1}, nil, 8, 'over')"),
              "error: In function (over) second return parameter length must be >= 1 and <= 4096");
    EXPECT_EQ(Run("return server.SendAndReceiveData('a', 1, 65536)"), "true|nil|0|nil|0");
    EXPECT_EQ(thread_.Capacities.back(), 65536);
}

TEST_F(TransactionFunctions, NoAnswerGivesTheTransactionResult) {
    thread_.Result = -1;
    // A negative result is handed on before the CRC is looked at; otherwise the empty answer would
    // come back as -10, too short.
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(2, 1, nil, {1}, nil, 8)"), "-1");
}

TEST_F(TransactionFunctions, SendOnlyTakesTheResultOverTheZeroedBuffer) {
    thread_.Result = 3;
    // With capacity 0 the Result of 3 is still used as an answer length, so three zero bytes are
    // decoded.
    EXPECT_EQ(Run("local r = {server.SendAndReceiveDataByMask(0, 3, nil, {1, 2, 3}, nil, 0)} return r[1], r[3], #r[4]"),
              "3|3|3");
    // Three bytes are enough for a CRC answer, but the CRC of a single zero byte is not zero, so
    // the outcome is -11 and not -10.
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(2, 3, nil, {1, 2, 3}, nil, 0)"), "-11");
}

TEST_F(TransactionFunctions, ProcessingFunctions) {
    // Processing functions are global Lua functions passed by name: the seventh argument works on
    // the request, the eighth on the answer. They return a code and a table of bytes.
    Run("function stop(t) return -5, t end "
        "function grow(t) t[#t + 1] = 0x55 return 0, t end "
        "function cut(t) return 0, {t[1], t[2], t[3]} end "
        "function bad1(t) return 'x', t end "
        "function bad2(t) return 0, 5 end "
        "function bad3(t) return 0, {} end "
        "function boom(t) error('boom', 0) end");
    // A nonzero code from the request function ends the call with that code before anything is
    // sent.
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(0, 1, nil, {1}, nil, 8, 'stop')"), "-5");
    EXPECT_TRUE(thread_.Requests.empty());
    thread_.Answer = {9, 8, 7, 6, 5};
    // The request function sees the check bytes; the check runs on what the
    // answer function returns.
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(2, 1, nil, {1}, nil, 8, 'grow', 'cut')"), "-11");
    EXPECT_EQ(thread_.Requests.back(), (Bytes{1, 0x7E, 0x80, 0x55}));
    EXPECT_EQ(Run("local r = {server.SendAndReceiveDataByMask(0, 1, nil, {1}, nil, 8, nil, 'cut')} "
                  "return r[1], r[4]"),
              "3|\x09\x08\x07");
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(0, 1, nil, {1}, nil, 8, 'bad1')"),
              "error: In function (bad1) first return parameter must be number (error code)");
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(0, 1, nil, {1}, nil, 8, nil, 'bad2')"),
              "error: In function (bad2) second return parameter must be table");
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(0, 1, nil, {1}, nil, 8, 'bad3')"),
              "error: In function (bad3) second return parameter length must be >= 1 and <= 4096");
    // An error raised inside the function passes through unchanged, without the "In function"
    // prefix of the checks on its results.
    EXPECT_EQ(Run("return server.SendAndReceiveDataByMask(0, 1, nil, {1}, nil, 8, 'boom')"), "error: boom");
    // A name with no function behind it is skipped, and the exchange runs as if none had been
    // given.
    EXPECT_EQ(Run(std::string(kJoin) + "local r = {server.SendAndReceiveDataByMask(0, 1, nil, {1}, nil, 8, 'nosuch')} "
                  "return r[1], join(r[2])"),
              "5|9,8,7,6,5");
}

TEST_F(TransactionFunctions, DecodeStringByMask) {
    // The third argument must be true for the text to be read as Base64: 'AQI=' then holds bytes 1
    // and 2. With 'x' it stays plain text, and the mask 5 is ignored. 'sint32:2:3' reads two
    // numbers of three characters each, "012" and "-45".
    const std::pair<const char*, const char*> cases[] = {
        {"'\\1\\2', {'int16'}", "258|1|\x02\x01|2"},
        {"'', {'int16'}", "|0||0"},
        {"'\\255\\1'", "-1,1|2|\xFF\x01|2"},
        {"'AQI=', {'int16'}, true", "258|1|\x02\x01|2"},
        {"'AQI=', 5, 'x'", "65,81,73,61|4|AQI=|4"},
        {"'012-45', {'sint32:2:3'}", "12,-45|2|012-45|6"},
    };
    for (const auto& [arguments, results] : cases)
        EXPECT_EQ(Run(std::string(kJoin) + "local t, n, s, m = server.DecodeStringByMask(" + arguments +
                      ") return join(t), n, s, m"),
                  results)
            << arguments;
    EXPECT_EQ(Run("return server.DecodeStringByMask(5)"), "error: DecodeStringByMask : первый аргумент должен быть строкой");
    // Decoding needs neither a node nor a device, unlike the exchanges.
    qrv::SetScriptNode(L, nullptr);
    qrv::SetScriptDevice(L, nullptr);
    // The outer parentheses cut the results down to the table so it can be indexed. Order 01 puts
    // the low byte first, so bytes 0 and 1 make 256.
    EXPECT_EQ(Run("return (server.DecodeStringByMask('\\0\\1', {'int16:1:01'}))[1]"), "256");
}

TEST(TransactionOverSerial, ModbusRequestReachesThePeer) {
    SocatPair pair;
    ASSERT_TRUE(pair.Ready()) << "socat made no pseudo-terminal pair";
    // The port number has to be mapped to the pseudo-terminal before the library opens it.
    pair.MapPort(47);
    pcomm::TPortLibrary library;
    ASSERT_EQ(library.Open(47), 0);
    qrv::TCoreContext core;
    qrv::TScriptContext context(core);
    qrv::TDeviceContext devices(core);
    qrv::TCommNode node(core);
    qrv::TDevice device(devices, &node, nullptr);
    SerialCommands thread(core, &node, library, 47);
    lua_State* L = qrv::CreateLuaState(context);
    ASSERT_NE(L, nullptr);
    qrv::SetScriptNode(L, &node);
    qrv::SetScriptDevice(L, &device);
    // The peer runs on its own thread because the Lua call below blocks until the exchange is
    // over. It expects the six values plus two CRC bytes.
    std::thread peer([&] {
        const Bytes request = pair.PeerRead(8);
        EXPECT_EQ(request, (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}));
        pair.PeerWrite({0x01, 0x03, 0x02, 0x00, 0x2A, 0x39, 0x9B});
    });
    const char* code = "local n, t = server.SendAndReceiveDataByMask(2, 6, nil, {1, 3, 0, 0, 0, 1}, "
                       "{'byte:3', 'int16'}, 8) return n, t[3], t[4]";
    ASSERT_EQ(luaL_loadstring(L, code), 0);
    ASSERT_EQ(lua_pcall(L, 0, 3, 0), 0) << lua_tostring(L, -1);
    peer.join();
    // Seven bytes arrive and the CRC takes two, leaving 5. 'byte:3' fills t[1] to t[3], so t[3] is
    // the byte 2, and int16 reads 0x002A = 42 into t[4].
    EXPECT_EQ(lua_tointeger(L, 1), 5);
    EXPECT_EQ(lua_tointeger(L, 2), 2);
    EXPECT_EQ(lua_tointeger(L, 3), 42);
    qrv::CloseLuaState(L);
    unsetenv("QRV_COM47");
}

}  // namespace
