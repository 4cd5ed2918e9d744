// The browse passes, the marking and the rows of the IEC 61850 import over
// the in-process fake server, and the server texts.
#include <gtest/gtest.h>

#include "IecBrowse.h"
#include "IecImportRows.h"
#include "IecNames.h"
#include "IecServerAddress.h"
#include "IecTestView.h"
#include "iec61850/fake/FakeIedBackend.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::iecimport;
using iec61850::fake::FakeIedBackend;
using qrv::util::NodeValue;
using qrv::util::TImportControl;
using qrv::util::TImportNode;
using Strings = std::vector<std::string>;

// Accepts a null node and returns null for it, so a path can be followed without checks between
// the steps.
TImportNode* Child(const TImportNode* node, const std::string& name) {
    for (int i = 0; node && i < node->ChildCount(); ++i)
        if (NodeValue(node->Child(i), "NameInTree") == name) return node->Child(i);
    return nullptr;
}

// A null node gives an empty list, the same as a node without children, so an empty result alone
// does not prove that the node exists.
Strings ChildNames(const TImportNode* node) {
    Strings names;
    for (int i = 0; node && i < node->ChildCount(); ++i) names.push_back(NodeValue(node->Child(i), "NameInTree"));
    return names;
}

// Runs the browse without network or widgets: the fake backend answers from import.json and the
// test view records status, panels and enabled controls. browse_ is constructed from the three
// members above it, so it has to stay declared last.
class IecBrowseFake : public ::testing::Test {
protected:
    IecBrowseFake() {
        // btnConnectClick takes the address from the view, so it is set before a test connects. A
        // numeric address needs no name lookup.
        view_.server = "127.0.0.1:102";
        browse_.ResetSourceTree();
    }
    TImportNode* Node(std::initializer_list<const char*> path) const {
        TImportNode* node = browse_.RootNode();
        for (const char* name : path) node = Child(node, name);
        return node;
    }
    // Sets the state on the tree itself; the form tests go through the Qt model instead.
    void Tick(TImportNode* node) {
        ASSERT_NE(node, nullptr);
        browse_.Tree().Check(node, qrv::util::TCheckState::Checked);
    }

    FakeIedBackend backend_ = FakeIedBackend::FromFile(QRV_IEC61850_MODELS "/import.json");
    qrv::util::TUtilityContext context_{"qrv61850service", "", {}, nullptr};
    TIecTestView view_;
    TIecBrowse browse_{backend_, context_, view_};
};

TEST(IecServerAddress, TextsGiveHostAndPortOrNoAddress) {
    // Without a colon the port is 102, and an empty text also gets the host localhost. With a
    // colon the text after the first one is read as a number up to the first other character: "
    // 12x" gives 12, while "b:c" and an empty rest give 0.
    const struct {
        const char* text;
        const char* host;
        int port;
    } parsed[] = {
        {"", "localhost", 102},
        {"127.0.0.1", "127.0.0.1", 102},
        {"192.168.1.20:10102", "192.168.1.20", 10102},
        {"127.0.0.1:", "127.0.0.1", 0},
        {"myied: 12x", "myied", 12},
        {"a:b:c", "a", 0},
        {":102", "", 102},
    };
    for (const auto& p : parsed) {
        const TServerAddress a = ParseServerAddress(p.text);
        EXPECT_EQ(a.host, p.host) << p.text;
        EXPECT_EQ(a.port, p.port) << p.text;
    }
    for (const char* dotted : {"127.0.0.1", "255.255.255.255", "1.2.3.4junk"}) EXPECT_TRUE(IsDottedIPv4(dotted));
    for (const char* other : {"localhost", "1.2.3", "1.2.3.256", "256.0.0.1", ""}) EXPECT_FALSE(IsDottedIPv4(other));
    EXPECT_EQ(ResolveHostAddress("localhost"), "127.0.0.1");
    EXPECT_EQ(ResolveHostAddress("nosuchhost.invalid"), std::nullopt);

    // Joins parsing, the port check and the name lookup, so the result has a numeric host ready
    // for connecting.
    const auto local = ServerAddressToConnect("localhost:5000");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->host, "127.0.0.1");
    EXPECT_EQ(local->port, 5000);
    for (const char* invalid : {"127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:70000", "127.0.0.1:-1",
                                "nosuchhost.invalid:102", "a\\b", "127.0.0.1\\x:102", ":102"})
        EXPECT_FALSE(ServerAddressToConnect(invalid)) << invalid;
    EXPECT_TRUE(ServerAddressToConnect("127.0.0.1:65535"));
    EXPECT_TRUE(ServerAddressToConnect("127.0.0.1:1"));
}

