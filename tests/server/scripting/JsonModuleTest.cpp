/*
 * Runs Lua snippets against the json module and compares their results, which Run joins with "|",
 * with the expected text. The snippets cover conversion, failures, settings and the separation of
 * two states. Runs within one test share a Lua state, so a setting or global changed by one
 * snippet still holds for the next.
 */
#include "ScriptTestState.h"

namespace {

using JsonModule = ScriptStateTest;

TEST_F(JsonModule, EncodeAndDecode) {
    EXPECT_EQ(Run("return json.Encode({1, 2, 3})"), "[1,2,3]");
    EXPECT_EQ(Run("local v = json.Decode('{\"a\":[1,null]}') return v.a[1], v.a[2] == json.null"), "1|true");
    EXPECT_EQ(Run("return json.Decode('null') == json.null, type(json.null)"), "true|userdata");
}

TEST_F(JsonModule, FailuresReturnNilAndAMessage) {
    EXPECT_EQ(Run("return json.Encode(1, 2)"), "nil|expected 1 argument");
    EXPECT_EQ(Run("return json.Decode(5)"), "nil|first parameter not string");
    // The doubled backslashes leave the escapes to Lua, so the decoder gets the bytes "[", 0, "1",
    // 0, "]"; the zero byte in second place is what marks the text as UTF-16.
    EXPECT_EQ(Run("return json.Decode('[\\0001\\000]')"), "nil|JSON parser does not support UTF-16 or UTF-32");
    EXPECT_EQ(Run("return json.Decode('{')").substr(0, 4), "nil|");
    EXPECT_EQ(Run("Json_Encode_Internal = nil return json.Encode(1)"), "nil|Function Encode not found");
    EXPECT_EQ(Run("Json_Decode_Internal = nil return json.Decode('1')"), "nil|Function Decode not found");
}

TEST_F(JsonModule, SettingsUnderTheirScriptNames) {
    EXPECT_EQ(Run("return json.EncodeMaxDepth(), json.EncodeNumberPrecision(3), json.Encode(1/3)"),
              "1000|3|0.333");
    EXPECT_EQ(Run("return json.EncodeKeepBuffer(false), json.EncodeSparseArray(true)"), "false|true|2|10");
}

TEST_F(JsonModule, RefuseInvalidNumbersOverTheTwoNewSettings) {
    EXPECT_EQ(Run("return json.EefuseInvalidNumbers()"), "encode");
    EXPECT_EQ(Run("return json.Encode(math.huge)").substr(0, 4), "nil|");
    // Lua evaluates the arguments from left to right, so the setting is in force before Encode and
    // Decode run. With false both directions accept such numbers, and 0x10 is read as 16.
    EXPECT_EQ(Run("return json.EefuseInvalidNumbers(false), json.Encode(math.huge), json.Decode('0x10')"),
              "false|inf|16");
    EXPECT_EQ(Run("return json.EefuseInvalidNumbers('decode'), json.Encode(math.huge), json.Decode('0x10')"),
              "decode|inf|nil|Expected value but found invalid number at character 1");
    EXPECT_EQ(Run("return json.EefuseInvalidNumbers(true), json.Encode(0/0)").substr(0, 9), "true|nil|");
    EXPECT_EQ(Run("return pcall(json.EefuseInvalidNumbers, 'always')").substr(0, 6), "false|");
}

TEST_F(JsonModule, EachStateHasItsOwnConfiguration) {
    Run("json.EncodeNumberPrecision(2)");
    lua_State* other = qrv::CreateLuaState(*context_);
    // The result stays on top of the other state's stack. That state owns the text, so it must be
    // compared before CloseLuaState.
    luaL_dostring(other, "return json.Encode(1/3)");
    EXPECT_STREQ(lua_tostring(other, -1), "0.33333333333333");
    qrv::CloseLuaState(other);
    EXPECT_EQ(Run("return json.Encode(1/3)"), "0.33");
}

}  // namespace
