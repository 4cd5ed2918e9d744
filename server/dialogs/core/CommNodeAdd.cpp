/*
 * Turns a node kind and a protocol into a new tree node by way of the working list kept in the
 * context. AddCommNodeForProtocol checks the parent, has BuildProtocolNodeList append the lines to
 * the emptied list and lets InsertCommNode copy that list into the new child. Connection texts
 * pass through TConnectionText, which swaps an unusable field for the built-in one, so a protocol
 * with a partial text still yields a complete node. The working list stays in the context after
 * the call, and the builder only appends, so it has to be emptied before each build.
 */
#include "dialogs/core/CommNodeAdd.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "config/ScriptTextCodec.h"
#include "config/TreeAccess.h"
#include "config/TreeLevels.h"
#include "dialogs/core/NameChecks.h"

namespace qrv::dialogs {

namespace {

// Connection texts hold positions in these tables, not the values themselves: a speed field of 4
// means "9600", while a literal 9600 is past the end and gives the built-in entry. Reordering a
// table changes what existing texts mean.
constexpr std::array<const char*, 9> kSpeeds = {"1200",  "1800",  "2400",  "4800",  "9600",
                                                "19200", "38400", "57600", "115200"};
constexpr std::array<const char*, 4> kDataBits = {"5", "6", "7", "8"};
constexpr std::array<const char*, 3> kStopBits = {"1", "1.5", "2"};
// The first entry also answers for an unknown index in ParityNameByIndex, so it has to stay first.
constexpr std::array<const char*, 5> kParities = {"Не используется", "Нечет", "Чет", "Марк", "Пробел"};

// The fields of a ";"-separated connection text; a trailing ";" gives no
// empty last field. Fields that are missing, empty or not what they should
// be take the built-in text's field instead.
class TConnectionText {
public:
    // The built-in text must have a field for every index asked for, since at() throws on a
    // missing one, and a whole number wherever a number is read.
    TConnectionText(const std::string& text, const char* builtIn)
        : fields_(Split(text)), builtIn_(Split(builtIn)) {}

    std::string Text(size_t index) const {
        return index < fields_.size() && !fields_[index].empty() ? fields_[index] : builtIn_.at(index);
    }
    // Returns the field's own characters, not a reformatted number: "0502" stays "0502".
    std::string Integer(size_t index) const {
        if (index < fields_.size() && ReadInteger(fields_[index])) return fields_[index];
        return builtIn_.at(index);
    }
    int IntegerValue(size_t index) const {
        const std::optional<int> value = index < fields_.size() ? ReadInteger(fields_[index]) : std::nullopt;
        return value ? *value : *ReadInteger(builtIn_.at(index));
    }
    template <size_t N>
    std::string Entry(size_t index, const std::array<const char*, N>& table) const {
        return table[TableIndex(index, N)];
    }
    // A number outside the table falls back like an unreadable one: with the 9 speeds, 8 is kept
    // and 9 gives the built-in position. That built-in position must itself lie inside the table.
    int TableIndex(size_t index, size_t size) const {
        const int value = IntegerValue(index);
        return value >= 0 && size_t(value) < size ? value : *ReadInteger(builtIn_.at(index));
    }

private:
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> fields;
        size_t start = 0;
        // "a;;b" gives "a", "" and "b": the empty middle field is kept so that later fields keep
        // their index.
        while (start < text.size()) {
            const size_t end = text.find(';', start);
            fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return fields;
    }
    static std::optional<int> ReadInteger(const std::string& text) {
        int value = 0;
        // The whole field has to be a number that fits an int. from_chars takes no leading blank
        // or plus sign, and the test of end turns down a text such as "12x".
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }

    std::vector<std::string> fields_;
    std::vector<std::string> builtIn_;
};

// The catalogue's "0" for a protocol it does not hold is no connection
// text: every field is then the built-in one.
std::string Connection(const TDialogsContext& context, const std::string& protocol, const char* kind) {
    // Without a catalogue the text is empty, which leads to the built-in fields just as "0" does.
    const std::string text =
        context.Catalogue ? context.Catalogue->GetPluginDefaultConnection(protocol, kind) : std::string();
    return text == "0" ? std::string() : text;
}

// The slave part of the kind is not lost, as BuildProtocolNodeList records it in ConnectOfSlave.
// Other kinds, "PROGRAM" among them, pass through unchanged.
std::string NodeTypeOf(const std::string& kind) {
    if (kind == "COMSLAVE") return "COM";
    if (kind == "TCPIPSLAVE") return "TCPIP";
    if (kind == "UDPSLAVE") return "UDP";
    return kind;
}

}  // namespace

std::string ParityNameByIndex(const TDialogsContext& context, int index) {
    const bool known = index >= 0 && size_t(index) < kParities.size();
    return context.T(kParities[known ? index : 0]);
}

void BuildProtocolNodeList(const TDialogsContext& context, config::TPropertyList& list,
                           const std::string& name, const std::string& kind, const std::string& protocol) {
    // The serial and the network texts are both read whatever the kind is, so a TCPIP node gets
    // usable COM keys too. Only a slave kind asks for its own variant of its text.
    const TConnectionText serial(Connection(context, protocol, kind == "COMSLAVE" ? "COMSLAVE" : "COM"),
                                 drivers::DefaultComConnection);
    const TConnectionText network(Connection(context, protocol, kind == "TCPIPSLAVE" ? "TCPIPSLAVE" : "TCPIP"),
                                  drivers::DefaultTcpConnection);
    const TConnectionText udp(Connection(context, protocol, kind == "UDPSLAVE" ? "UDPSLAVE" : "UDP"),
                              drivers::DefaultTcpConnection);
    // The interval is field 5 of a serial text but field 3 of a network or UDP text. A kind
    // without a connection, such as "PROGRAM", keeps 100.
    std::string interval = "100";
    if (kind == "COM" || kind == "COMSLAVE") interval = serial.Integer(5);
    else if (kind == "TCPIP" || kind == "TCPIPSLAVE") interval = network.Integer(3);
    else if (kind == "UDP" || kind == "UDPSLAVE") interval = udp.Integer(3);
    const bool slave = kind == "COMSLAVE" || kind == "TCPIPSLAVE" || kind == "UDPSLAVE";
    const std::vector<std::string> lines = {
        "Category=Bus",
        "NameInTree=" + name,
        "Comment=" + name,
        "Enabled=true",
        "TypeNode=" + NodeTypeOf(kind),
        "TypePlugin=" + protocol,
        "IPAddress=" + network.Text(0),
        "IPPort=" + network.Integer(1),
        "TimeOutConnection=" + network.Integer(2),
        "CharacterInterval=" + interval,
        "ModbusOverTCP=false",
        "TCPBreakTimeOut=30",
        "TCPTBreakTimeOut=мин",
        "COMPort=" + serial.Integer(0),
        "COMSpeed=" + serial.Entry(1, kSpeeds),
        "COMData=" + serial.Entry(2, kDataBits),
        "COMParitet=" + ParityNameByIndex(context, serial.TableIndex(3, kParities.size())),
        "COMStop=" + serial.Entry(4, kStopBits),
        std::string("SupportEchoMode=") + (serial.IntegerValue(6) != 0 ? "true" : "false"),
        "GSMModem=false",
        "ModemWaitConnect=60",
        "ModemBreakTimeOut=1000",
        "ModemTBreakTimeOut=мс",
        "ModemPhoneNumber= ",
        "ModemInitString=ATE0Q0V1&C0&D2&S1S0=0S7=60+CBST=71,0,1",
        "EnableScript=false",
        "SourceCodeScript=" + config::EncodeScriptText(kDefaultNodeScript),
        "CycleOnTimer=100",
        "RemoteNode=false",
        "RemoteIp=127.0.0.1",
        "RemotePort=52525",
        "Invisible=false",
        std::string("ConnectOfSlave=") + (slave ? "true" : "false"),
        "ProtocolIsAscii=false",
    };
    for (const std::string& line : lines) list.AddLine(line);
    for (int i = 1; i <= 9; ++i) list.AddLine("RZ0" + std::to_string(i) + "=false");
}

config::TreeNode* InsertCommNode(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent,
                                 const std::string& name) {
    config::TreeNode* node = tree.AddChild(parent);
    config::TPropertyList& list = node->Properties();
    // The assignment replaces the node's whole list, so whatever is to be set in it has to follow.
    // Without a working list the node starts from an empty one.
    list = context.NodeDefaultsList.value_or(config::TPropertyList());
    node->Data().IconIndex = 2;
    config::StampLevels(node);
    list.SetValue("NameInTree", name);
    return node;
}

bool AddCommNodeForProtocol(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent,
                            const std::string& kind, const std::string& protocol) {
    // Its destructor puts the timer back on every way out, the refusals included.
    TDesignTimerPause pause(context.Host);
    if (!parent || RefusedByPlacement(context.Host, parent, "Bus")) return false;
    if (parent->ChildCount() >= config::kMaxChildrenPerElement) {
        context.Host.ShowServerMessage(context.T(kTooManyNodesMessage));
        return false;
    }
    // An existing list still holds the lines of the previous add, and new ones would be appended
    // behind them.
    if (context.NodeDefaultsList) context.NodeDefaultsList->Clear();
    else context.NodeDefaultsList.emplace();
    // The free name is not worked out yet, so an empty one goes in; NameInTree is filled in below,
    // while Comment stays empty.
    BuildProtocolNodeList(context, *context.NodeDefaultsList, std::string(), kind, protocol);
    const std::string name = FreeNameCountingFromOne(parent, protocol);
    // Called after the last refusal, so a refused add does not mark the project modified, and
    // before the insert changes the tree.
    context.Host.SetModifiedWithSnapshot();
    context.NewNodeName = name;
    context.NodeDefaultsList->SetValue("NameInTree", name);
    config::TreeNode* node = InsertCommNode(context, tree, parent, name);
    context.Host.SelectTreeNode(node);
    config::UpdateItemImages(tree);
    return true;
}

}  // namespace qrv::dialogs