TEST(IecNames, ErrorsAndTagTypes) {
    EXPECT_EQ(IecErrorName(0), "IED_ERROR_OK");
    EXPECT_EQ(IecErrorName(28), "IED_ERROR_INVALID_ADDRESS");
    EXPECT_EQ(IecErrorName(98), "IED_ERROR_SERVICE_NOT_IMPLEMENTED");
    // Numbers in the gaps between the known codes, as well as those outside them, share one
    // fallback name.
    for (int other : {6, 14, 34, 97, 99, -1}) EXPECT_EQ(IecErrorName(other), "IED_ERROR_UNKNOWN") << other;
    const struct {
        int type;
        const char* dataType;
        int image;
    } tags[] = {{2, "bool", 5}, {3, "string", 6}, {4, "int32", 4},  {5, "uint32", 4},  {6, "float", 4},
                {7, "string", 6}, {8, "string", 6}, {13, "string", 6}, {14, "datetime", 6}};
    for (const auto& t : tags) {
        const auto tag = IecTagTypeOf(t.type);
        ASSERT_TRUE(tag) << t.type;
        EXPECT_EQ(tag->dataType, t.dataType);
        EXPECT_EQ(tag->imageIndex, t.image);
        // The image can be found by MMS type or by data type name; the two ways have to agree.
        EXPECT_EQ(IecTagImageIndex(t.dataType), t.image);
    }
    // These types have no tag type, and the empty optional tells the caller so.
    for (int none : {0, 1, 9, 10, 11, 12, 15, 16, -1}) EXPECT_FALSE(IecTagTypeOf(none)) << none;
    EXPECT_EQ(IecTagImageIndex("bytestring"), 6);
    EXPECT_EQ(FcName(15), "RP");
    // A number beyond the known constraints gives an empty text and not an error.
    EXPECT_EQ(FcName(19), "");
}

