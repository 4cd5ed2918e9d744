// The device control, extended property and cross-object functions of
// `server` run as Lua chunks over the fixture model.
#include <chrono>
#include <latch>
#include <string>
#include <thread>

#include "ScriptFunctionsFixture.h"
#include "core/BaseDevice.h"
#include "core/NodeScript.h"

using namespace qrv;

namespace {

// The "c" after "у" is a Latin letter in these texts.
const std::string kNoDeviceName = "имя у" "c" "тройства не определено";
const std::string kNoSubDeviceName = "имя поду" "c" "тройства не определено";
// Both end with a space because the place closes the message and no object name follows it.
const std::string kPlaceDevice = "в у" "c" "тройстве ";
const std::string kPlaceSubDevice = "в поду" "c" "тройстве ";

// Adds scripts of the model's own objects to the fixture. Tests can then call from the fixture's
// chunk, through Run, into the separate Lua state of a node or device.
class DeviceFunctionsTest : public ScriptFunctionsTest {
protected:
    // The assertion ends this helper and not the test that called it, so a test goes on even when
    // the node got no state.
    void GiveNodeScript(TCommNode& node, const std::string& source) {
        node.EnableScript = true;
        node.SourceCodeScript = source;
        node.InitLuaState();
        ASSERT_NE(NodeLuaState(node), nullptr);
    }
    // Makes and loads the device's script state through its OnInit.
    lua_State* GiveDeviceScript(TBaseDevice& device, const std::string& source) {
        // Running event 0 is what creates the state and loads the text. The empty OnInit is
        // appended so that this event finds its function; a source with its own OnInit would have
        // it replaced by this later definition.
        device.EnableScript = true;
        device.ScriptText = source + " function OnInit() end";
        EXPECT_EQ(events_.RunScriptEvent(device, 0), "");
        TObjectScript* script = events_.FindDeviceScript(device);
        return script ? script->Lua() : nullptr;
    }
    static std::string Global(lua_State* state, const char* name) {
        lua_getglobal(state, name);
        const char* text = lua_tostring(state, -1);
        // The text is copied before the pop, since the pointer from lua_tostring is good only
        // while the value is on the stack. A global that is missing or has no text form reads as
        // "nil".
        std::string value = text ? text : "nil";
        lua_pop(state, 1);
        return value;
    }
};

TEST_F(DeviceFunctionsTest, PollRequestsAndTheirRefusals) {
    D->StartNow = false;
    S->StartNow = false;
    // With just a node bound, the functions for the current device and subdevice have nothing to
    // work on and raise an error. The calls by name do not depend on the binding.
    Bind(N, nullptr, nullptr, nullptr);
    EXPECT_EQ(Run("server.PollCurrentDevice()"), "error: PollCurrentDevice : устройство не найдено");
    EXPECT_EQ(Run("server.PollCurrentSubDevice()"), "error: PollCurrentSubDevice : подустройство не найдено");
    // The depth of the path has to match the function. 'N.D.S' exists but is no device, and 'N.D'
    // exists but is no subdevice, so both are reported as not found.
    EXPECT_EQ(Run("server.PollDeviceByName('N.D.S')"), "error: PollDeviceByName : устройство не найдено N.D.S");
    EXPECT_EQ(Run("server.PollDeviceByName(5)"), "error: PollDeviceByName : " + kNoDeviceName);
    EXPECT_EQ(Run("server.PollSubDeviceByName({})"), "error: PollSubDeviceByName : " + kNoSubDeviceName);
    EXPECT_EQ(Run("server.PollSubDeviceByName('N.D')"), "error: PollSubDeviceByName : подустройство не найдено N.D");
    // None of the refused calls above may have set the flag, otherwise the next check would prove
    // nothing.
    EXPECT_FALSE(D->StartNow);
    EXPECT_EQ(Run("return server.PollDeviceByName('N.D')"), "");
    EXPECT_TRUE(D->StartNow);
    EXPECT_EQ(Run("server.PollSubDeviceByName('N.D.S')"), "");
    EXPECT_TRUE(S->StartNow);
}

TEST_F(DeviceFunctionsTest, UpdateChecksAndDeviceFields) {
    Bind(N, D, S, nullptr);
    // The same subdevice gets different answers from the two ways of asking: false by name and
    // true as the current one. Setting NeedUpdate turns the current answer to false and leaves the
    // device's answer at true. The answer by name is true once DataReadyFlag is set as well.
    EXPECT_EQ(Run("return server.CheckUpdateCurrentDevice(), server.CheckUpdateDeviceByName('M.E')"), "true|true");
    EXPECT_EQ(Run("return server.CheckUpdateSubDeviceByName('N.D.S')"), "false");
    EXPECT_EQ(Run("return server.CheckUpdateCurrentSubDevice()"), "true");
    S->NeedUpdate = true;
    EXPECT_EQ(Run("return server.CheckUpdateCurrentSubDevice(), server.CheckUpdateCurrentDevice()"),
              "false|true");
    S->DataReadyFlag = true;
    EXPECT_EQ(Run("return server.CheckUpdateSubDeviceByName('N.D.S')"), "true");
    D->FailureFlag = true;
    EXPECT_EQ(Run("return server.GetCurrentDeviceAddress(), server.GetCurrentDeviceRetry(), "
                  "server.GetCurrentDeviceError(), server.GetCurrentDeviceCrc()"),
              "1|3|true|false");
    Bind(N, nullptr, nullptr, nullptr);
    // Without a device this function does not raise an error. It returns nil, the argument it was
    // given and a text, while GetCurrentDeviceRetry in the same situation raises.
    EXPECT_EQ(Run("return server.GetCurrentDeviceCrc('x')"), "nil|x|Function only for tag and device");
    EXPECT_EQ(Run("return server.GetCurrentDeviceRetry()"), "error: GetCurrentDeviceRetry : устройство не найдено");
    EXPECT_EQ(Run("return server.CheckUpdateCurrentSubDevice()"),
              "error: CheckUpdateCurrentSubDevice : подустройство не найдено");
}

TEST_F(DeviceFunctionsTest, SkipNextCyclesSetsDeviceAndSubDevice) {
    Bind(N, D, S, nullptr);
    // The count is cut to a whole number, so 3.9 becomes 3, and one call sets both the device and
    // the subdevice that are bound.
    EXPECT_EQ(Run("server.SkipNextCycles(3.9)"), "");
    EXPECT_EQ(D->SkipNextCycles, 3);
    EXPECT_EQ(S->SkipNextCycles, 3);
    EXPECT_EQ(Run("server.SkipNextCycles(-1)"), "error: SkipNextCycles : первый аргумент должен быть >= 0");
    EXPECT_EQ(Run("server.SkipNextCycles('a')"), "error: SkipNextCycles : первый аргумент должен быть числом");
    // A number too large for the field is held at its maximum and is not refused, so the 1e30 here
    // must not wrap to a negative count.
    EXPECT_EQ(Run("server.SkipNextCycles(1e30)"), "");
    EXPECT_EQ(D->SkipNextCycles, INT32_MAX);
    Bind(N, nullptr, nullptr, nullptr);
    EXPECT_EQ(Run("server.SkipNextCycles(1)"),
              "error: SkipNextCycles : функция доджна быть вызвана в контексте устройства или подустройства");
}

TEST_F(DeviceFunctionsTest, SleepReturnsAtOnceForZeroAndWakesOnTermination) {
    Bind(N, D, nullptr, nullptr);
    // Sleep returns whether it was ended by termination. Zero and negative times return false at
    // once, and the table others offers the same function.
    EXPECT_EQ(Run("return server.Sleep(0), others.Sleep(-5), server.IsTerminated()"), "false|false|false");
    EXPECT_EQ(Run("server.Sleep('a')"), "error: Sleep : первый аргумент должен быть числом");
    // Stops N's thread object about 100 ms after the start, while the chunk below is inside its
    // sleep of 60000 ms.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ThreadOf(*N).Terminate();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run("return server.Sleep(60000), server.IsTerminated()"), "true|true");
    stopper.join();
    // The limit lies far above the 100 ms delay and far below the full minute, so it tells a woken
    // sleep from one that ran out even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    Bind(N, nullptr, nullptr, nullptr);
    EXPECT_EQ(Run("server.Sleep(1)"),
              "error: Sleep : функция доджна быть вызвана в контексте устройства или подустройства");
}

TEST_F(DeviceFunctionsTest, SwitchingOnAndOffByScript) {
    Bind(M, E, nullptr, nullptr);
    // The value 1 is no boolean and is refused. The text depends on whether a name follows: the
    // form without a name has a space before the bracket, the form with one does not.
    EXPECT_EQ(Run("server.SetDeviceToOnOff(1)"), "error: SetDeviceToOnOff : первый аргумент должен быть (true or false)");
    EXPECT_EQ(Run("server.SetDeviceToOnOff(1, 'N.D')"), "error: SetDeviceToOnOff : первый аргумент должен быть(true or false)");
    EXPECT_EQ(Run("server.SetDeviceToOnOff(false, 'N.X')"), "error: SetDeviceToOnOff : устройство не найдено");
    EXPECT_EQ(Run("server.SetNodeToOnOff('no')"), "error: SetNodeToOnOff : первый аргумент должен быть(true or false)");
    EXPECT_EQ(Run("server.SetNodeToOnOff(false, 'X')"), "error: SetNodeToOnOff : узел не найден");
    // The tag belongs to N while the script runs for M, so the write waits in the queue of N's
    // thread. The switch-off below has to remove it.
    Run("server.WriteTag('N.D.G.T', 1)");
    ASSERT_EQ(ThreadOf(*N).IncomingWrites.Size(), 1u);
    // Both values are set by hand so that it can be seen which step changes them: the script call
    // must leave them alone and the completing step must reset them.
    D->PluginRunning = true;
    T->RequestRecord->Quality = 192;
    // From another node's script only the flags switch and the queued
    // writes go; N's thread completes the switch-off at its next pass.
    EXPECT_EQ(Run("server.SetDeviceToOnOff(false, 'N.D')"), "");
    EXPECT_FALSE(D->Enabled);
    EXPECT_TRUE(ThreadOf(*N).IncomingWrites.Empty());
    EXPECT_TRUE(D->PluginRunning);
    EXPECT_EQ(T->RequestRecord->Quality, 192);
    // Called directly in place of a pass of N's thread. The plugin is stopped and the quality
    // reset here and not in the script call.
    CompletePendingSwitchOffs(*N);
    EXPECT_FALSE(D->PluginRunning);
    EXPECT_EQ(T->RequestRecord->Quality, kQualityNeverRead);
    EXPECT_EQ(Run("server.SetDeviceToOnOff(true, 'N.D') server.SetNodeToOnOff(false, 'N')"), "");
    EXPECT_TRUE(D->Enabled);
    EXPECT_FALSE(N->Enabled);
    // Without a name the call applies to the bound node, which is M. N was switched off by name
    // just before.
    EXPECT_EQ(Run("server.SetNodeToOnOff(true)"), "");
    EXPECT_TRUE(M->Enabled);
    Bind(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Run("server.SetNodeToOnOff(true)"), "error: SetNodeToOnOff : функция доджна быть вызвана на уровне узла");
    EXPECT_EQ(Run("server.SetDeviceToOnOff(true)"),
              "error: SetDeviceToOnOff : функция доджна быть вызвана в контексте устройства");
}

TEST_F(DeviceFunctionsTest, ExtendedProperties) {
    // Every property gets the same Integer, Double and Text, so the value read back shows which
    // field its type selects. The type 0 property reads false although Integer is 5, so it does
    // not take its value from there. Type 9 is one the reader does not handle, and it is reported
    // in the same words as a missing name.
    const struct {
        const char* name;
        int type;
    } properties[] = {{"b", 0}, {"i", 1}, {"d", 2}, {"s", 3}, {"bad", 9}};
    for (const auto& p : properties) {
        auto property = std::make_unique<TDEVICEPROPERTY>();
        property->Name = win::Utf8ToUtf16(p.name);
        property->Type = p.type;
        property->Integer = 5;
        property->Double = 2.5;
        property->Text = "abc";
        D->ExtProperties.push_back(std::move(property));
    }
    Bind(N, D, S, nullptr);
    EXPECT_EQ(Run("local r = server.ReadDeviceExtProperty return r('b'), r('i'), r('d'), r('s')"),
              "false|5|2.5|abc");
    EXPECT_EQ(Run("return server.ReadDeviceExtProperty('bad')"),
              "error: ReadDeviceExtProperty : свойство в устройстве не найдено bad");
    EXPECT_EQ(Run("return server.ReadDeviceExtProperty(1)"),
              "error: ReadDeviceExtProperty : первый аргумент - не имя свойства");
    // S has no properties of its own. The lookup does not go on to its device, although D has a
    // property named b.
    EXPECT_EQ(Run("return server.ReadSubDeviceExtProperty('b')"),
              "error: ReadSubDeviceExtProperty : свойство в подустройстве не найдено b");
    Bind(N, nullptr, nullptr, nullptr);
    EXPECT_EQ(Run("return server.ReadDeviceExtProperty('b')"), "error: ReadDeviceExtProperty : устройство не найдено");
}

// Targets for the calls below. pair needs a number first and a string second, so a nil or a table
// can be passed to provoke refusals, and many returns exactly the 20 values that a call may ask
// for.
constexpr const char* kNodeFunctions =
    "function pair(a, b) return a + 1, b .. 'x' end "
    "function many() return 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20 end "
    "function fails() error('inner') end "
    "function gives_table() return {} end ";

TEST_F(DeviceFunctionsTest, CallsIntoTheNodeScript) {
    GiveNodeScript(*N, kNodeFunctions);
    Bind(N, D, nullptr, nullptr);
    // The arguments are the function name, the number of results wanted and then the function's
    // own arguments. pair(1, 'a') therefore gives 1 + 1 = 2 and 'a' .. 'x' = 'ax'.
    EXPECT_EQ(Run("return server.RunFunctionFromNode('pair', 2, 1, 'a')"), "2|ax");
    // Counting with select tells no results from one empty result. pair returns two values, and
    // both are dropped because none were asked for.
    EXPECT_EQ(Run("return select('#', server.RunFunctionFromNode('pair', 0, 1, 'a'))"), "0");
    EXPECT_EQ(Run("return select('#', server.RunFunctionFromNode('many', 20))"), "20");
    const std::string place = " в узле ";
    // The refusals cover the request itself, the values going in, the values coming out and the
    // search for the target. Asking pair for 3 results fails because it has 2 to give. The text
    // 'inner' raised by fails does not reach the caller, who learns just the function and the
    // place.
    const struct {
        const char* code;
        std::string message;
    } refusals[] = {
        {"server.RunFunctionFromNode('many', 21)",
         "RunFunctionFromNode : число возвращаемых аргументов должно быть не больше 20"},
        {"server.RunFunctionFromNode(1, 1)", "RunFunctionFromNode : имя функции не определено"},
        {"server.RunFunctionFromNode('pair', 'x')", "RunFunctionFromNode : неверный аргумент (возвращаемые значения)"},
        {"server.RunFunctionFromNode('pair', 3, 1, 'a')",
         "RunFunctionFromNode : некорректные возвращаемые значения функции pair" + place},
        {"server.RunFunctionFromNode('pair', 1, nil, 'a')",
         "RunFunctionFromNode : некорректные входные аргументы функции pair" + place},
        {"server.RunFunctionFromNode('pair', 1, 'a', {})",
         "RunFunctionFromNode : таблицы не передаются (используйте TableToString - StringToTable) pair" + place},
        {"server.RunFunctionFromNode('gives_table', 1)",
         "RunFunctionFromNode : таблицы не возвращаются (используйте TableToString - StringToTable) gives_table" +
             place},
        {"server.RunFunctionFromNode('fails', 0)", "RunFunctionFromNode : ошибка вызова функции fails" + place},
        {"server.RunFunctionFromNode('nothing', 0)", "RunFunctionFromNode : функция не найдена nothing" + place},
        {"server.RunFunctionFromNodeByName('M', 'pair', 0)",
         "RunFunctionFromNodeByName : скрипт с функцией должен быть разрешен pair" + place},
        {"server.RunFunctionFromNodeByName('X', 'pair', 0)", "RunFunctionFromNodeByName : узел не найден X"},
        {"server.RunFunctionFromDeviceByName('N.D.S', 'pair', 0)",
         "RunFunctionFromDeviceByName : устройство не найдено N.D.S"},
        {"server.RunFunctionFromSubDevice('pair', 0)", "RunFunctionFromSubDevice : подустройство не определено"},
    };
    lua_State* node = NodeLuaState(*N);
    // The call works on the stack of N's own state. A refusal that left a value there would add
    // one more with every failing call, so the height is compared after each of them.
    const int height = lua_gettop(node);
    for (const auto& r : refusals) {
        EXPECT_EQ(Run(r.code), "error: " + r.message) << r.code;
        EXPECT_EQ(lua_gettop(node), height) << r.code;
    }
}

TEST_F(DeviceFunctionsTest, CallIntoTheOwnStateKeepsTheOrderOfResults) {
    lua_State* device = GiveDeviceScript(*D, "function three() return 1, 2, 3 end");
    ASSERT_NE(device, nullptr);
    // The chunk runs in the state that also holds the target function, so arguments and results
    // share one stack and could be mixed up or reversed. The values 1, 2, 3 make the order
    // visible.
    EXPECT_EQ(RunIn(device, "return server.RunFunctionFromDevice('three', 3)"), "1|2|3");
    // Asking for two of the three results keeps the first two.
    EXPECT_EQ(RunIn(device, "return server.RunFunctionFromDeviceByName('N.D', 'three', 2)"), "1|2");
    Bind(M, E, nullptr, nullptr);
    EXPECT_EQ(Run("return server.RunFunctionFromDeviceByName('N.D', 'three', 1)"), "1");
    EXPECT_EQ(Run("return server.RunFunctionFromDeviceByName('N.D', 'x', 1)"),
              "error: RunFunctionFromDeviceByName : функция не найдена x " + kPlaceDevice);
    // The first path ends at a device, so no subdevice is found. The second names an existing
    // subdevice, which is refused because its script is not enabled.
    EXPECT_EQ(Run("return server.RunFunctionFromSubDeviceByName('N.D', 'three', 1)"),
              "error: RunFunctionFromSubDeviceByName : подустройство не найдено N.D");
    EXPECT_EQ(Run("return server.RunFunctionFromSubDeviceByName('N.D.S', 'three', 1)"),
              "error: RunFunctionFromSubDeviceByName : скрипт с функцией должен быть разрешен three " +
                  kPlaceSubDevice);
}

// A C function `arrive` that blocks until both hooks have arrived.
void InstallArrival(lua_State* state, std::latch& latch) {
    // The latch travels as an upvalue because a C function for Lua cannot be a lambda with
    // captures. Lua gets a bare pointer and does not own it, so the latch must outlive every call
    // of arrive.
    lua_pushlightuserdata(state, &latch);
    lua_pushcclosure(
        state,
        [](lua_State* L) {
            static_cast<std::latch*>(lua_touserdata(L, lua_upvalueindex(1)))->arrive_and_wait();
            return 0;
        },
        1);
    lua_setglobal(state, "arrive");
}

// arrive comes first so that both hooks are running, each in its own state, before either calls
// the other. pcall turns a refusal into a value, which lets the hook end normally and leave its
// outcome in the global result, for example "true:from M". OTHER is set by the text added to this
// one.
constexpr const char* kCallingHook =
    "function OnBeforeReading() arrive() "
    "local ok, value = pcall(server.RunFunctionFromNodeByName, OTHER, 'answer', 1) "
    "result = tostring(ok) .. ':' .. tostring(value) end ";

// Each thread is inside its own node's script and asks for the other's, so if both simply waited,
// neither would end. One call has to be refused; that hook then finishes and the other call can go
// through.
TEST_F(DeviceFunctionsTest, CrossCallsOfTwoNodeThreadsRefuseOneAndCompleteTheOther) {
    GiveNodeScript(*N, std::string(kCallingHook) + "OTHER = 'M' function answer() return 'from N' end");
    GiveNodeScript(*M, std::string(kCallingHook) + "OTHER = 'N' function answer() return 'from M' end");
    std::latch both(2);
    InstallArrival(NodeLuaState(*N), both);
    InstallArrival(NodeLuaState(*M), both);
    std::string errorN, errorM;
    std::thread threadN([&] { errorN = N->RunScriptEvent(ScriptEvent::OnBeforeReading); });
    std::thread threadM([&] { errorM = M->RunScriptEvent(ScriptEvent::OnBeforeReading); });
    threadN.join();
    threadM.join();
    EXPECT_EQ(errorN, "");
    EXPECT_EQ(errorM, "");
    const std::string resultN = Global(NodeLuaState(*N), "result");
    const std::string resultM = Global(NodeLuaState(*M), "result");
    const std::string refusedN = "false:RunFunctionFromNodeByName : ошибка вызова функции answer в узле ";
    const std::string refusedM = refusedN;
    // Which thread is refused depends on timing, so both outcomes are accepted, but not two
    // refusals or two successes.
    EXPECT_TRUE((resultN == "true:from M" && resultM == refusedM) || (resultN == refusedN && resultM == "true:from N"))
        << resultN << " / " << resultM;
}

TEST_F(DeviceFunctionsTest, CallWaitsForAHookThatSleepsSevenSeconds) {
    lua_State* device =
        GiveDeviceScript(*D, "function OnBeforeReading() server.Sleep(7000) end function value() return 42, 'ok' end");
    ASSERT_NE(device, nullptr);
    // Event 1 runs OnBeforeReading, which keeps the device's script busy for seven seconds. The
    // pause after it gives the hook time to start before the call is made.
    std::thread hook([&] { EXPECT_EQ(events_.RunScriptEvent(*D, 1), ""); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Bind(M, E, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run("return server.RunFunctionFromDeviceByName('N.D', 'value', 2)"), "42|ok");
    // About 7000 - 200 = 6800 ms of the sleep remain when the call starts. The bound of 6000
    // leaves room for timing and still shows that the call waited for the hook.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6000));
    hook.join();
}

TEST_F(DeviceFunctionsTest, AWaitingCallEndsOnTermination) {
    lua_State* device = GiveDeviceScript(*D, "function OnBeforeReading() server.Sleep(60000) end function value() return 1 end");
    ASSERT_NE(device, nullptr);
    // The hook would hold the script for a minute, so the call from M can end early just by being
    // given up.
    std::thread hook([&] { events_.RunScriptEvent(*D, 1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Only the caller's node thread stops; the hook goes on sleeping.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ThreadOf(*M).Terminate();
    });
    Bind(M, E, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // A wait that is broken off by termination is reported with the same text as a function that
    // fails while running.
    EXPECT_EQ(Run("return server.RunFunctionFromDeviceByName('N.D', 'value', 1)"),
              "error: RunFunctionFromDeviceByName : ошибка вызова функции value " + kPlaceDevice);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    stopper.join();
    // Ends the hook's sleep on N. Without it the join below would wait for the rest of the minute.
    ThreadOf(*N).Terminate();
    hook.join();
}

}  // namespace
