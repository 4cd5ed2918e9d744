// A script's run-time error names the element whose script it is and the
// event that ran, for every kind of script: node, device, subdevice and a
// tag's read and write scripts.
#include <functional>

#include "ObjectScriptFixture.h"
#include "scripting/DeviceScript.h"
#include "scripting/NodeScriptEngine.h"
#include "scripting/TagScripts.h"

namespace {

using ScriptMessages = ObjectScriptTest;
namespace DeviceEvent = qrv::DeviceScriptEvent;
namespace TagEvent = qrv::TagScriptEvent;

// Fails on line 4 inside a helper that every event calls.
constexpr const char* kFailing =
    "local function Fail()\n"
    "  local bad = nil\n"
    "\n"
    "  bad.x = 1\n"
    "end\n"
    "function OnInit() Fail() end function OnBeforeReading() Fail() end function OnAfterReading() Fail() end\n"
    "function OnRead() Fail() end function OnWrite() Fail() end function OnClose() Fail() end\n";
constexpr const char* kError = ":4: attempt to index local 'bad' (a nil value)";

TEST_F(ScriptMessages, ARunTimeErrorNamesTheElementAndTheEvent) {
    qrv::TLuaScriptEngine engine(context_);
    core_.ScriptEngine = &engine;
    node_.EnableScript = true;
    node_.SourceCodeScript = kFailing;
    device_.FullName = u"N1.D1";
    subdevice_.FullName = u"N1.D1.S1";
    tag_.FullName = u"N1.D1.S1.T1";
    for (qrv::TBaseDevice* owner : {static_cast<qrv::TBaseDevice*>(&device_), static_cast<qrv::TBaseDevice*>(&subdevice_)}) {
        owner->EnableScript = true;
        owner->ScriptText = kFailing;
    }
    tag_.EnableProgramAfterTagRead = tag_.EnableProgramBeforeTagWrite = true;
    tag_.SourceCodeRead = tag_.SourceCodeWrite = kFailing;
    // Each case with scripts of its own, so that none failed before it.
    const auto device = [&](qrv::TBaseDevice& owner, int event) {
        return qrv::TDeviceScript(context_, owner).RunScriptEvent(event);
    };
    const auto read = [&](int event) { return qrv::TTagScripts(context_, tag_).RunReadScript(event); };
    const auto write = [&](int event) { return qrv::TTagScripts(context_, tag_).RunWriteScript(event); };
    const struct {
        std::function<std::string()> run;
        std::string named;
    } cases[] = {
        {[&] {
             node_.InitLuaState();
             return node_.RunScriptEvent(qrv::ScriptEvent::OnBeforeReading);
         },
         "N1 OnBeforeReading"},
        {[&] { return device(device_, DeviceEvent::OnAfterReading); }, "N1.D1 OnAfterReading"},
        {[&] { return device(subdevice_, DeviceEvent::OnInit); }, "N1.D1.S1 OnInit"},
        {[&] { return read(TagEvent::OnReadOrWrite); }, "N1.D1.S1.T1 OnRead"},
        {[&] { return read(TagEvent::OnClose); }, "N1.D1.S1.T1 OnClose(Read)"},
        {[&] { return write(TagEvent::OnInit); }, "N1.D1.S1.T1 OnInit(Write)"},
        {[&] { return write(TagEvent::OnReadOrWrite); }, "N1.D1.S1.T1 OnWrite"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.run(), c.named + kError);
    core_.ScriptEngine = nullptr;
    node_.CloseLuaState();
}

// The engine shows at most 59 characters of a name; the event still follows
// what it shows.
TEST_F(ScriptMessages, ALongNameIsCutAndStillFollowedByTheEvent) {
    const std::u16string name(70, u'x');
    device_.FullName = name;
    device_.EnableScript = true;
    device_.ScriptText = kFailing;
    qrv::TDeviceScript script(context_, device_);
    EXPECT_EQ(script.RunScriptEvent(DeviceEvent::OnInit), std::string(59, 'x') + " OnInit" + kError);
}

}  // namespace