TEST_F(IecBrowseFake, PassOneMakesGroupsAndTagsOfElementaryTypes) {
    browse_.btnConnectClick();
    EXPECT_EQ(view_.status, "Соединение с сервером 127.0.0.1:102 установлено");
    EXPECT_EQ(ChildNames(browse_.RootNode()), Strings{"LD0"});
    EXPECT_EQ(ChildNames(Node({"LD0"})), (Strings{"LLN0", "XCBR1"}));
    // Pos appears in two places because the tags are grouped by functional constraint: its ST
    // attributes come first, and ctlModel, which is CF, comes after the MX value A$mag$f.
    EXPECT_EQ(ChildNames(Node({"LD0", "XCBR1"})),
              (Strings{"Pos$stVal", "Pos$q", "Pos$t", "Loc$stVal", "Loc$q", "OpCnt$stVal", "A$mag$f", "Pos$ctlModel",
                       "Blob$data", "Blob$cnt", "Blob$txt"}));
    // The comparison covers the order of the lines too. DS, DSN and RCB stand at the end because
    // they are added to a finished tag once the data sets have been read.
    EXPECT_EQ(Node({"LD0", "XCBR1", "Pos$stVal"})->Record()->lines,
              (Strings{"Category=Tag", "NameInTree=Pos$stVal", "FC=ST", "BrowseName=Pos$stVal",
                       "DataTypeMMS=visible-string", "DataType=string", "FullNameInServer=LD0/XCBR1.Pos.stVal",
                       "Variables=string{###}ReadOnly{###}{###}", "ImageIndex=6", "DS=LD0/LLN0.Events", "DSN=3",
                       "RCB=LD0/LLN0.RP.urcbEv01,LD0/LLN0.BR.brcbEv01"}));
    EXPECT_EQ(Node({"LD0"})->Record()->lines,
              (Strings{"Category=Group", "NameInTree=LD0", "FC=", "DataTypeMMS=", "FullNameInServer=LD0", "ImageIndex=2"}));
    const struct {
        const char* name;
        const char* dataType;
        const char* mms;
        int image;
    } tags[] = {
        {"Pos$q", "string", "bit-string", 6},    {"Pos$t", "datetime", "utc-time", 6}, {"Loc$stVal", "bool", "boolean", 5},
        {"OpCnt$stVal", "int32", "integer", 4}, {"A$mag$f", "float", "float", 4},     {"Blob$data", "string", "octet-string", 6},
        {"Blob$cnt", "uint32", "unsigned", 4},   {"Blob$txt", "string", "mms-string", 6},
    };
    for (const auto& t : tags) {
        const TImportNode* node = Node({"LD0", "XCBR1", t.name});
        ASSERT_NE(node, nullptr) << t.name;
        EXPECT_EQ(NodeValue(node, "DataType"), t.dataType) << t.name;
        EXPECT_EQ(NodeValue(node, "DataTypeMMS"), t.mms) << t.name;
        EXPECT_EQ(node->Record()->imageIndex, t.image) << t.name;
        EXPECT_EQ(node->CheckType(), qrv::util::TCheckType::CheckBox);
    }
    // Groups are tri-state so that they can show a partly ticked branch, tags have a plain box,
    // and the root has none.
    EXPECT_EQ(Node({"LD0"})->CheckType(), qrv::util::TCheckType::TriState);
    EXPECT_EQ(browse_.RootNode()->CheckType(), qrv::util::TCheckType::None);
    // LLN0 and XCBR1 contribute 11 tags each; groups are not counted.
    EXPECT_EQ(browse_.TagCount(), 22);
    // The tag counter every ten tags; then the panel goes.
    EXPECT_NE(std::find(view_.panels.begin(), view_.panels.end(), "Чтение тегов 10"), view_.panels.end());
    EXPECT_EQ(view_.panels.back(), "<hidden>");
    EXPECT_EQ(view_.waits, (std::vector<int>{1000, 1000}));
    EXPECT_TRUE(view_.Enabled(TImportControl::Yes));
    EXPECT_TRUE(view_.Enabled(TImportControl::AddAll));
    EXPECT_TRUE(view_.Enabled(TImportControl::Connect));
    EXPECT_FALSE(view_.Enabled(TImportControl::Select1));
    // Each variable read once, the device list once a pass, and the
    // connection closed.
    EXPECT_EQ(backend_.Calls("GetLogicalDeviceList"), 3);
    EXPECT_EQ(backend_.Calls("Close"), 1);
}

