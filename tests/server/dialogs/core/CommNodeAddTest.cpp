// Adding a communication node for a protocol: the 43 lines, the default
// connection texts by kind, the free name, the undo snapshot, the timer.
#include "dialogs/core/CommNodeAdd.h"

#include "DialogsFixture.h"
#include "config/ScriptTextCodec.h"

namespace qrv::dialogs::testing {
namespace {

const char* const kDescription = R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"RTU"}}})";

class CommNodeAddTest : public DialogsFixture {
protected:
    config::TreeNode* Add(const std::string& kind, const std::string& protocol = "Modbus") {
        EXPECT_TRUE(AddCommNodeForProtocol(context, host.tree, main, kind, protocol));
        return main->LastChild();
    }
    std::string Value(const config::TreeNode* n, const char* key) { return config::GetNodeValue(n, key); }
};

TEST_F(CommNodeAddTest, ThreeAddsAreNamedFreeAndGetTheWholeListInOrder) {
    AddProtocol("modbus", kDescription);
    Load();
    BuildTree();
    Add("COM");
    Add("COM");
    config::TreeNode* third = Add("COM");
    EXPECT_EQ(ChildNames(main), (std::vector<std::string>{"Node", "Modbus", "Modbus1", "Modbus2"}));
    const std::vector<std::string> expected = {
        "Category=Bus", "NameInTree=Modbus2", "Comment=", "Enabled=true", "TypeNode=COM", "TypePlugin=Modbus",
        "IPAddress=127.0.0.1", "IPPort=502", "TimeOutConnection=10", "CharacterInterval=100",
        "ModbusOverTCP=false", "TCPBreakTimeOut=30", "TCPTBreakTimeOut=мин", "COMPort=1", "COMSpeed=9600",
        "COMData=8", "COMParitet=[Не используется]", "COMStop=1", "SupportEchoMode=false", "GSMModem=false",
        "ModemWaitConnect=60", "ModemBreakTimeOut=1000", "ModemTBreakTimeOut=мс", "ModemPhoneNumber= ",
        "ModemInitString=ATE0Q0V1&C0&D2&S1S0=0S7=60+CBST=71,0,1", "EnableScript=false",
        "SourceCodeScript=" + config::EncodeScriptText(kDefaultNodeScript), "CycleOnTimer=100",
        "RemoteNode=false", "RemoteIp=127.0.0.1", "RemotePort=52525", "Invisible=false", "ConnectOfSlave=false",
        "ProtocolIsAscii=false", "RZ01=false", "RZ02=false", "RZ03=false", "RZ04=false", "RZ05=false",
        "RZ06=false", "RZ07=false", "RZ08=false", "RZ09=false", "Level=1"};
    EXPECT_EQ(Lines(third), expected);
    EXPECT_EQ(host.selected, third);
    EXPECT_EQ(context.NewNodeName, "Modbus2");
    EXPECT_EQ(host.tree.FocusedNode(), third);
}

TEST_F(CommNodeAddTest, TheDefaultScriptHasTwelveLinesOf180Characters) {
    const std::string script = config::DecodeScriptText(config::EncodeScriptText(kDefaultNodeScript));
    EXPECT_EQ(script.size(), 180u);
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 12);
    EXPECT_EQ(script.substr(0, 15), "-- initialize\r\n");
}

TEST_F(CommNodeAddTest, EachKindTakesItsFieldsFromItsConnectionText) {
    AddProtocol("modbus", kDescription, 0xEF, "2;5;2;1;2;50;1", "10.0.0.5;503;7;55");
    Load();
    BuildTree();
    struct Case {
        std::string kind;
        std::vector<std::string> expected;  // key=value lines that must be there
    };
    const std::vector<Case> cases = {
        {"TCPIP",
         {"TypeNode=TCPIP", "IPAddress=10.0.0.5", "IPPort=503", "TimeOutConnection=7", "CharacterInterval=55",
          "ConnectOfSlave=false"}},
        {"COM",
         {"TypeNode=COM", "COMPort=2", "COMSpeed=19200", "COMData=7", "COMParitet=[Нечет]", "COMStop=2",
          "CharacterInterval=50", "SupportEchoMode=true"}},
        // The slave serial text is the built-in one: packages carry none.
        {"COMSLAVE", {"TypeNode=COM", "ConnectOfSlave=true", "COMPort=1", "COMSpeed=9600", "CharacterInterval=100"}},
        {"TCPIPSLAVE", {"TypeNode=TCPIP", "ConnectOfSlave=true", "IPAddress=127.0.0.1", "IPPort=502"}},
        {"UDP", {"TypeNode=UDP", "IPAddress=10.0.0.5", "IPPort=503", "TimeOutConnection=7", "CharacterInterval=100"}},
        {"UDPSLAVE", {"TypeNode=UDP", "ConnectOfSlave=true", "IPAddress=10.0.0.5", "CharacterInterval=100"}},
        {"PROGRAM", {"TypeNode=PROGRAM", "CharacterInterval=100", "COMPort=2"}},
    };
    for (const Case& c : cases) {
        config::TreeNode* added = Add(c.kind);
        for (const std::string& line : c.expected) {
            const size_t eq = line.find('=');
            EXPECT_EQ(Value(added, line.substr(0, eq).c_str()), line.substr(eq + 1)) << c.kind << " " << line;
        }
    }
}

