// The read and write paths with the scripting subsystem's own device and tag
// script runners in place of the recording ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PathsFixture.h"
#include "core/TagWriteQueueing.h"
#include "scripting/ObjectScriptEngine.h"
#include "scripting/ScriptContext.h"

namespace qrv::test {
namespace {

using ::testing::ElementsAre;

class ScriptedPathsTest : public ::testing::Test {
protected:
    // Runs after all members are built, so the devices get a pointer to a finished runners object.
    ScriptedPathsTest() { f.devices.ScriptEvents = &runners; }
    // Members are destroyed in reverse order, runners before f, so the pointer is cleared while
    // both still exist.
    ~ScriptedPathsTest() override { f.devices.ScriptEvents = nullptr; }

    TPathsFixture f;
    // Declared after f and before runners, because it is built from f.core and runners is built
    // from it.
    TScriptContext context{f.core};
    TLuaObjectScriptEvents runners{context};
    TDevice& device = f.AddDevice("D1");
};

TEST_F(ScriptedPathsTest, ReadRunsTheRealScriptsAndTheirHistoryStep) {
    device.EnableScript = true;
    device.ScriptText = "function OnAfterReading() end";
    TTeg& own = f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    own.IsHDA = true;
    own.EnableProgramAfterTagRead = true;
    own.SourceCodeRead = "function OnRead() end";
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    TTeg& subTag = f.AddTag(sub, "S1T1", OPCQX_TYPE_INT32);
    subTag.EnableProgramAfterTagRead = true;
    // The second OnRead of one read fails, so it shows that it ran.
    subTag.SourceCodeRead = "n = 0 function OnRead() n = n + 1 if n == 2 then error('second', 0) end end";
    f.Start();
    qrv_setTagAsInt(own.PluginRecord, 3, 192, nullptr);

    f.driver->HandlePluginDevice(device);
    f.driver->HandlePluginDevice(device);

    // The device script defines only OnAfterReading. The missing OnBeforeReading is expected in
    // the trace once, although the device is handled twice.
    EXPECT_THAT(f.TraceWith("device script"),
                ElementsAre("device script N1.D1: Function OnBeforeReading not found:D1"));
    EXPECT_THAT(f.TraceWith("tag script"),
                ElementsAre("tag script S1T1: N1.D1.S1.S1T1 >> second"));
    // One value was supplied and the device was handled twice, so a second record would mean the
    // same value was stored again.
    EXPECT_EQ(own.RequestRecord->History->Records.size(), 1u);
    EXPECT_EQ(own.RequestRecord->History->Records.front().Value.Int32, 3);
}

TEST_F(ScriptedPathsTest, WriteRunsTheRealWriteScriptBeforeTheDeviceIsWritten) {
    TTeg& tag = f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    tag.EnableProgramBeforeTagWrite = true;
    // Level 0 keeps Lua from putting the script's position in front of the message, so the trace
    // line can be compared whole.
    tag.SourceCodeWrite = "function OnWrite() error('seen', 0) end";
    f.Start();
    QueueOperatorWrite(tag, "4");

    f.driver->SetDataToController();

    // The common prefix puts script and write lines in one list, which is what proves their order.
    // The write still follows although the script ended in an error.
    EXPECT_THAT(f.TraceWith("tag "), ElementsAre("tag script T1: N1.D1.T1 >> seen",
                                                 "tag write T1: Запись в N1.D1.T1 значения 4"));
    EXPECT_THAT(f.PluginLines(), ElementsAre("write T1 4"));
}

}  // namespace
}  // namespace qrv::test
