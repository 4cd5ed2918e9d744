// End to end: run mode with a PROGRAM node whose script device sets its
// tags on every pass, served by the real OPC UA server library to a
// node-opcua client, with the real probe behind the watchdog.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <ctime>

#include "OPCUAFixture.h"
#include "config/ScriptTextCodec.h"
#include "core/CommNode.h"
#include "drivers/PluginCatalogue.h"
#include "drivers/PluginHost.h"
#include "drivers/ScriptPackageInstall.h"
#include "core/ComPortTable.h"
#include "platform/opcua/library/ServerFiles.h"
#include "platform/opcua/peer/PeerProcess.h"
#include "runtime/NodeDrivers.h"
#include "runtime/RunMode.h"
#include "scripting/ObjectScriptEngine.h"
#include "scripting/ScriptContext.h"

namespace qrv::serving::testing {
namespace {

// Upper limit for one run of the client process. It is generous because a normal run ends by
// itself.
constexpr int kPeerTimeoutMs = 60000;

// Counter rises on every pass; Kept gets three history records, 1 to 3.
constexpr const char* kDeviceScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading()\r\n"
    "  n = n + 1\r\n"
    "  server.WriteTag('P.S.Counter', n)\r\n"
    "  if n <= 3 then server.WriteTagToHda('P.S.Kept', n) end\r\n"
    "end\r\n"
    "function OnClose() end\r\n";

// A written value lands in Seen.
constexpr const char* kWriteScript =
    "function OnInit() end\r\n"
    "function OnWrite() local v = server.ReadCurrentTag(); server.WriteTag('P.S.Seen', v) end\r\n";

// UTC in the form the history request takes: 0 gives "1970-01-01T00:00:00Z", 20 characters and so
// well within the buffer.
std::string IsoTime(std::time_t t) {
    char text[32];
    std::tm utc{};
    gmtime_r(&t, &utc);
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Fixture that wires the real plugin host, script engine and node drivers into run mode. The
// server takes a free port, and each client is a process of its own that gets its task as JSON and
// answers in lines.
class OPCUAEndToEndTest : public OPCUATest {
protected:
    OPCUAEndToEndTest() {
        Port = FreePort();
        Core.Settings.SystemScanningKwant = 10;
        Core.PluginHost = &host;
        Runtime.DeviceServices.ScriptEvents = &scripts;
        Install(QRV_QXOPCUA_PATH, TOPCUABinding::kLibraryName);
        Install(QRV_UAPROBE_PATH, "uaprobe");
    }
    // Stops the run before the members are destroyed, since its threads use the host, the scripts
    // and the drivers. It also covers a test that ended early, and it is called again after a test
    // that stopped the run itself.
    ~OPCUAEndToEndTest() override { run.StopRunMode(5000); }

    void SetUp() override {
        // The client needs Node. Without it the test fails here with the reason, not later with a
        // timeout.
        const std::string missing = PeerProcess::MissingNode();
        ASSERT_TRUE(missing.empty()) << missing;
        ASSERT_TRUE(drivers::InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, Data.Path()));
        catalogue.LoadPluginCatalogue(Data.Path());
        // An empty path would mean that the catalogue did not find the script plugin, and the
        // device below could not run.
        ASSERT_NE(host.GetPluginDllPath("SCRIPT"), "");
    }

    // Run mode with OPC UA configured starts the server as a run-mode service.
    void StartRun(std::vector<std::string> main = {}) {
        config::TreeNode* root = Add(nullptr, [&] {
            // The caller's lines come after the fixed ones, and the joined list becomes the root's
            // settings.
            std::vector<std::string> lines{"Category=Main", "NameInTree=Server", "OPCUAEnable=true",
                                           "OPCUAPort=" + std::to_string(Port)};
            lines.insert(lines.end(), main.begin(), main.end());
            return lines;
        }());
        config::TreeNode* node =
            Add(root, {"Category=Bus", "NameInTree=P", "TypeNode=PROGRAM", "Enabled=true"});
        // Tag names are built from the tree, so tag Counter of device S at node P is
        // "P.S.Counter".
        config::TreeNode* device =
            Add(node, {"Category=Device", "NameInTree=S", "Enabled=true", "TypeDevice=PLUGIN",
                       "SubTypeDevice=SCRIPT", "ReadingInterval=20", "TReadingInterval=ms", "EnableScript=true",
                       "SourceCodeScript=" + config::EncodeScriptText(kDeviceScript)});
        for (const char* name : {"Counter", "Bad", "Seen", "Off"}) Tag(device, name, "int32", {"Access=ReadWrite"});
        Tag(device, "Kept", "int32", {"IsHDA=true", "HDACountRecords=100"});
        // A client's write to this tag runs kWriteScript, which copies the value to Seen. The
        // tests look there to see whether a write got through.
        Tag(device, "Set", "int32",
            {"Access=ReadWrite", "EnableProgramBeforeTagWrite=true",
             "SourceCodeWrite=" + config::EncodeScriptText(kWriteScript)});
        // StartRunMode returns the error text, so empty means success.
        ASSERT_EQ(run.StartRunMode(Tree), "");
        ASSERT_TRUE(Runtime.OPCUAConfigured);
        // Disabled only once the run has started: the node is in the server's address space, but
        // writes to it are refused.
        Core.Registries.FindTagByName("P.S.Off")->Enabled = false;
        ASSERT_TRUE(Binding.Started()) << ReadWholeFile(UAFolder() + "qxopcua.log");
        EXPECT_TRUE(Messages.Has("inf Server: StartOpcUaServer"));
    }

    // Gives -1 when the tag or its record does not exist, which a wait takes for "not yet". The
    // record is read under its lock because the run's threads write it.
    int32_t Value(const std::string& name) {
        TTeg* tag = Core.Registries.FindTagByName(name);
        if (!tag || !tag->RequestRecord) return -1;
        win::CriticalSectionLock lock(tag->RequestRecord->Lock);
        return tag->RequestRecord->ValueInt32;
    }

    // Runs the client to its end; its lines are in `peer`.
    int Client(const std::string& desc, PeerProcess& peer) {
        EXPECT_TRUE(peer.Start("ua-client.js", {"opc.tcp://127.0.0.1:" + std::to_string(Port), desc}));
        const int rc = peer.Finish(kPeerTimeoutMs);
        if (rc != 0)
            for (const auto& line : peer.Lines()) std::cout << "  peer: " << line << '\n';
        // A client that fails has its lines printed first, since the exit code alone does not tell
        // which step went wrong.
        return rc;
    }

    // The order of these members matters: each takes a reference to one declared before it, and
    // they are destroyed in reverse, so the run goes first.
    drivers::TPluginCatalogue catalogue{drivers::TPluginHostServices{}};
    drivers::TPluginHost host{catalogue};
    TScriptContext scriptContext{Core};
    TLuaObjectScriptEvents scripts{scriptContext};
    TNodeDriverFactory factory{Runtime.Router, ProcessComPorts()};
    TRunMode run{Runtime, factory};
};

TEST_F(OPCUAEndToEndTest, ClientsBrowseReadSubscribeWriteAndReadHistory) {
    // Taken before the start, so the history window, from a minute earlier to an hour later,
    // covers the records.
    const std::time_t started = std::time(nullptr);
    StartRun();
    // Waits for 4, not 3: the script writes Counter before Kept, so at 3 the third history record
    // may still be on its way. At 4 the pass that wrote it is over.
    ASSERT_TRUE(WaitUntil([&] { return Value("P.S.Counter") >= 4; }));
    // A read of the device that gives quality 20.
    _ZaprosFT& bad = *Core.Registries.FindTagByName("P.S.Bad")->RequestRecord;
    {
        // The run's threads may use this record too. The lock ends with the block, before the
        // record is distributed.
        win::CriticalSectionLock lock(bad.Lock);
        bad.ValueInt32 = 1;
        bad.Quality = 20;
    }
    Serving.DistributeTagValues(nullptr, {&bad}, false);
    PeerProcess peer;
    // One task for the client with all its steps. The write to Off is meant to be refused, and
    // "perCall":1 makes the history come in several calls with a continuation between them.
    const std::string desc = R"({"browsePath":["Objects","Data","P","S","Counter"],)"
                             R"("reads":["ns=1;s=P.S.Counter","ns=1;s=P.S.Bad"],)"
                             R"("writes":[{"nodeId":"ns=1;s=P.S.Set","dataType":"Int32","value":42},)"
                             R"({"nodeId":"ns=1;s=P.S.Off","dataType":"Int32","value":5}],)"
                             R"("subscribe":{"nodeId":"ns=1;s=P.S.Counter","count":3},)"
                             R"("history":{"nodeId":"ns=1;s=P.S.Kept","start":")" +
                             IsoTime(started - 60) + R"(","end":")" + IsoTime(started + 3600) +
                             R"(","perCall":1}})";
    ASSERT_EQ(Client(desc, peer), 0);
    const std::string browse = peer.LineWith({"\"step\":\"browse\""});
    // The folders Data, P and S have numeric ids, while a tag's id is its full name.
    for (const char* node : {R"({"name":"Data","nodeId":"ns=1;i=1","nodeClass":"Object"})",
                             R"({"name":"P","nodeId":"ns=1;i=2","nodeClass":"Object"})",
                             R"({"name":"S","nodeId":"ns=1;i=3","nodeClass":"Object"})",
                             R"({"name":"Counter","nodeId":"ns=1;s=P.S.Counter","nodeClass":"Variable"})"})
        EXPECT_NE(browse.find(node), std::string::npos) << browse;
    EXPECT_NE(peer.LineWith({"\"nodeId\":\"ns=1;s=P.S.Counter\"", "\"dataType\":\"Int32\"", "\"status\":0,"}), "");
    EXPECT_NE(peer.LineWith({"\"nodeId\":\"ns=1;s=P.S.Bad\"", "\"status\":2156724224"}), "")  // 0x808D0000
        << peer.LineWith({"\"nodeId\":\"ns=1;s=P.S.Bad\""});
    // Both writes reach the server, and each gets its own status: Set is taken and Off is refused.
    EXPECT_NE(peer.LineWith({"\"step\":\"write\"", "P.S.Set", "\"status\":0}"}), "");
    EXPECT_NE(peer.LineWith({"\"step\":\"write\"", "P.S.Off", "\"status\":2158952448}"}), "");  // BadInvalidState
    const std::string changes = peer.LineWith({"\"step\":\"subscribe\""});
    const auto first = changes.find("\"value\":\""), last = changes.rfind("\"value\":\"");
    // Equal positions would mean one value or none, and then there is nothing to compare.
    ASSERT_NE(first, last) << changes;
    // The 9 skips "value":" up to the digits, and stoi stops at the closing quote. Counter only
    // rises, so the last value must be the larger.
    EXPECT_LT(std::stoi(changes.substr(first + 9)), std::stoi(changes.substr(last + 9))) << changes;
    const std::string history = peer.LineWith({"\"step\":\"history\""});
    size_t at = 0;
    for (const char* value : {"\"value\":\"1\"", "\"value\":\"2\"", "\"value\":\"3\""}) {
        // Each search starts at the previous match, so the three values must come in the order
        // they were recorded.
        at = history.find(value, at);
        EXPECT_NE(at, std::string::npos) << value << " in " << history;
    }
    // The script writes to Kept only while n is at most 3, although Counter has gone further.
    EXPECT_EQ(history.find("\"value\":\"4\""), std::string::npos) << history;
    // Three calls bring one record each, and the fourth comes back empty and ends the read.
    EXPECT_NE(history.find("\"calls\":4}"), std::string::npos) << "one value a call, then none: " << history;
    // The server accepts a write before the script has run, so Seen is waited for.
    EXPECT_TRUE(WaitUntil([&] { return Value("P.S.Seen") == 42; })) << Value("P.S.Seen");
    // The refused 5 must not have reached the tag.
    EXPECT_EQ(Value("P.S.Off"), 0);

    EXPECT_EQ(run.StopRunMode(5000), 0);
    EXPECT_FALSE(Binding.Loaded()) << "the run's stop stops the server";
}