TEST_F(CommNodeAddTest, UnreadableFieldsAndIndexesOutsideTheirTablesTakeTheBuiltInField) {
    AddProtocol("modbus", kDescription, 2, "3;99;x", ";abc;;1");
    Load();
    BuildTree();
    config::TreeNode* com = Add("COM");
    EXPECT_EQ(Value(com, "COMPort"), "3");
    EXPECT_EQ(Value(com, "COMSpeed"), "9600");
    EXPECT_EQ(Value(com, "COMData"), "8");
    EXPECT_EQ(Value(com, "COMParitet"), "[Не используется]");
    EXPECT_EQ(Value(com, "COMStop"), "1");
    EXPECT_EQ(Value(com, "CharacterInterval"), "100");
    EXPECT_EQ(Value(com, "SupportEchoMode"), "false");
    config::TreeNode* tcp = Add("TCPIP");
    EXPECT_EQ(Value(tcp, "IPAddress"), "127.0.0.1");
    EXPECT_EQ(Value(tcp, "IPPort"), "502");
    EXPECT_EQ(Value(tcp, "TimeOutConnection"), "10");
    EXPECT_EQ(Value(tcp, "CharacterInterval"), "1");
}

TEST_F(CommNodeAddTest, WithoutACatalogueEntryTheBuiltInTextsAreUsed) {
    BuildTree();
    config::TreeNode* added = Add("TCPIP", "Unknown");
    EXPECT_EQ(Value(added, "IPAddress"), "127.0.0.1");
    EXPECT_EQ(Value(added, "IPPort"), "502");
    EXPECT_EQ(Value(added, "COMSpeed"), "9600");
    EXPECT_EQ(Value(added, "TypePlugin"), "Unknown");
}

TEST_F(CommNodeAddTest, TheSnapshotIsTakenBeforeTheInsertAndTheTimerIsSetBackAsItWas) {
    BuildTree();
    int childrenAtSnapshot = -1;
    struct TSnapshotHost : TFakeDialogHost {
        std::function<void()> onSnapshot;
        void SetModifiedWithSnapshot() override {
            onSnapshot();
            TFakeDialogHost::SetModifiedWithSnapshot();
        }
    };
    TSnapshotHost counting;
    counting.tree.Swap(host.tree);
    counting.onSnapshot = [&] { childrenAtSnapshot = int(main->ChildCount()); };
    TDialogsContext own(counting, nullptr);
    ASSERT_TRUE(AddCommNodeForProtocol(own, counting.tree, main, "COM", "Modbus"));
    EXPECT_EQ(childrenAtSnapshot, 1);
    EXPECT_EQ(main->ChildCount(), 2u);
    EXPECT_EQ(counting.undoSteps, std::vector<std::string>{"snapshot"});
    EXPECT_TRUE(counting.timerEnabled);
    counting.timerEnabled = false;
    ASSERT_TRUE(AddCommNodeForProtocol(own, counting.tree, main, "COM", "Modbus"));
    EXPECT_FALSE(counting.timerEnabled);
    EXPECT_EQ(counting.timerSuspensions, 2);
}

TEST_F(CommNodeAddTest, AParentHolding10000ChildrenTakesNoMoreNodes) {
    BuildTree();
    AddChildren(host.tree, main, 9998, "Bus");
    Add("COM");
    EXPECT_EQ(main->ChildCount(), 10000u);
    EXPECT_FALSE(AddCommNodeForProtocol(context, host.tree, main, "COM", "Modbus"));
    EXPECT_EQ(main->ChildCount(), 10000u);
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[Допустимо не более 10000 узлов]"});
    EXPECT_EQ(host.undoSteps.size(), 1u);
    EXPECT_TRUE(host.timerEnabled);
}

}  // namespace
}  // namespace qrv::dialogs::testing