TEST_F(IecBrowseFake, DataSetsMarkTheirMembersWithPositionsAndBlocks) {
    browse_.btnConnectClick();
    const TImportNode* beh = Node({"LD0", "LLN0", "Beh$stVal"});
    ASSERT_NE(beh, nullptr);
    EXPECT_EQ(NodeValue(beh, "DS"), "LD0/LLN0.Events,LD0/LLN0.NoBlock,LD0/LLN0.Meas");
    // The lists run parallel: position 2 in Events, 1 in NoBlock and 6 in Meas.
    EXPECT_EQ(NodeValue(beh, "DSN"), "2,1,6");
    // No block sends NoBlock, so RCB has two groups for three data sets, and a group's index does
    // not give the index in DS.
    EXPECT_EQ(NodeValue(beh, "RCB"), "LD0/LLN0.RP.urcbEv01,LD0/LLN0.BR.brcbEv01{:}LD0/LLN0.RP.urcbMeas");
    // The whole data object's leaves have the positions of the leaves.
    EXPECT_EQ(NodeValue(Node({"LD0", "XCBR1", "Pos$q"}), "DSN"), "4");
    EXPECT_EQ(NodeValue(Node({"LD0", "XCBR1", "Pos$t"}), "DSN"), "5");
    // A data set no block reports gives no RCB group.
    const TImportNode* mag = Node({"LD0", "XCBR1", "A$mag$f"});
    // Positions count from 0, so "0,0" means the first member of both data sets, not an unknown
    // place.
    EXPECT_EQ(NodeValue(mag, "DSN"), "0,0");
    EXPECT_EQ(NodeValue(mag, "RCB"), "LD0/LLN0.RP.urcbMeas");
    // Another FC than the member's is no match; untouched tags get no lines.
    const TImportNode* ctl = Node({"LD0", "XCBR1", "Pos$ctlModel"});
    // NoBlock lists Pos.ctlModel under ST while the tag was read under CF, so the reference
    // matches but the constraint does not.
    EXPECT_FALSE(ctl->Record()->Has("DS"));
    EXPECT_FALSE(ctl->Record()->Has("DSN"));
    EXPECT_FALSE(Node({"LD0", "XCBR1", "Blob$cnt"})->Record()->Has("RCB"));
}

TEST_F(IecBrowseFake, MembersThatCannotBeReadStayAsTheServerGaveThem) {
    // Works on the tables directly, without a browse, so the test opens and closes the connection
    // itself.
    auto connection = backend_.CreateConnection();
    ASSERT_EQ(connection->Connect("x", 102), iec61850::IED_ERROR_OK);
    TIecDataSets sets;
    // The first two members are leaves. Pos.ctlModel cannot be read under ST, so it stays in the
    // list unexpanded; dropping it would shift the positions of the members after it.
    EXPECT_EQ(sets.ListDataSetMembers(*connection, "LD0/LLN0.NoBlock"),
              (Strings{"LD0/XCBR1.A.mag.f[MX]", "LD0/LLN0.Beh.stVal[ST]", "LD0/XCBR1.Pos.ctlModel[ST]"}));
    // The table readers get the device list through this callback. Here it asks the connection
    // directly and drops the error code.
    const TDeviceLister devices = [](iec61850::IIedConnection& c) {
        iec61850::IedError e;
        return c.GetLogicalDeviceList(e);
    };
    EXPECT_EQ(sets.ReadReportBlockTable(*connection, devices), 1);
    ASSERT_EQ(sets.ReportBlocks().size(), 3u);
    // RP blocks come before BR blocks, which is why a tag's RCB value names urcbEv01 ahead of
    // brcbEv01.
    EXPECT_EQ(sets.ReportBlocks()[0].name, "LD0/LLN0.RP.urcbEv01");
    EXPECT_EQ(sets.ReportBlocks()[1].name, "LD0/LLN0.RP.urcbMeas");
    EXPECT_EQ(sets.ReportBlocks()[2].name, "LD0/LLN0.BR.brcbEv01");
    // The block refers to its data set with a $ before the set's name, while the tags' DS value
    // writes a dot there, so the two forms cannot be compared as they stand.
    EXPECT_EQ(sets.ReportBlocks()[2].dataSets, Strings{"LD0/LLN0$Events"});
    // Arrays are walked like structures, their elements named by index.
    std::vector<std::string> members;
    iec61850::IedError error;
    const auto hist =
        connection->GetVariableDescription(error, "LD0/XCBR1.Hist", iec61850::FunctionalConstraintFromText("MX"));
    ASSERT_TRUE(hist);
    for (const auto& c : hist->components) sets.ExpandMemberDescription(c, "LD0/XCBR1.Hist", 1, members, "LD0/XCBR1.Hist[MX]");
    EXPECT_EQ(members, (Strings{"LD0/XCBR1.Hist.vals.0[MX]", "LD0/XCBR1.Hist.vals.1[MX]"}));
    connection->Close();
    // On a closed connection the reader reports -1 and leaves the table empty, so a caller can
    // tell failure from a count.
    EXPECT_EQ(sets.ReadDataSetTable(*connection, devices), -1);
    EXPECT_TRUE(sets.DataSets().empty());
}

