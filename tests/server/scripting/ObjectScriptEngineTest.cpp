/*
 * Tests the path from the device and tag entry functions through the ScriptEvents hook of the
 * device context to the Lua engine. The fixture installs the engine there, and the tests show that
 * a device, its subdevice and a tag's read and write scripts do not share state.
 */
#include "ObjectScriptFixture.h"
#include "core/ObjectScriptEvents.h"
#include "scripting/ObjectScriptEngine.h"

namespace {

class ObjectScriptEngine : public ObjectScriptTest {
protected:
    ObjectScriptEngine() : events_(context_) { devices_.ScriptEvents = &events_; }
    // The engine is destroyed before the base fixture's devices and context, so the hook is
    // cleared first and cannot be left pointing to it.
    ~ObjectScriptEngine() override { devices_.ScriptEvents = nullptr; }

    qrv::TLuaObjectScriptEvents events_;
};

TEST_F(ObjectScriptEngine, TheNodeThreadsEntriesReachEachObjectsOwnScript) {
    device_.EnableScript = true;
    device_.ScriptText = "function OnInit() end";
    subdevice_.EnableScript = true;
    subdevice_.ScriptText = "function OnInit() error('sub', 0) end";
    EXPECT_EQ(qrv::RunDeviceScriptEvent(device_, 0), "");
    EXPECT_EQ(qrv::RunDeviceScriptEvent(device_, 1), "Function OnBeforeReading not found:D1");
    EXPECT_EQ(qrv::RunDeviceScriptEvent(subdevice_, 0), "sub");
    // Each keeps its own failed state.
    EXPECT_EQ(qrv::RunDeviceScriptEvent(device_, 1), "");
    EXPECT_EQ(qrv::RunDeviceScriptEvent(subdevice_, 0), "");
}

TEST_F(ObjectScriptEngine, TagReadAndWriteScriptsShareNothing) {
    tag_.EnableProgramAfterTagRead = true;
    tag_.SourceCodeRead = "x = 1 function OnRead() assert(x == 1) end";
    tag_.EnableProgramBeforeTagWrite = true;
    tag_.SourceCodeWrite = "function OnWrite() assert(x == nil) end";
    EXPECT_EQ(qrv::RunTagReadScript(tag_, qrv::kTagScriptValueEvent), "");
    // The read script has already set x to 1; a shared global table would make this assert fail.
    EXPECT_EQ(qrv::RunTagWriteScript(tag_, qrv::kTagScriptValueEvent), "");
    EXPECT_EQ(qrv::RunTagReadScript(tag_, 0), "Function OnInit not found:T1");
}

}  // namespace
