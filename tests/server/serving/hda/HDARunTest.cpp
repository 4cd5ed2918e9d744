// End to end: run mode with a PROGRAM node whose script device writes a
// historized tag, the run set of the HDA side over that model, and a
// client's raw read of the last minute.
#include <gtest/gtest.h>

#include "HDAFixture.h"
#include "WtHDAsvrApp.h"
#include "config/ScriptTextCodec.h"
#include "support/ScriptRunMode.h"

namespace qrv::serving::testing {
namespace {

using namespace com;

// Kept gets five records: n * 1.5 with quality 64 for odd n, 192 for even.
constexpr const char* kDeviceScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading()\r\n"
    "  n = n + 1\r\n"
    "  if n <= 5 then server.WriteTagToHda('P.S.Kept', n * 1.5, n % 2 == 0 and 192 or 64) end\r\n"
    "end\r\n"
    "function OnClose() end\r\n";

class HDARunTest : public HDATest {
protected:
    HDARunTest() {
        Tree.Clear();
        config::TreeNode* root = Add(nullptr, {"Category=Main", "NameInTree=Server"});
        config::TreeNode* node = Add(root, {"Category=Bus", "NameInTree=P", "TypeNode=PROGRAM", "Enabled=true"});
        config::TreeNode* device =
            Add(node, {"Category=Device", "NameInTree=S", "Enabled=true", "TypeDevice=PLUGIN", "SubTypeDevice=SCRIPT",
                       "ReadingInterval=20", "TReadingInterval=ms", "EnableScript=true",
                       "SourceCodeScript=" + config::EncodeScriptText(kDeviceScript)});
        Tag(device, "Kept", "double", {"IsHDA=true", "HDACountRecords=100"});
    }
    ~HDARunTest() override { run.StopRunMode(5000); }

    void SetUp() override { ASSERT_TRUE(scriptRun.InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, Data.Path())); }

    size_t Records() {
        TTeg* tag = Core.Registries.FindTagByName("P.S.Kept");
        if (!tag) return 0;
        win::CriticalSectionLock lock(Core.HdaHistoryLock);
        return tag->RequestRecord->History->Records.size();
    }

    TScriptRunMode scriptRun{Runtime};
    TRunMode& run = scriptRun.Run();
};

}  // namespace

TEST_F(HDARunTest, AClientReadsTheValuesTheTagTook) {
    StartLibrary();
    ASSERT_EQ(run.StartRunMode(Tree), "");
    Hda.StartHDAServer();
    ASSERT_TRUE(hdatest::Eventually([&] { return Records() == 5; }));

    hdatest::THdaClient client(Identity.HDAServer().ClassId);
    const OPCHANDLE handle = client.Handle(u"P.S.Kept");
    ASSERT_EQ(client.LastErrors, std::vector<HRESULT>{S_OK});
    const uint64_t now = hdatest::Ticks(win::GetSystemTimeAsFileTime());
    auto read = client.ReadRaw(hdatest::TextTime(u"NOW-1M"), hdatest::AbsoluteTime(now + 10000000), 0, false, {handle});
    EXPECT_EQ(read.Result, S_OK);
    ASSERT_EQ(read.Items.size(), 1u);
    const auto& values = read.Items[0].Values;
    ASSERT_EQ(values.size(), 5u);
    for (size_t i = 0; i < values.size(); ++i) {
        const int n = int(i) + 1;
        EXPECT_EQ(values[i].Type, VT_R8);
        EXPECT_DOUBLE_EQ(values[i].Number, n * 1.5);
        EXPECT_EQ(values[i].Quality, n % 2 == 0 ? 192u : 64u);
        if (i > 0) {
            EXPECT_GT(values[i].Time, values[i - 1].Time) << "in order";
        }
    }
    client.Disconnect();

    EXPECT_EQ(run.StopRunMode(5000), 0);
    Hda.StopHDAServer();
    EXPECT_FALSE(hda::App().Tables().FindItem("P.S.Kept"));
    hdatest::THdaClient late(Identity.HDAServer().ClassId);
    late.Handles({u"P.S.Kept"});
    EXPECT_EQ(late.LastErrors, std::vector<HRESULT>{OPC_E_UNKNOWNITEMID});
}

}  // namespace qrv::serving::testing