TEST_F(IecBrowseFake, FourTimeOutsThenAnAnswerGiveTheTagAndFiveStopPassOne) {
    // The four injected time-outs are used up by the first four reads, and the fifth read of the
    // same variable gets its answer.
    backend_.InjectTimeouts("LD0/XCBR1.Pos.stVal", "ST", 4);
    browse_.btnConnectClick();
    EXPECT_NE(Node({"LD0", "XCBR1", "Pos$stVal"}), nullptr);
    EXPECT_EQ(browse_.TagCount(), 22);

    // The second browse runs on the same objects, so this also shows that the retry count starts
    // afresh for a new connect.
    backend_.InjectTimeouts("LD0/XCBR1.Pos.stVal", "ST", 5);
    browse_.btnConnectClick();
    EXPECT_EQ(Node({"LD0", "XCBR1", "Pos$stVal"}), nullptr);
    EXPECT_EQ(ChildNames(Node({"LD0", "XCBR1"})), Strings{});
    // Pos$stVal is the first tag of XCBR1, so stopping there leaves only the 11 tags of LLN0.
    EXPECT_EQ(browse_.TagCount(), 11);
    // Passes 2 and 3 still ran: the tags read so far are marked.
    EXPECT_EQ(NodeValue(Node({"LD0", "LLN0", "Beh$stVal"}), "DSN"), "2,1,6");
    EXPECT_EQ(view_.status, "Соединение с сервером 127.0.0.1:102 установлено");
}

TEST_F(IecBrowseFake, ConnectFailuresAndEmptyServersLeaveTheTreeEmpty) {
    backend_.RefuseConnects(true);
    browse_.btnConnectClick();
    EXPECT_EQ(view_.status, "Сервер не найден - IED_ERROR_CONNECTION_REJECTED");
    EXPECT_EQ(browse_.RootNode()->ChildCount(), 0);
    EXPECT_FALSE(view_.Enabled(TImportControl::Yes));
    // Connect and No are enabled again after the failure, so the operator can retry or leave; Yes
    // stays off because there is nothing to save.
    EXPECT_TRUE(view_.Enabled(TImportControl::Connect));
    EXPECT_TRUE(view_.Enabled(TImportControl::No));

    for (const char* invalid : {"a\\b", "127.0.0.1:", "127.0.0.1:70000", "nosuchhost.invalid:102"}) {
        view_.server = invalid;
        // An unchanged count of Connect calls proves that a bad address is rejected before the
        // backend is asked.
        const int connects = backend_.Calls("Connect");
        browse_.btnConnectClick();
        EXPECT_EQ(view_.status, "Сервер не найден - IED_ERROR_INVALID_ADDRESS") << invalid;
        EXPECT_EQ(backend_.Calls("Connect"), connects) << invalid;
    }

    // A second browse over an empty model shares the view, so the status and control states
    // checked below are the ones it set last.
    FakeIedBackend empty("{}");
    TIecBrowse browse(empty, context_, view_);
    view_.server = "127.0.0.1";
    browse.btnConnectClick();
    // The status repeats the address as the operator typed it, here without the default port.
    EXPECT_EQ(view_.status, "Соединение с сервером 127.0.0.1 установлено. Logical devices not found");
    EXPECT_FALSE(view_.Enabled(TImportControl::Yes));
    EXPECT_FALSE(view_.Enabled(TImportControl::AddAll));
    EXPECT_FALSE(view_.Enabled(TImportControl::DelAll));
}

