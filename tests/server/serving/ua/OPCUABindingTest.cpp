// The binding against a recording stand-in of the server library.
#include <gtest/gtest.h>

#include <sstream>

#include "OPCUAFixture.h"
#include "config/ScriptTextCodec.h"
#include "core/DebugServerLog.h"
#include "library/QXOPCUA.h"
#include "support/RecordingWindow.h"

namespace qrv::serving::testing {
namespace {

class OPCUABindingTest : public OPCUATest {
protected:
    void Build(std::vector<std::string> main = {}) {
        config::TreeNode* device = UADevice(main);
        Tag(device, "T1", "int32");
        Tag(device, "Fixed", "int32", {"Access=ReadOnly"});
        Tag(device, "Off", "int32");
        BuildRunMode();
        // Disabled only after the model is built, so the tag is still served and gets a handle,
        // but client writes to it are refused.
        TagOf("Off")->Enabled = false;
        ASSERT_TRUE(Runtime.OPCUAConfigured);
        Core.Shell.RunModeActive = true;
    }
    // Returns the calls made since the last time: the file is removed after reading. A bare
    // StubCalls() therefore drops what a test does not want to compare. When the library was not
    // called, the list is empty.
    std::vector<std::string> StubCalls() {
        std::istringstream in(ReadWholeFile(UAFolder() + "stub-calls.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::filesystem::remove(UAFolder() + "stub-calls.txt");
        return lines;
    }
    // The value is always "7" and the two time halves are 5 and 6, which the recorded calls show
    // as "time 6:5". A handle of -1 stands for a node that has none yet.
    int32_t Write(const std::string& node, int32_t quality, int32_t handle = -1) {
        return Binding.WriteTagToOPCUA(handle, node, "7", quality, 5, 6);
    }
};

TEST_F(OPCUABindingTest, StartHandsTheListsAndBindsEveryTag) {
    Install(QRV_STUB_QXOPCUA, TOPCUABinding::kLibraryName);
    Build();
    Binding.StartOpcUaServer();
    EXPECT_TRUE(Binding.Started());
    EXPECT_EQ(StubCalls(), std::vector<std::string>{
                               "serverstart 1 [ConfigOPCUA.xml] 0 callbacks 11 lists 10 30 auth 0 null null"});
    EXPECT_EQ(TagOf("T1")->UAHandle, 100);
    // The disabled tag is bound too. T1 holds 100 and Off, two tags later, 102.
    EXPECT_EQ(TagOf("Off")->UAHandle, 102);
    EXPECT_EQ(Messages.Take(), (std::vector<std::string>{"inf Server: serverstart", "inf Server: end serverstart",
                                                         "inf Server: OPC UA server listens on 0.0.0.0:4840"}));

    Binding.StartOpcUaServer();
    // The number after serverstart rises from 1 to 2 only if the library stayed in memory between
    // the two starts.
    EXPECT_EQ(StubCalls()[0].rfind("serverstart 2 ", 0), 0u) << "the loaded library is used again";
    Binding.StopOpcUaServer();
    EXPECT_EQ(StubCalls(), std::vector<std::string>{"serverstop"});
    // The stop also unloads the library. A write after it returns -1 without a call.
    EXPECT_FALSE(Binding.Loaded());
    EXPECT_EQ(Write("N.D.T1", 192), -1);
    EXPECT_TRUE(StubCalls().empty());
}

TEST_F(OPCUABindingTest, AuthenticationPassesTheSettingsEvenWhenEmpty) {
    Install(QRV_STUB_QXOPCUA, TOPCUABinding::kLibraryName);
    Build({"OPCUAAuthentication=true"});
    Binding.StartOpcUaServer();
    // With authentication on, an empty name and password arrive as empty strings, shown as [].
    // With it off, as in the test above, both are null.
    EXPECT_EQ(StubCalls(), std::vector<std::string>{
                               "serverstart 1 [ConfigOPCUA.xml] 0 callbacks 11 lists 10 30 auth 1 [] []"});
    Binding.StopOpcUaServer();
    // Drops the serverstop line, so that index 0 below is the second start.
    StubCalls();
    Tree.Clear();
    // The settings hold the password encoded; the library must get it decoded.
    Build({"OPCUAAuthentication=true", "OPCUAUserName=op", "OPCUAPassword=" + config::EncodeOptText("секрет")});
    Binding.StartOpcUaServer();
    EXPECT_EQ(StubCalls()[0], "serverstart 1 [ConfigOPCUA.xml] 0 callbacks 11 lists 10 30 auth 1 [op] [секрет]");
    // The password must not show up in any posted message.
    for (const std::string& line : Messages.Lines()) EXPECT_EQ(line.find("секрет"), std::string::npos) << line;
}

TEST_F(OPCUABindingTest, UpdatesNameTheNodeAndCarryItsStatus) {
    Install(QRV_STUB_QXOPCUA, TOPCUABinding::kLibraryName);
    Build();
    Binding.StartOpcUaServer();
    StubCalls();
    EXPECT_EQ(Write("Node1.Dev1.T1", 192, 100), 100);
    // A name that is already a node id, such as "i=2259", goes through unchanged, while a tag name
    // gets "ns=1;s=" in front.
    EXPECT_EQ(Write("i=2259", 0xFFFE), 0);
    EXPECT_EQ(Write("X", 20, 3), 3);
    Binding.BeginOPCUAUpdate();
    EXPECT_EQ(Write("Y", 193), 0);
    EXPECT_EQ(Write("Z", 0), 0);
    // The quality decides the status: 192 and 193 give 0x00000000, 0 gives 0x80000000, and both 20
    // and 0xFFFE give 0x808D0000.
    EXPECT_EQ(StubCalls(), (std::vector<std::string>{
                               "writeonetag [ns=1;s=Node1.Dev1.T1] [7] count 2 handle 100 status 0x00000000 time 6:5",
                               "writeonetag [i=2259] [7] count 2 handle -1 status 0x808D0000 time 6:5",
                               "writeonetag [ns=1;s=X] [7] count 2 handle 3 status 0x808D0000 time 6:5",
                               "writeonetag [ns=1;s=Y] [7] count 2 handle -1 status 0x00000000 time 6:5",
                               "writeonetag [ns=1;s=Z] [7] count 2 handle -1 status 0x80000000 time 6:5",
                           }));
}

TEST_F(OPCUABindingTest, APassHandsEveryServedTagToTheLibrary) {
    Install(QRV_STUB_QXOPCUA, TOPCUABinding::kLibraryName);
    Build();
    Binding.StartOpcUaServer();
    StubCalls();
    Record("T1").ValueInt32 = 42;
    Record("T1").Quality = 192;
    Distribute({"T1"});
    const auto calls = StubCalls();
    // Only T1 was distributed, so there is one call, with the record's 42 as text and the handle
    // from the start.
    ASSERT_EQ(calls.size(), 1u);
    // Compared by its beginning, since the record's time follows.
    EXPECT_EQ(calls[0].rfind("writeonetag [ns=1;s=N.D.T1] [42] count 2 handle 100 status 0x00000000", 0), 0u)
        << calls[0];
    EXPECT_EQ(TagOf("T1")->UAHandle, 100);
}

TEST_F(OPCUABindingTest, InactiveOPCDAShowsInTheServerState) {
    Install(QRV_STUB_QXOPCUA, TOPCUABinding::kLibraryName);
    Build({"OPCDANotActiveTags=true"});
    Binding.StartOpcUaServer();
    const auto calls = StubCalls();
    ASSERT_EQ(calls.size(), 2u);
    // With this setting the start also writes the server's state node, i=2259. In the OPC UA
    // standard's ServerState, 4 is Shutdown.
    EXPECT_EQ(calls[1].rfind("writeonetag [i=2259] [4] count 2 handle -1 status 0x00000000", 0), 0u) << calls[1];
}

TEST_F(OPCUABindingTest, AMissingEntryPointLeavesTheLibraryLoadedButNotStarted) {
    Install(QRV_STUB_QXOPCUA_NOSTOP, TOPCUABinding::kLibraryName);
    Build();
    Binding.StartOpcUaServer();
    EXPECT_TRUE(Binding.Loaded());
    EXPECT_FALSE(Binding.Started());
    EXPECT_EQ(Messages.Take(), std::vector<std::string>{
                                   "inf Server: Address function serverstop == NULL. Error OPC UA Server connection"});
    EXPECT_EQ(Write("N.D.T1", 192), -1);
    EXPECT_TRUE(StubCalls().empty());
    // The stop still unloads a library that was loaded but never started.
    Binding.StopOpcUaServer();
    EXPECT_FALSE(Binding.Loaded());
}

TEST_F(OPCUABindingTest, AFailedStartOrAMissingLibraryIsReported) {
    Build();
    Binding.StartOpcUaServer();
    const std::string path = ProgramFolder() + "/libQXOPCUA.so";
    EXPECT_EQ(Messages.Take(),
              std::vector<std::string>{"err Server: Load " + path + " error. OPC UA Server not connection"});
    TRecordingWindow boxes;
    Binding.SetMainWindow(&boxes);
    Binding.StartOpcUaServer();
    EXPECT_EQ(boxes.serverMessages, std::vector<std::string>{"Load " + path + " error. OPC UA Server not connection"});
    // A start from another thread must not open a box, so the count of boxes stays at 1.
    std::thread([&] { Binding.StartOpcUaServer(); }).join();
    EXPECT_EQ(boxes.serverMessages.size(), 1u) << "only the window's thread shows a box";
    // The two failed starts since the last Take leave one box and one posted line between them.
    EXPECT_EQ(Messages.Take().size(), 1u);

    Install(QRV_STUB_QXOPCUA, TOPCUABinding::kLibraryName);
    WriteWholeFile(UAFolder() + "stub-fail-start", "");
    Binding.StartOpcUaServer();
    EXPECT_FALSE(Binding.Started());
    // The first letter of "сatch" is the Cyrillic one, as in the text the binding posts; typed in
    // Latin the comparison fails.
    EXPECT_EQ(Messages.Take(), (std::vector<std::string>{"inf Server: serverstart", "inf Server: сatch serverstart"}));
}

TEST_F(OPCUABindingTest, AStopOfAServerNeverConfiguredDoesNothing) {
    Install(QRV_STUB_QXOPCUA, TOPCUABinding::kLibraryName);
    // Without Build no OPC UA server is configured. The start still loads the library, but neither
    // stop touches it.
    Binding.StartOpcUaServer();
    ASSERT_TRUE(Binding.Loaded());
    Binding.StopOpcUaServer();
    Binding.StopOpcUaLibrary();
    EXPECT_TRUE(Binding.Loaded()) << "port text 0";
}

TEST_F(OPCUABindingTest, TheDebugLogFollowsStartAndStop) {
    Core.Shell.DebugLogEnabled = true;
    Install(QRV_STUB_QXOPCUA, TOPCUABinding::kLibraryName);
    Build();
    Binding.StartOpcUaServer();
    EXPECT_EQ(Binding.OnOPCUAWrite("N.D.T1", "5"), 1);
    Binding.StopOpcUaLibrary();
    const std::string log = ReadWholeFile(Data.Logs() + "/DebugServer.log");
    size_t at = 0;
    for (const char* line : {"Start OPC UA server", "SetWriteTagsFromUA", "SetWriteTagsFromUA end", "Сервер стоп"}) {
        // Each search begins where the last one matched, so the lines have to appear in this
        // order. After a miss the position is npos, and the remaining lines fail as well.
        at = log.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << log;
    }
}

TEST_F(OPCUABindingTest, ClientWritesAreAcceptedOnlyWhenQueued) {
    Build();
    EXPECT_EQ(Binding.OnOPCUAWrite("N.D.T1", "42"), QXUA_WRITE_TAKEN);
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.T1=42"});
    EXPECT_EQ(Binding.OnOPCUAWrite("N.D.Fixed", "1"), QXUA_WRITE_NOT_WRITABLE);
    // 1e10 is a readable number but lies beyond the int32 maximum of 2147483647, so it is told
    // apart from a tag that cannot be written.
    EXPECT_EQ(Binding.OnOPCUAWrite("N.D.T1", "1e10"), QXUA_WRITE_OUT_OF_RANGE);
    EXPECT_EQ(Binding.OnOPCUAWrite("N.D.Off", "1"), 0);
    // The callback expects the bare tag name; with the namespace prefix the tag is not found.
    EXPECT_EQ(Binding.OnOPCUAWrite("ns=1;s=N.D.T1", "1"), 0);
    // A disabled node refuses writes to all its tags, though T1 itself is enabled.
    Runtime.Model->Nodes[0]->Enabled = false;
    EXPECT_EQ(Binding.OnOPCUAWrite("N.D.T1", "43"), 0);
    Runtime.Model->Nodes[0]->Enabled = true;
    Core.Shell.RunModeActive = false;
    EXPECT_EQ(Binding.OnOPCUAWrite("N.D.T1", "44"), 0);
    // The queue still holds only the first write, so none of the refused values got in.
    EXPECT_EQ(Queued(), std::vector<std::string>{"N.D.T1=42"});
}

TEST_F(OPCUABindingTest, AHistoryReadOfNoHistoryGivesNoList) {
    Build();
    char continuation[64] = "7l,5l";
    // A pointer that is not null, so that the check below shows the callback really set it and did
    // not leave it alone.
    USStringList* result = reinterpret_cast<USStringList*>(1);
    EXPECT_EQ(Binding.OnOPCUAHistoryRead("N.D.Nothing", nullptr, nullptr, 0, 0, continuation, &result), 0);
    EXPECT_EQ(result, nullptr);
    EXPECT_STREQ(continuation, "");
    result = reinterpret_cast<USStringList*>(1);
    // T1 exists but keeps no history; it ends like the unknown tag before it.
    EXPECT_EQ(Binding.OnOPCUAHistoryRead("N.D.T1", nullptr, nullptr, 0, 0, continuation, &result), 0);
    EXPECT_EQ(result, nullptr);
    Core.Shell.RunModeActive = false;
    // With run mode off the answer is the same, and the continuation may be null.
    EXPECT_EQ(Binding.OnOPCUAHistoryRead("N.D.T1", nullptr, nullptr, 0, 0, nullptr, &result), 0);
    EXPECT_EQ(result, nullptr);
}

}  // namespace
}  // namespace qrv::serving::testing
