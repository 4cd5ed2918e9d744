// End to end: run mode starts a PROGRAM node whose script device changes a
// tag on every pass, then the IEC 104 slave as a run-mode service; a master
// receives the changes spontaneously, and its set-point reaches the tag's
// OnWrite script, whose result the master receives in turn; the stop of run
// mode stops the slave.
#include <gtest/gtest.h>

#include "IEC104Fixture.h"
#include "config/ScriptTextCodec.h"
#include "support/ScriptRunMode.h"

namespace qrv::serving::testing {
namespace {

using iec104::test::asduBytes;

constexpr const char* kDeviceScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading()\r\n"
    "  n = n + 1; server.WriteTag('P.S.Counter', n)\r\n"
    "  if n == 1 then server.WriteTag('P.S.Target', 0) end\r\n"
    "end\r\n"
    "function OnClose() end\r\n";

// The written value, as the write script sees it, goes to another point.
constexpr const char* kWriteScript =
    "function OnInit() end\r\n"
    "function OnWrite() server.WriteTag('P.S.Seen', server.ReadCurrentTag() * 2) end\r\n";

class IEC104RunTest : public IEC104Test {
protected:
    IEC104RunTest() {
        Runtime.RunModeServices.push_back(&IEC104);
        config::TreeNode* root = Add(nullptr, MainLines({"Category=Main", "NameInTree=Server"}));
        config::TreeNode* node = Add(root, {"Category=Bus", "NameInTree=P", "TypeNode=PROGRAM", "Enabled=true"});
        config::TreeNode* device =
            Add(node, {"Category=Device", "NameInTree=S", "Enabled=true", "TypeDevice=PLUGIN", "SubTypeDevice=SCRIPT",
                       "ReadingInterval=20", "TReadingInterval=ms", "EnableScript=true",
                       "SourceCodeScript=" + config::EncodeScriptText(kDeviceScript)});
        Point(device, "Counter", "int32", 1);
        Point(device, "Target", "double", 2,
              {"IEC104_Write=true", "EnableProgramBeforeTagWrite=true",
               "SourceCodeWrite=" + config::EncodeScriptText(kWriteScript)});
        Point(device, "Seen", "double", 3);
    }

    void SetUp() override { ASSERT_TRUE(scriptRun.InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, Data.Path())); }

    // Reads objects until one of `address` satisfies `done`, for up to 5 s.
    template <class Done>
    bool ReceiveUntil(TestMaster& master, int address, Done done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline)
            for (const TReceivedObject& object : ReadObjects(master, 1, 100ms))
                if (object.Address == address && done(object)) return true;
        return false;
    }

    TScriptRunMode scriptRun{Runtime};
    TRunMode& run = scriptRun.Run();
};

TEST_F(IEC104RunTest, ScriptValuesReachTheMasterAndItsCommandsTheWriteScript) {
    ASSERT_EQ(run.StartRunMode(Tree), "");
    EXPECT_FALSE(IEC104.StartIEC104Server());
    auto master = Master();
    std::vector<TReceivedObject> counts;
    EXPECT_TRUE(ReceiveUntil(*master, 1, [&](const TReceivedObject& o) {
        counts.push_back(o);
        return o.Value >= 3;
    }));
    for (size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i].Type, M_ME_NC_1);
        EXPECT_EQ(counts[i].Cause, CS101_COT_SPONTANEOUS);
        if (i > 0) {
            EXPECT_GT(counts[i].Value, counts[i - 1].Value);
        }
    }

    EXPECT_EQ(Causes(Answers(*master, asduBytes(C_SE_NC_1, CS101_COT_ACTIVATION, 1, 2, FloatElement(21.25f)), 2)),
              "50/7 50/10");
    EXPECT_TRUE(ReceiveUntil(*master, 3, [](const TReceivedObject& o) { return o.Value == 42.5f; }));

    EXPECT_EQ(run.StopRunMode(5000), 0);
    EXPECT_EQ(IEC104.GetIEC104ConnectionCount(), 0);
    EXPECT_TRUE(master->waitClosed(3s));
}

}  // namespace
}  // namespace qrv::serving::testing