TEST_F(IecBrowseFake, ALostConnectionEndsThePassesWithWhatWasRead) {
    backend_.LoseConnectionAfter(6);
    browse_.btnConnectClick();
    // Device list, device directory, LLN0's variables and three reads (of
    // Mod, Mod$stVal and Mod$q).
    EXPECT_EQ(ChildNames(Node({"LD0", "LLN0"})), (Strings{"Mod$stVal", "Mod$q"}));
    EXPECT_EQ(ChildNames(Node({"LD0", "XCBR1"})), Strings{});
    // Two tags were read before the loss, which is enough to offer saving them.
    EXPECT_TRUE(view_.Enabled(TImportControl::Yes));
    EXPECT_TRUE(view_.Enabled(TImportControl::Connect));
    EXPECT_TRUE(view_.Enabled(TImportControl::No));
    // The marking passes need the connection as well, so the tags read before the loss have no
    // data set lines.
    EXPECT_FALSE(Node({"LD0", "LLN0", "Mod$stVal"})->Record()->Has("DS"));
}

TEST_F(IecBrowseFake, ADeviceListErrorShowsOnThePanel) {
    // Connecting itself still succeeds and the first request after it fails. That is why the
    // status below says both that the connection was made and that no devices were found.
    backend_.LoseConnectionAfter(0);
    browse_.btnConnectClick();
    EXPECT_NE(std::find(view_.panels.begin(), view_.panels.end(),
                        " Error reading Logical Devices <<IED_ERROR_CONNECTION_LOST>>"),
              view_.panels.end());
    EXPECT_EQ(view_.status, "Соединение с сервером 127.0.0.1:102 установлено. Logical devices not found");
}

TEST_F(IecBrowseFake, RightClickAndCheckAllTick) {
    browse_.btnConnectClick();
    TImportNode* xcbr = Node({"LD0", "XCBR1"});
    Tick(Node({"LD0", "XCBR1", "Blob$data"}));
    // Blob$data is child 8. The right click ticks the siblings after it, 9 and 10, and leaves 7
    // alone; the group becomes Mixed because only part of its tags is ticked.
    qrv::util::TagTreeMouseDown(browse_.Tree(), Node({"LD0", "XCBR1", "Blob$data"}), true);
    EXPECT_EQ(xcbr->Child(9)->CheckState(), qrv::util::TCheckState::Checked);
    EXPECT_EQ(xcbr->Child(10)->CheckState(), qrv::util::TCheckState::Checked);
    EXPECT_EQ(xcbr->Child(7)->CheckState(), qrv::util::TCheckState::Unchecked);
    EXPECT_EQ(xcbr->CheckState(), qrv::util::TCheckState::Mixed);
    // The last one changes only itself; a group only becomes focused.
    browse_.Tree().SetCheckState(xcbr->Child(10), qrv::util::TCheckState::Unchecked);
    qrv::util::TagTreeMouseDown(browse_.Tree(), xcbr->Child(10), true);
    EXPECT_EQ(xcbr->Child(9)->CheckState(), qrv::util::TCheckState::Checked);
    qrv::util::TagTreeMouseDown(browse_.Tree(), xcbr, true);
    EXPECT_EQ(browse_.Tree().Focused(), xcbr);
    // Child 0 is still unticked, so the right click on the group did not spread to its tags.
    EXPECT_EQ(xcbr->Child(0)->CheckState(), qrv::util::TCheckState::Unchecked);

    qrv::util::CheckAllTags(browse_.Tree(), view_, TImportControl::AddAll, true);
    // The 22 are the tags alone, although their groups are in the same tree.
    EXPECT_EQ(CollectCheckedTags(browse_.Tree()).size(), 22u);
    EXPECT_TRUE(view_.Enabled(TImportControl::AddAll));
    qrv::util::CheckAllTags(browse_.Tree(), view_, TImportControl::DelAll, false);
    EXPECT_TRUE(CollectCheckedTags(browse_.Tree()).empty());
}