TEST_F(OPCUAEndToEndTest, WithRunModeOffAWriteIsRefused) {
    StartRun();
    // Only the flag is cleared. The server keeps running, so the write arrives and is refused by
    // the binding.
    Core.Shell.RunModeActive = false;
    PeerProcess peer;
    const int rc = Client(R"({"write":{"nodeId":"ns=1;s=P.S.Set","dataType":"Int32","value":7}})", peer);
    // Put back before the assertion, so that the run is stopped with its flag set even if the
    // client failed.
    Core.Shell.RunModeActive = true;
    ASSERT_EQ(rc, 0);
    EXPECT_NE(peer.LineWith({"\"step\":\"write\"", "\"status\":2158952448}"}), "");
    // Five reading intervals of 20 ms, time for a write taken by mistake to show up in Seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(Value("P.S.Seen"), 7);
}

TEST_F(OPCUAEndToEndTest, TheServerStateFollowsTheActivationOfOPCDAItems) {
    StartRun({"OPCDANotActiveTags=true"});
    PeerProcess before;
    ASSERT_EQ(Client(R"({"read":"i=2259"})", before), 0);
    // No OPC DA item is active yet, so the state reads 4, Shutdown in the OPC UA standard.
    EXPECT_NE(before.LineWith({"\"step\":\"read\"", "\"value\":\"4\""}), "") << before.LineWith({"read"});
    auto* client = Connect();
    ASSERT_NE(client, nullptr);
    auto group = client->AddGroup(10);
    // One item in an OPC DA group is enough: the next read gives 0, Running. The group stays in
    // scope until then.
    group->Add({u"P.S.Counter"});
    PeerProcess after;
    ASSERT_EQ(Client(R"({"read":"i=2259"})", after), 0);
    EXPECT_NE(after.LineWith({"\"step\":\"read\"", "\"value\":\"0\""}), "") << after.LineWith({"read"});
}

