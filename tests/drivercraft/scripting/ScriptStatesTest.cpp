/*
 * Looks at what a script state offers before any script has changed it: constants, folder globals
 * and the function tables. Expressions are evaluated in Lua and compared as text, and the lists of
 * function names kept in C++ are compared with the expected ones. State() gives a separate state
 * on each call, while text passed to server.Message is gathered in messages.shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolScriptsFixture.h"

namespace qrv::drivercraft::testing {
namespace {

using States = ToolScripts;

TEST_F(States, HoldTheQualityNumbersAndTheFolderGlobalsBelowTheDataFolder) {
    const std::string data = Data.Path();
    // The folder globals differ in their ending: DOLUAFILESPATH closes with a slash, while
    // LUA_MODULES, C_MODULES and the data folder do not.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"OPC_QUALITY_BAD", "0"},
        {"OPC_QUALITY_UNCERTAIN", "64"},
        {"OPC_QUALITY_GOOD", "192"},
        {"OPC_QUALITY_COMM_FAILURE", "24"},
        {"OPC_QUALITY_OUT_OF_SERVICE", "28"},
        {"OPC_QUALITY_DEVICE_FAILURE", "12"},
        {"OPC_QUALITY_SENSOR_FAILURE", "16"},
        {"OPC_QUALITY_LAST_KNOWN", "20"},
        {"DOLUAFILESPATH", data + "/MODULES/"},
        {"GLOBALPROGRAMDATAFOLDER", data},
        {"LUA_MODULES", data + "/MODULES"},
        {"C_MODULES", data + "/CMODULES"},
        {"bit.bits", "32"},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(Run("return " + name), value) << name;
    // Setting up a state must leave nothing behind on its stack.
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(States, LackWhatOnlyTheServerHas) {
    // For the dotted names nil also proves that the table exists, since indexing a missing table
    // would raise an error. Some names are absent just from the table asked, such as
    // GetStringFieldByName, which others has and time lacks.
    for (const char* name : {"json", "odbc", "string.split", "APPLICATIONDIR", "time.TimeStampNow",
                             "time.OffsetLocalTime", "others.Ping", "others.Sleep", "others.TimeNow",
                             "time.GetStringFieldByName", "server.ReadHDAFromTag", "server.IsTerminated",
                             "server.OpenConnection", "server.DecodeStringByMask"})
        EXPECT_EQ(Run("return " + std::string(name)), "nil") << name;
    for (const char* name : {"lfs.currentdir", "sqlite3.open_memory", "io.open", "os.time", "debug.traceback",
                             "package.path", "time.TimeAddMonthSmart", "others.SendSMS"})
        EXPECT_EQ(Run("return type(" + std::string(name) + ")"), std::string(name) == "package.path" ? "string" : "function")
            << name;
}

TEST_F(States, ServerHasExactlyItsFiftyThreeEntriesInOrder) {
    // The comparison below is by sequence, so a reordered entry fails as well as a missing one.
    const std::vector<std::string> expected = {
        "Message", "ReadTag", "WriteTag", "WriteTagToHda", "WriteTagToDevice", "ReadCurrentTag", "WriteCurrentTag",
        "WriteCurrentTagToHda", "UndoCurrentTag", "WriteCurrentTagToDevice", "GetCountTags", "ReadTagByNumber",
        "WriteTagByNumber", "WriteTagByNumberToHda", "ReadTagByRelativeName", "WriteTagByRelativeName",
        "WriteTagByRelativeNameToHda", "WriteTagByRelativeNameToDevice", "WriteTagByNumberToDevice",
        "GetAttributeTag", "GetAttributeCurrentTag", "GetAttributeTagByNumber", "GetAttributeTagByRelativeName",
        "IsWriteFromScript", "PollCurrentDevice", "GetCurrentDeviceAddress", "GetCurrentDeviceRetry",
        "GetCurrentDeviceError", "GetCurrentDeviceCrc", "SendAndReceiveData", "SendAndReceiveDataByMask", "SendSMS",
        "RunFunctionFromNode", "RunFunctionFromDevice", "RunFunctionFromSubDevice", "RunFunctionFromNodeByName",
        "RunFunctionFromDeviceByName", "RunFunctionFromSubDeviceByName", "ReadDeviceExtProperty",
        "ReadSubDeviceExtProperty", "StringToTimeStamp", "TimeStampToString", "TimeToTimeStamp", "TimeStampToTime",
        "BitToData", "BitFromData", "Sleep", "SkipNextCycles", "SetNodeToOnOff", "CreateProcess", "TerminateProcess",
        "TableToString", "StringToTable"};
    // Guards the list above, so that an entry lost from it is noticed before the comparison.
    ASSERT_EQ(expected.size(), 53u);
    const std::vector<const char*> names = ServerFunctionNames();
    // Turned into strings so that the texts are compared and not the pointers.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), expected);
    // Counts the functions in the live table too, as the list of names alone does not show that
    // they were registered.
    EXPECT_EQ(Run("local n = 0 for k, v in pairs(server) do if type(v) == 'function' then n = n + 1 end end return n"),
              "53");
    const std::vector<const char*> time = TimeFunctionNames();
    EXPECT_EQ(time.size(), 15u);
    const std::vector<const char*> others = OthersFunctionNames();
    EXPECT_EQ(std::vector<std::string>(others.begin(), others.end()),
              (std::vector<std::string>{"GetStringFieldByName", "GetStringFieldByNumber", "CreateProcess",
                                        "TerminateProcess", "SendSMS"}));
}

TEST_F(States, InertServerEntriesReturnNothingAtOnce) {
    // select('#') counts the results, which tells returning nothing from returning nil.
    EXPECT_EQ(Run("return select('#', server.ReadTag('x'))"), "0");
    EXPECT_EQ(Run("return select('#', server.Sleep(1000))"), "0");
    EXPECT_EQ(Run("return select('#', server.WriteTag({}, 1, 2, 3))"), "0");
    // Inside an expression the absent result becomes nil, so scripts can still test it.
    EXPECT_EQ(Run("return server.ReadTag('x') == nil, select('#', server.SendSMS())"), "true|0");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(States, TheWorkingServerEntriesAreTheLibraries) {
    EXPECT_EQ(Run("return server.TimeToTimeStamp(7, 1) == time.TimeToTimeStamp(7, 1)"), "true");
    // Setting bit 3 of 0 gives 8, and bit 3 of 8 reads back as true.
    EXPECT_EQ(Run("return server.BitToData(0, true, 3), server.BitFromData(8, 3)"), "8|true");
    EXPECT_EQ(Run("return server.TableToString == nil, server.StringToTable == nil"), "false|false");
}

TEST_F(States, TwoStatesShareNothing) {
    // Both states are open at once. The first removes Message from its own server table, and the
    // second must still have it.
    lua_State* first = State();
    lua_State* second = State();
    EXPECT_EQ(RunChunk(first, "Shared = 1 server.Message = nil return Shared"), "1");
    EXPECT_EQ(RunChunk(second, "return Shared, type(server.Message)"), "nil|function");
}

TEST_F(States, MessageJoinsItsArgumentsAndShowsThem) {
    // Arguments are joined without a separator. A number with a fraction gets five decimals and a
    // whole one none, so 2.5 becomes 2.50000 and 3.0 becomes 3. No arguments at all still show one
    // empty message.
    Run("server.Message('a', 1, 2.5, true, nil)");
    Run("server.Message(0.25)");
    Run("server.Message(3.0)");
    Run("server.Message()");
    Run("server.Message(-1.5, 'x')");
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"a12.50000truenil", "0.25000", "3", "", "-1.50000x"}));
    Run("server.Message({})");
    ASSERT_EQ(messages.shown.size(), 6u);
    // The address after the prefix changes from run to run, so only the beginning is compared.
    EXPECT_EQ(messages.shown.back().rfind("table: 0x", 0), 0u) << messages.shown.back();
}

TEST_F(States, ThePanicHandlerReportsTheMessage) {
    lua_State* L = State();
    // lua_atpanic returns the handler it replaces, which shows that ours was installed.
    EXPECT_EQ(lua_atpanic(L, nullptr), &ScriptPanicHandler);
    lua_pushstring(L, "boom");
    // Called directly, because after a real panic Lua ends the process once the handler returns.
    // The handler takes its text from the top of the stack.
    EXPECT_EQ(ScriptPanicHandler(L), 0);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"[Скрипт] At panic -> boom"}));
}

}  // namespace
}  // namespace qrv::drivercraft::testing
