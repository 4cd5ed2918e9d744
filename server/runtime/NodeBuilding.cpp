// The communication nodes of a build.
#include <vector>

#include "core/CommNode.h"
#include "core/SplitText.h"
#include "runtime/KeyReaders.h"
#include "runtime/RunTimeModelBuilder.h"
#include "runtime/ScriptKeys.h"

namespace qrv {

namespace {

// The node page stores the item of this list as shown in the interface
// language of that moment, so both the source items and the list's
// translation are read by position.
constexpr const char* kParityItems = "Не используется,Нечет,Чет,Марк,Пробел";

// The position doubles as the parity code: "Чет" is the third item of kParityItems and gives 2. -1
// means the text is not in the list.
int ParityPosition(const std::string& items, const std::string& text) {
    const std::vector<std::string> parities = SplitTextToList(items, ",");
    for (size_t i = 0; i < parities.size(); ++i)
        if (parities[i] == text) return int(i);
    return -1;
}

// Tries the source words first, then the translated list, then each word translated alone. A text
// that matches nothing gives 0, the same code as for no parity. "Нет" is tested first because it
// is not an item of the source list.
int ParityCode(const TCoreContext& core, const std::string& text) {
    if (text == "Нет") return 0;
    const std::string lists[] = {kParityItems, core.Texts.TranslateTextUtf8(kParityItems)};
    for (const std::string& items : lists)
        if (const int position = ParityPosition(items, text); position >= 0) return position;
    // A word translated alone may differ from the same word inside the translated list, so each is
    // tried too. The numbers must keep to the order of kParityItems.
    if (text == core.Texts.TranslateTextUtf8("Не используется")) return 0;
    if (text == core.Texts.TranslateTextUtf8("Нечет")) return 1;
    if (text == core.Texts.TranslateTextUtf8("Чет")) return 2;
    if (text == core.Texts.TranslateTextUtf8("Марк")) return 3;
    if (text == core.Texts.TranslateTextUtf8("Пробел")) return 4;
    return 0;
}

// The result is a code, not a count: "1.5" gives 1 and "2" gives 2, while "1", an empty text and
// anything else give 0.
int StopBitsCode(const std::string& text) {
    if (text == "1.5") return 1;
    if (text == "2") return 2;
    return 0;
}

// Called only for a node with GSMModem on, so the defaults written here do not appear in the lists
// of other nodes.
void ReadModem(config::TPropertyList& list, TCommNode& node) {
    node.ModemWaitConnect = ReadIntKey(list, "ModemWaitConnect", node.ModemWaitConnect);
    node.ModemBreakTimeOut = ReadIntKey(list, "ModemBreakTimeOut", node.ModemBreakTimeOut);
    node.ModemBreakTimeOutEnable = ReadBoolKeyOrAddFalse("ModemBreakTimeOutEnable", list);
    node.ModemPhoneNumber = list.Value("ModemPhoneNumber");
    node.ModemInitString = list.Value("ModemInitString");
    node.ModemConnectionMode = list.Value("ModemConnectionMode");
    if (node.ModemConnectionMode.empty()) {
        // Stored in both the node and the list, so that the element's data shows the mode the node
        // really uses.
        node.ModemConnectionMode = "rs232";
        list.SetValue("ModemConnectionMode", "rs232");
    }
}

}  // namespace

// Numbers that are missing or malformed keep what the TCommNode constructor set, and the list is
// not changed for them. The parity is translated text, which is why the core with its catalogue is
// needed.
void TRunTimeModelBuilder::ReadSerialNode(config::TPropertyList& list, TCommNode& node) {
    node.ConnectOfSlave = GetBoolValue("ConnectOfSlave", list);
    node.COMPort = ReadIntKey(list, "COMPort", node.COMPort);
    node.COMSpeed = ReadIntKey(list, "COMSpeed", node.COMSpeed);
    node.COMData = ReadIntKey(list, "COMData", node.COMData);
    node.CharacterInterval = ReadIntKey(list, "CharacterInterval", node.CharacterInterval);
    node.COMParitet = ParityCode(context_.Core, list.Value("COMParitet"));
    node.COMStop = StopBitsCode(list.Value("COMStop"));
    node.SupportEchoMode = GetBoolValue("SupportEchoMode", list);
    node.GSMModem = GetBoolValue("GSMModem", list);
    if (node.GSMModem) ReadModem(list, node);
    node.EnableBreakingConnection = ReadBoolKeyOrAddFalse("EnableBreakingConnection", list);
}

void TRunTimeModelBuilder::ReadNetworkNode(config::TPropertyList& list, TCommNode& node) {
    node.ConnectOfSlave = GetBoolValue("ConnectOfSlave", list);
    node.IPAddress = list.Value("IPAddress");
    node.IPPort = ReadIntKey(list, "IPPort", node.IPPort);
    // Unlike IPPort, a missing timeout is written into the list as 10; a malformed one gives 10
    // but stays as it is.
    node.TimeOutConnection = ReadIntKeyOrDefault(list, "TimeOutConnection", 10);
    node.CharacterInterval = ReadIntKey(list, "CharacterInterval", node.CharacterInterval);
    node.EnableBreakingConnection = ReadBoolKeyOrAddFalse("EnableBreakingConnection", list);
}

// Starts a new node and makes it the builder's current one through node_, with device_ cleared so
// that the previous node's device does not stay current. The list is a reference into the
// element's data, so defaults filled in by the readers are changes to that element.
void TRunTimeModelBuilder::BuildNode(config::TTreeNodeData& item) {
    config::TPropertyList& list = item.PropertyList;
    ++nodeIndex_;
    device_ = nullptr;
    const std::string name = list.Value("NameInTree");
    if (context_.OPCUAConfigured)
        nodeFolder_ = context_.Serving->AddOPCUARootFolderNode(name, list.Value("Comment"));

    auto node = std::make_unique<TCommNode>(context_.Core);
    node->TreeNode = item.Node;
    node->Model = context_.Model.get();
    node->NameInTree = name;
    node->ConfiguredEnabled = GetBoolValue("Enabled", list);
    // Both fields start equal; ConfiguredEnabled holds the value from the list separately from
    // Enabled.
    node->Enabled = node->ConfiguredEnabled;
    node->CreateLogFile = ReadIntKeyOrDefault(list, "CreateLogFile", 0);
    node->TypePlugin = list.Value("TypePlugin");
    node->TypeNode = list.Value("TypeNode");
    // The type is compared exactly. Any other word skips both readers and leaves the connection
    // fields at their constructor values.
    if (node->TypeNode == "COM") ReadSerialNode(list, *node);
    if (node->TypeNode == "TCPIP" || node->TypeNode == "UDP") ReadNetworkNode(list, *node);
    node->EnableScript = GetBoolValue("EnableScript", list);
    if (node->EnableScript) {
        node->SourceCodeScript = ReadScriptKey(list, "SourceCodeScript");
        node->InitLuaState();
    }
    // The pointer has to be taken before the move, which leaves the local empty. The model owns
    // the node from then on, and node_ stays valid when Nodes grows, because only the unique_ptr
    // moves, not the node.
    node_ = node.get();
    context_.Model->Nodes.push_back(std::move(node));
}

}  // namespace qrv