TEST_F(OPCUAEndToEndTest, TheWatchdogRestartsALostServer) {
    StartRun({"OPCUAWatchdog=true"});
    // Waits for the first check against a healthy server, which must post nothing.
    ASSERT_TRUE(WaitUntil([&] { return Binding.OPCUAWatchdogChecks() == 1; }, 30000));
    for (const auto& line : Messages.Lines()) EXPECT_EQ(line.find("OPC UA SERVER"), std::string::npos) << line;

    // The same image the binding loaded: its server stops behind the binding.
    void* library = ::dlopen(QRV_QXOPCUA_PATH, RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in memory, so
    // null would mean that this is not the binding's image.
    ASSERT_NE(library, nullptr);
    // Called past the binding, which still takes its server for started. Only the watchdog's probe
    // can find out.
    reinterpret_cast<void (*)()>(::dlsym(library, "serverstop"))();
    ::dlclose(library);
    PeerProcess lost;
    // Shows that the server is really gone before the watchdog gets its turn.
    EXPECT_NE(Client(R"({"read":"ns=1;s=P.S.Counter"})", lost), 0);

    // Asks for a check now instead of waiting for the next one. The count reaches 2 when that
    // check is over.
    Binding.WakeOPCUAWatchdog();
    ASSERT_TRUE(WaitUntil([&] { return Binding.OPCUAWatchdogChecks() == 2; }, 30000));
    EXPECT_TRUE(Messages.Has("inf OPC UA SERVER: break connection with opc ua server"));
    EXPECT_TRUE(Messages.Has("inf OPC UA SERVER: end start opc ua server"));
    EXPECT_TRUE(Binding.Started());
    PeerProcess back;
    ASSERT_EQ(Client(R"({"read":"ns=1;s=P.S.Counter"})", back), 0);
    // A new client reads from the same port, so the restart brought back the server and its tags.
    EXPECT_NE(back.LineWith({"\"step\":\"read\"", "\"status\":0,"}), "");
}

}  // namespace
}  // namespace qrv::serving::testing
