/*
 * Tests how a device or subdevice script is loaded, run event by event and stopped after an error.
 * RunScriptEvent creates the Lua state when it is first needed, calls the function of the event
 * and returns an error text, empty when all went well. The scripts append a letter to the global
 * calls, so its text shows which functions ran and in what order. The fixture's objects are shared
 * within a test, and EnableScript and ScriptText must be set before the script runs its first
 * event.
 */
#include "ObjectScriptFixture.h"
#include "scripting/DeviceScript.h"
#include "scripting/ScriptBinding.h"

namespace {

using DeviceScript = ObjectScriptTest;
namespace Event = qrv::DeviceScriptEvent;

TEST_F(DeviceScript, EventsRunTheirFunctionsAndKeepTheirFlags) {
    device_.EnableScript = true;
    device_.ScriptText = kRecordingScript;
    qrv::TDeviceScript script(context_, device_);
    for (int event : {Event::OnInit, Event::OnBeforeReading, Event::OnAfterReading, Event::OnClose})
        EXPECT_EQ(script.RunScriptEvent(event), "") << event;
    // One letter for each function, in the order of the events: init, before, after, close.
    EXPECT_EQ(Calls(script.Script.Lua()), "ibac");
    EXPECT_TRUE(script.IsInOnClose());
    // The flag follows the latest event, so going back from OnClose to OnAfterReading clears the
    // one and sets the other.
    script.RunScriptEvent(Event::OnAfterReading);
    EXPECT_TRUE(script.IsInOnAfterReading());
    EXPECT_FALSE(script.IsInOnClose());
    EXPECT_EQ(script.Script.Step, "OnAfterReading");
}

TEST_F(DeviceScript, MissingOnBeforeReadingFailsOnceThenNothingRuns) {
    device_.EnableScript = true;
    device_.ScriptText = "calls = '' function OnInit() calls = calls .. 'i' end "
                         "function OnClose() calls = calls .. 'c' end";
    qrv::TDeviceScript script(context_, device_);
    EXPECT_EQ(script.RunScriptEvent(Event::OnInit), "");
    // The missing function counts as a failure of the script, and the text ends with the device's
    // name. After that OnClose is not run either, although it exists: calls stays "i" and not
    // "ic".
    EXPECT_EQ(script.RunScriptEvent(Event::OnBeforeReading), "Function OnBeforeReading not found:D1");
    EXPECT_EQ(script.RunScriptEvent(Event::OnBeforeReading), "");
    EXPECT_EQ(script.RunScriptEvent(Event::OnClose), "");
    EXPECT_EQ(Calls(script.Script.Lua()), "i");
}

TEST_F(DeviceScript, CompileAndRunErrorsAreReturnedOnce) {
    device_.EnableScript = true;
    device_.ScriptText = "function OnInit(";
    qrv::TDeviceScript broken(context_, device_);
    // The text is compiled at the first event, so a syntax error comes back from there. The second
    // run returns nothing, as the error has already been given.
    const std::string error = broken.RunScriptEvent(Event::OnInit);
    EXPECT_NE(error.find("expected"), std::string::npos);
    EXPECT_EQ(broken.RunScriptEvent(Event::OnInit), "");

    // Level 0 keeps Lua from putting a position in front of the message, so the text can be
    // compared whole. A new script object is used because the first one has failed for good.
    device_.ScriptText = "function OnInit() error('port closed', 0) end";
    qrv::TDeviceScript failing(context_, device_);
    EXPECT_EQ(failing.RunScriptEvent(Event::OnInit), "port closed");
    EXPECT_TRUE(failing.Script.Failed);
}

TEST_F(DeviceScript, DisabledOrEmptyScriptRunsNothing) {
    qrv::TDeviceScript disabled(context_, device_);
    EXPECT_EQ(disabled.RunScriptEvent(Event::OnInit), "");
    EXPECT_FALSE(disabled.Script.HasState());
    device_.EnableScript = true;
    qrv::TDeviceScript empty(context_, device_);
    // An enabled script without text still gets a state and notes the event. The absent OnInit is
    // no error, unlike the absent OnBeforeReading above.
    EXPECT_EQ(empty.RunScriptEvent(Event::OnInit), "");
    EXPECT_TRUE(empty.Script.HasState());
    EXPECT_TRUE(empty.IsInOnInit());
}

TEST_F(DeviceScript, StatesAreBoundToTheirObjects) {
    device_.EnableScript = true;
    subdevice_.EnableScript = true;
    qrv::TDeviceScript deviceScript(context_, device_);
    qrv::TDeviceScript subdeviceScript(context_, subdevice_);
    ASSERT_TRUE(deviceScript.CreateScriptState());
    ASSERT_TRUE(subdeviceScript.CreateScriptState());
    lua_State* L = deviceScript.Script.Lua();
    EXPECT_EQ(qrv::GetScriptNode(L), &node_);
    EXPECT_EQ(qrv::GetScriptDevice(L), &device_);
    // A device's state has no subdevice, while a subdevice's state knows both itself and its
    // device. Neither is bound to a tag.
    EXPECT_EQ(qrv::GetScriptSubDevice(L), nullptr);
    // The lock found through the state is the script object's own, so code that has just a
    // lua_State locks the same object as code that has the script.
    EXPECT_EQ(qrv::GetScriptCritSection(L), &deviceScript.Script.Lock);
    lua_State* S = subdeviceScript.Script.Lua();
    EXPECT_EQ(qrv::GetScriptDevice(S), &device_);
    EXPECT_EQ(qrv::GetScriptSubDevice(S), &subdevice_);
    EXPECT_EQ(qrv::GetScriptTag(S), nullptr);
    deviceScript.FreeScriptState();
    EXPECT_FALSE(deviceScript.Script.HasState());
}

}  // namespace