TEST_F(IecBrowseFake, RowsOfTickedTagsInTreeOrder) {
    browse_.btnConnectClick();
    // The ticks are set out of tree order on purpose: the rows below start with LLN0 and put
    // Blob$cnt last.
    Tick(Node({"LD0", "XCBR1", "Blob$cnt"}));
    Tick(Node({"LD0", "XCBR1", "Pos$stVal"}));
    Tick(Node({"LD0", "LLN0", "Beh$stVal"}));
    Tick(Node({"LD0", "XCBR1", "Pos$ctlModel"}));
    // A ticked tag under an unticked group counts; the groups do not.
    browse_.Tree().SetCheckState(Node({"LD0", "XCBR1"}), qrv::util::TCheckState::Unchecked);
    const auto tags = CollectCheckedTags(browse_.Tree());
    ASSERT_EQ(tags.size(), 4u);
    // The group names are joined by dots, while the tag's own name keeps its $ signs.
    EXPECT_EQ(BuildFullTagName(Node({"LD0", "XCBR1", "Pos$stVal"})), "LD0.XCBR1.Pos$stVal");
    TTempFolder dir;
    const std::string csv = dir / "qrvimport.csv";
    std::vector<std::string> shown;
    // The fixture's context starts without a message callback; the failing writes further down
    // report through this one.
    context_.showMessage = [&shown](const std::string& t) { shown.push_back(t); };
    // The two tags outside a matching data set get "false;-1" and empty DS and RCB columns. For
    // Pos$ctlModel this holds although NoBlock names it under another constraint.
    EXPECT_EQ(WriteIec61850ImportCsv(csv, BuildIec61850ImportRows(tags), context_), qrv::util::TResultWrite::Written);
    EXPECT_EQ(ReadWholeFile(csv),
              "Name;DataType;Access;Comment;FC;MMSDataType;FullNameInServer;DSMember;DSN;DS;RCB\r\n"
              "LD0.LLN0.Beh$stVal;int32;ReadOnly;;ST;integer;LD0/LLN0.Beh.stVal;true;2,1,6;"
              "LD0/LLN0.Events,LD0/LLN0.NoBlock,LD0/LLN0.Meas;"
              "LD0/LLN0.RP.urcbEv01,LD0/LLN0.BR.brcbEv01{:}LD0/LLN0.RP.urcbMeas;\r\n"
              "LD0.XCBR1.Pos$stVal;string;ReadOnly;;ST;visible-string;LD0/XCBR1.Pos.stVal;true;3;LD0/LLN0.Events;"
              "LD0/LLN0.RP.urcbEv01,LD0/LLN0.BR.brcbEv01;\r\n"
              "LD0.XCBR1.Pos$ctlModel;int32;ReadOnly;;CF;integer;LD0/XCBR1.Pos.ctlModel;false;-1;;;\r\n"
              "LD0.XCBR1.Blob$cnt;uint32;ReadOnly;;SP;unsigned;LD0/XCBR1.Blob.cnt;false;-1;;;\r\n");
    EXPECT_TRUE(shown.empty());
    // An empty path is reported on its own, with a different result and message from a path that
    // cannot be written.
    EXPECT_EQ(WriteIec61850ImportCsv("", {}, context_), qrv::util::TResultWrite::NoPath);
    EXPECT_EQ(shown, Strings{"Не определен файл для сохранения"});
    EXPECT_EQ(WriteIec61850ImportCsv(dir / "no/such/folder/x.csv", {}, context_),
              qrv::util::TResultWrite::NotWritten);
    EXPECT_EQ(shown.back(), "Не удвлось сохранить в " + (dir / "no/such/folder/x.csv"));
}

TEST_F(IecBrowseFake, ASecondConnectRebuildsTheTree) {
    browse_.btnConnectClick();
    Tick(Node({"LD0", "XCBR1", "Pos$stVal"}));
    browse_.btnConnectClick();
    // The count starts again with each connect: adding to the first browse would give 44.
    EXPECT_EQ(browse_.TagCount(), 22);
    EXPECT_EQ(ChildNames(browse_.RootNode()), Strings{"LD0"});
    EXPECT_TRUE(CollectCheckedTags(browse_.Tree()).empty());
    // The data set tables are rebuilt as well, since entries kept from the first browse would
    // repeat the position, as in "3,3".
    EXPECT_EQ(NodeValue(Node({"LD0", "XCBR1", "Pos$stVal"}), "DSN"), "3");
}

}  // namespace
