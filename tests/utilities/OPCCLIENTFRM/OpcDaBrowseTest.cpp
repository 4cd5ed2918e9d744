// The OPC DA browsers and their watchdog against our DA server in the COM
// test host's own process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "OpcDaBrowse.h"
#include "OpcClientFrm.h"
#include "OpcDaConnect.h"
#include "com/ClassObjects.h"
#include "support/ComHost.h"
#include "support/ProgramDataFolder.h"

namespace {

using namespace qrv::opcclient;
using qrv::util::TImportNode;

// Runs the browsers against a live DA server and checks two results: the nodes they hang below
// Root and the lines they write to Log. A test picks ServerText and a model, calls Start, builds a
// browser over Records, Tree and Shared, and walks either the whole tree or one level. Shared
// carries bad groups, the validation mode, the leaf counter and the watchdogs from one browser to
// the next, so tests preset it to steer a walk and read it afterwards. Tests of timeouts put their
// own clock into the host callbacks, except the last browse test, which waits in real time.
class OpcDaBrowse : public ::testing::Test {
protected:
    // ServerText has to hold the wanted server before this is called, because the connection is
    // made here. The test host must be up with its model first, and COM must be initialised on
    // this thread before the connection is asked for.
    void Start(const std::vector<std::string>& model) {
        ASSERT_TRUE(Host.Start(COM_TEST_HOST, Data.Path(), model));
        com::CoInitializeEx(nullptr, com::COINIT_APARTMENTTHREADED);
        ASSERT_TRUE(ConnectOpcServer(ServerText, Server));
        Root = Tree.AddChild(nullptr, Records.Add({"Category=Main", "NameInTree=Импортируемые теги"}, 0));
    }
    // The order matters: the watchdogs and the server pointer are let go while COM is still
    // initialised on this thread. Left to the members' destructors, they would go only after
    // CoUninitialize.
    void TearDown() override {
        Shared.FullWatchdog.reset();
        Shared.TreeWatchdog.reset();
        Server.Reset();
        com::CoUninitialize();
    }
    // The callbacks hold `this` and read ServerText when they are called, not when the host is
    // made. Ticks and Sleep keep their defaults here; a test that needs a simulated clock sets
    // them on its own copy.
    TBrowseHost Host_() {
        TBrowseHost host;
        host.AddMessage = [this](const std::string& line) { Log.push_back(line); };
        host.ServerText = [this] { return ServerText; };
        return host;
    }
    // The index of the first log line equal to `line`, or -1.
    int LineAt(const std::string& line) const {
        auto it = std::find(Log.begin(), Log.end(), line);
        return it == Log.end() ? -1 : int(it - Log.begin());
    }
    // Groups and tags alike, in child order, so a comparison with this list also checks the order
    // of the nodes.
    static std::vector<std::string> Names(const TImportNode* node) {
        std::vector<std::string> names;
        for (int i = 0; i < node->ChildCount(); ++i) names.push_back(node->Child(i)->Record()->Value("NameInTree"));
        return names;
    }

    TProgramDataFolder Data;
    TComHost Host;
    std::string ServerText = "Kavro.PlurexSDKTandilServer.DA";
    com::TComPtr<com::IOPCServer> Server;
    qrv::util::TImportRecordList Records;
    qrv::util::TImportTree Tree;
    TImportNode* Root = nullptr;
    TBrowseShared Shared;
    std::vector<std::string> Log;
};

// A line names only the leaf; the server shows it below N and D, so T1 has the item ID N.D.T1. The
// semicolon in T1's comment is there on purpose: the record must give it back as "Pump_ 1".
const std::vector<std::string> kModel{"da T1 int32 Pump; 1", "da T2 bool", "da T3 string", "da T4 double",
                                      "da T5 uint16"};

TEST_F(OpcDaBrowse, TheFullWalkGivesGroupsAndTagsWithTheirTypesAndAccess) {
    Start(kModel);
    TOPCBrowser browser(Records, Tree, Shared, Host_(), {}, Server.Get());
    browser.BrowseServerTree(Root);
    ASSERT_EQ(Names(Root), std::vector<std::string>{"N"});
    TImportNode* device = Root->Child(0)->Child(0);
    // The lines are compared whole, so their order and the absence of further lines count too.
    EXPECT_EQ(device->Record()->lines, (std::vector<std::string>{"NameInTree=D", "indexinlist=0", "Category=Group"}));
    ASSERT_EQ(Names(device), (std::vector<std::string>{"T1", "T2", "T3", "T4", "T5"}));
    EXPECT_EQ(device->Child(0)->Record()->lines,
              (std::vector<std::string>{"NameInTree=T1", "indexinlist=0", "Category=Tag", "NameTagForQRV=N.D.T1",
                                        "STypeTag=int32", "SDataAccess=ReadWrite", "Comment=Pump_ 1",
                                        "FullNameTag=N.D.T1"}));
    EXPECT_EQ(device->Child(1)->Record()->Value("STypeTag"), "bool");
    EXPECT_EQ(device->Child(1)->Record()->imageIndex, 5);
    EXPECT_EQ(device->Child(2)->Record()->Value("STypeTag"), "string");
    EXPECT_EQ(device->Child(2)->Record()->imageIndex, 6);
    EXPECT_EQ(device->Child(3)->Record()->Value("STypeTag"), "double");
    EXPECT_EQ(device->Child(4)->Record()->Value("STypeTag"), "uint16");
    EXPECT_EQ(device->Child(0)->CheckType(), qrv::util::TCheckType::CheckBox);
    EXPECT_EQ(device->CheckType(), qrv::util::TCheckType::TriState);
    // Back at 0, the walk has gone up as many levels as it went down; the log lines below show the
    // same nesting, N around D.
    EXPECT_EQ(browser.Depth(), 0);
    EXPECT_GE(LineAt("Received groups: N"), 0);
    EXPECT_LT(LineAt("Go Down: N"), LineAt("Go Down: D"));
    EXPECT_GE(LineAt("Received tags: T1 | T2 | T3 | T4 | T5"), 0);
    EXPECT_GE(LineAt("Validate 5 N.D.T1|N.D.T2|N.D.T3|N.D.T4|N.D.T5"), 0);
    EXPECT_LT(LineAt("Go Up: D"), LineAt("Go Up: N"));
    EXPECT_EQ(Shared.Reinit, 0);
}

// Item IDs of up to 499 UTF-16 units are taken ("N.D." and 495 letters,
// also when each letter takes two bytes in UTF-8); one unit more is
// dropped with a log line.
TEST_F(OpcDaBrowse, ItemIdsOfAtMost499UnitsAreTaken) {
    // "N.D." takes 4 units, so 495 letters make 499, which is kept, and 496 make 500, which is
    // dropped.
    const std::string kept(495, 'k'), dropped(496, 'd');
    std::string cyrillic;
    // In UTF-8 these letters take 990 bytes, so a limit counted in bytes instead of UTF-16 units
    // would drop this item.
    for (int i = 0; i < 495; ++i) cyrillic += "ж";
    Start({"da " + kept + " int32", "da " + dropped + " int32", "da " + cyrillic + " int32"});
    TOPCBrowser browser(Records, Tree, Shared, Host_(), {}, Server.Get());
    browser.BrowseServerTree(Root);
    ASSERT_EQ(Names(Root), std::vector<std::string>{"N"});
    EXPECT_EQ(Names(Root->Child(0)->Child(0)), (std::vector<std::string>{kept, cyrillic}));
    EXPECT_GE(LineAt("Skip too long item ID N.D." + dropped), 0);
}

TEST_F(OpcDaBrowse, TheLimitWindowKeepsTheThirdAndFourthLeaves) {
    Start(kModel);
    // The 2 and 3 are the first and last leaf to keep, counted from 0 and both included: T1 is 0,
    // so T3 and T4 stay.
    TOPCBrowser browser(Records, Tree, Shared, Host_(), {true, 2, 3, false}, Server.Get());
    browser.BrowseServerTree(Root);
    ASSERT_EQ(Root->ChildCount(), 1);
    EXPECT_EQ(Names(Root->Child(0)->Child(0)), (std::vector<std::string>{"T3", "T4"}));
    // The counter runs over the leaves outside the window as well, hence 5 and not 2.
    EXPECT_EQ(Shared.Counter, 5u);
}

TEST_F(OpcDaBrowse, WithoutValidationEveryTagIsAReadOnlyFloat) {
    Start(kModel);
    // Mode 2 asks the server nothing about the items, so T2, a bool in the model, is listed with
    // the default type and access.
    Shared.ValidateMode = 2;
    TOPCBrowser browser(Records, Tree, Shared, Host_(), {}, Server.Get());
    browser.BrowseServerTree(Root);
    TImportNode* device = Root->Child(0)->Child(0);
    ASSERT_EQ(device->ChildCount(), 5);
    EXPECT_EQ(device->Child(1)->Record()->Value("STypeTag"), "float");
    EXPECT_EQ(device->Child(1)->Record()->Value("SDataAccess"), "ReadOnly");
    EXPECT_GE(LineAt("No Validate 5"), 0);
}

TEST_F(OpcDaBrowse, ABadGroupIsSkippedAndALevelWithoutLeavesDropsItsEmptyLastGroup) {
    Start(kModel);
    // A bad group is known by its own name, not by its path: "D", not "N.D".
    Shared.BadGroups = {"D"};
    TOPCBrowser browser(Records, Tree, Shared, Host_(), {}, Server.Get());
    browser.BrowseServerTree(Root);
    // N has no leaves, so its last group D, left empty, goes again; so
    // does N at the root, which has no leaves either.
    EXPECT_EQ(Root->ChildCount(), 0);
    // D is still received in the listing of N; it is skipped only when the walk would enter it.
    EXPECT_GE(LineAt("Received groups: D"), 0);
    EXPECT_GE(LineAt("Skip bad group : D"), 0);
    EXPECT_EQ(LineAt("Go Down: D"), -1);
}

TEST_F(OpcDaBrowse, AMoveTheWatchdogDoesNotMakeInTimeMakesTheGroupBadAndAsksForAReconnect) {
    Start(kModel);
    TBrowseHost host = Host_();
    host.ServerText = [] { return std::string("Nothing.Here"); };  // the watchdog never connects
    uint64_t now = 0;
    host.Ticks = [&] { return now; };
    // No time really passes: a sleep of 5 ms counts as 2500 ticks, which is already past the limit
    // of about 2000. Nothing has to be waited for, since this watchdog can never succeed.
    host.Sleep = [&](int ms) { now += uint64_t(ms) * 500; };
    TOPCBrowser browser(Records, Tree, Shared, host, {}, Server.Get());
    browser.BrowseServerTree(Root);
    EXPECT_GE(now, 2001u);
    EXPECT_EQ(Shared.BadGroups, std::vector<std::string>{"N"});
    EXPECT_GE(LineAt("Bad group : N"), 0);
    EXPECT_GE(LineAt("Received bad group : N. Reinit connection"), 0);
    EXPECT_EQ(Shared.Reinit, 1);
    // The group that timed out keeps its node, with nothing below it.
    EXPECT_EQ(Names(Root), std::vector<std::string>{"N"});
    EXPECT_EQ(Root->Child(0)->ChildCount(), 0);
}

TEST_F(OpcDaBrowse, TheTreeWiseBrowserListsOneLevelAlongItsPath) {
    Start(kModel);
    TINTOPCBrowser browser(Records, Tree, Shared, Host_(), {}, Server.Get());
    browser.BrowseNodeLevel("", Root);
    ASSERT_EQ(Names(Root), std::vector<std::string>{"N"});
    // Unlike the full walk's records, these start with the full path, the form in which
    // BrowseNodeLevel takes the level to list.
    EXPECT_EQ(Root->Child(0)->Record()->lines,
              (std::vector<std::string>{"FullNameInTree=N", "NameInTree=N", "indexinlist=0", "Category=Group"}));
    EXPECT_GE(LineAt("Received tags: "), 0);  // no leaves at the root
    browser.BrowseNodeLevel("N", Root->Child(0));
    ASSERT_EQ(Names(Root->Child(0)), std::vector<std::string>{"D"});
    EXPECT_EQ(Root->Child(0)->Child(0)->Record()->Value("FullNameInTree"), "N.D");
    // LineAt finds the first match, and the level before has already logged "Go Down: N"; without
    // the clearing the order check would look at the old lines.
    Log.clear();
    TImportNode* device = Root->Child(0)->Child(0);
    browser.BrowseNodeLevel("N.D", device);
    ASSERT_EQ(Names(device), (std::vector<std::string>{"T1", "T2", "T3", "T4", "T5"}));
    EXPECT_EQ(device->Child(0)->Record()->Value("FullNameTag"), "N.D.T1");
    EXPECT_EQ(device->Child(0)->Record()->Value("SDataAccess"), "ReadWrite");
    const std::vector<std::string> order{"Go Down: N", "Go Down: D", "Received groups: ",
                                         "Received tags: T1 | T2 | T3 | T4 | T5", "Go Up: D", "Go Up: N"};
    // Each line must stand after the one before it. A missing line gives -1, which is never
    // greater than `last`, so it fails as well.
    int last = -1;
    for (const auto& line : order) {
        EXPECT_GT(LineAt(line), last) << line;
        last = LineAt(line);
    }
    // Every level starts at the root again: the same level twice gives the same.
    browser.BrowseNodeLevel("N.D", Root);
    // Nodes are added to those already there: N from the first call and the five tags of D make 6.
    EXPECT_EQ(Root->ChildCount(), 6);
}

TEST_F(OpcDaBrowse, TheTreeWiseBrowserStopsAtABadPartAndReplacesAWatchdogThatTimedOut) {
    Start(kModel);
    Shared.BadGroups = {"D"};
    TINTOPCBrowser browser(Records, Tree, Shared, Host_(), {}, Server.Get());
    browser.BrowseNodeLevel("N.D", Root);
    EXPECT_EQ(Root->ChildCount(), 0);
    // The index of the path part where the descent stopped: N is 0, D is 1. Only N was entered, so
    // only N is left again.
    EXPECT_EQ(browser.StopIndex(), 1);
    EXPECT_GE(LineAt("Skip bad group : D"), 0);
    EXPECT_GE(LineAt("Go Up: N"), 0);
    EXPECT_EQ(LineAt("Go Up: D"), -1);

    // A part the server does not have: the watchdog's move fails, the
    // request times out, the part turns bad and the watchdog is replaced.
    Shared.BadGroups.clear();
    TTHROPCBrowser* old = Shared.TreeWatchdog.get();
    TBrowseHost host = Host_();
    uint64_t now = 0;
    host.Ticks = [&] { return now; };
    // Time runs ten times faster, so some 200 ms of requested sleep reach the limit. The real
    // pause of 1 ms lets the watchdog run meanwhile, as its move into N has to succeed before the
    // one into X times out.
    host.Sleep = [&](int ms) { now += uint64_t(ms) * 10; std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    TINTOPCBrowser second(Records, Tree, Shared, host, {}, Server.Get());
    // Read after the browser is built, so that only a replacement made during the browse counts as
    // a new watchdog.
    old = Shared.TreeWatchdog.get();
    second.BrowseNodeLevel("N.X", Root);
    EXPECT_EQ(Shared.BadGroups, std::vector<std::string>{"X"});
    EXPECT_NE(Shared.TreeWatchdog.get(), old);
    EXPECT_EQ(second.StopIndex(), 1);
    // The replacement stands below N as its browser does: going up works.
    EXPECT_EQ(Shared.BadGroups.size(), 1u);
    second.BrowseNodeLevel("N", Root);
    EXPECT_EQ(Names(Root), std::vector<std::string>{"D"});
}

TEST_F(OpcDaBrowse, ABatchWhoseEveryItemIsRejectedIsSentAgainWithAddItemsForTheRestOfTheProcess) {
    Start(kModel);
    TOPCBrowser browser(Records, Tree, Shared, Host_(), {}, Server.Get());
    // The vectors run parallel, one entry per item, and have to keep the same length; that is why
    // all of them are cut to 1 before the second batch.
    std::vector<std::string> ids{"No.Such.A", "No.Such.B"}, names(2, "float"), access(2, "ReadOnly"), comments(2);
    std::vector<com::VARTYPE> types(2, com::VT_R4);
    EXPECT_TRUE(browser.ValidateItemBatch(ids, types, names, access, comments));
    EXPECT_EQ(Log, (std::vector<std::string>{"Validate 2 No.Such.A|No.Such.B", "AddItems 2 No.Such.A|No.Such.B"}));
    // A rejected item is marked by its emptied ID, while the call itself still returns true.
    EXPECT_EQ(ids, (std::vector<std::string>{"", ""}));
    // The mode stays in Shared, so the next batch goes straight to AddItems and logs no "Validate"
    // line.
    EXPECT_EQ(Shared.ValidateMode, 1);
    Log.clear();
    ids = {"N.D.T1"};
    types.resize(1);
    names.resize(1);
    access.resize(1);
    comments.resize(1);
    EXPECT_TRUE(browser.ValidateItemBatch(ids, types, names, access, comments));
    EXPECT_EQ(Log, std::vector<std::string>{"AddItems 1 N.D.T1"});
    EXPECT_EQ(ids, std::vector<std::string>{"N.D.T1"});
    EXPECT_EQ(names[0], "int32");
}

TEST_F(OpcDaBrowse, ThisMachinesNameAsTheHostReachesTheLocalServer) {
    Start(kModel);
    com::TComPtr<com::IOPCServer> remote;
    std::vector<std::string> lines;
    const std::string host = LocalComputerName();
    ASSERT_FALSE(host.empty());
    EXPECT_TRUE(ConnectOpcServer(host + "\\" + ServerText, remote, [&](const std::string& l) { lines.push_back(l); }));
    EXPECT_TRUE(remote);
    // These lines show that the remote way was taken, although the name is this machine's own.
    EXPECT_EQ(lines, (std::vector<std::string>{"REMCLSIDFromProgID", "CoClassCreator::CreateRemote"}));
    lines.clear();
    // Names under .invalid are reserved never to resolve, so the ProgID lookup fails and no
    // creation is tried.
    EXPECT_FALSE(ConnectOpcServer("elsewhere.invalid\\" + ServerText, remote, [&](const std::string& l) { lines.push_back(l); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"REMCLSIDFromProgID", "Error REMCLSIDFromProgID"}));
}

// Against the fake DA server of the host: types our own server never gives.
TEST_F(OpcDaBrowse, AnItemWhoseDataTypePropertyHasNoNameIsDroppedAndOneWithoutThePropertyIsAFloat) {
    ServerText = "Kavro.FakeDA";
    // After the item ID come the type that validation gives, the type in the data type property
    // ("-" for none) and the comment. So G.cy validates as VT_R8 (5) but has the property VT_CY
    // (6), and 8197 is 8192 + 5, VT_ARRAY | VT_R8.
    Start({"fakeda tree", "fakeitem G.ok 3 3 Pump; 2", "fakeitem G.cy 5 6", "fakeitem G.arr 5 8197",
           "fakeitem G.cyraw 6 -", "fakeitem G.r8 6 5", "fakeitem G.none 3 -"});
    TOPCBrowser browser(Records, Tree, Shared, Host_(), {}, Server.Get());
    browser.BrowseServerTree(Root);
    ASSERT_EQ(Names(Root), std::vector<std::string>{"G"});
    TImportNode* group = Root->Child(0);
    // VT_CY (6) and VT_ARRAY | VT_R8 from property 1 drop the item; a
    // validation type VT_CY without a readable property is listed as float.
    ASSERT_EQ(Names(group), (std::vector<std::string>{"ok", "cyraw", "r8", "none"}));
    EXPECT_EQ(group->Child(0)->Record()->lines,
              (std::vector<std::string>{"NameInTree=ok", "indexinlist=0", "Category=Tag", "NameTagForQRV=G.ok",
                                        "STypeTag=int32", "SDataAccess=ReadWrite", "Comment=Pump_ 2",
                                        "FullNameTag=G.ok"}));
    EXPECT_EQ(group->Child(1)->Record()->Value("STypeTag"), "float");
    // The index counts places in the received list, dropped items included: ok is 0, cy 1, arr 2,
    // cyraw 3.
    EXPECT_EQ(group->Child(1)->Record()->Value("indexinlist"), "3");
    EXPECT_EQ(group->Child(1)->Record()->imageIndex, 6);  // by its VARTYPE, VT_CY
    // The property replaces the validation's type when it is read.
    EXPECT_EQ(group->Child(2)->Record()->Value("STypeTag"), "double");
    EXPECT_EQ(group->Child(3)->Record()->Value("STypeTag"), "int32");
    EXPECT_GE(LineAt("Validate 6 G.ok|G.cy|G.arr|G.cyraw|G.r8|G.none"), 0);
}

// The real clock: the watchdog's move into X never returns; the browser
// gives X up, leaves the stuck watchdog to itself and carries on with a new
// one that stands below A as the browser does.
TEST_F(OpcDaBrowse, TheTreeWiseBrowserGivesUpAGroupWhoseMoveHangsAndGoesOnWithANewWatchdog) {
    ServerText = "Kavro.FakeDA";
    Start({"fakeda tree", "fakeitem A.X.x1 3 3", "fakeitem A.a1 3 3", "fakehang X"});
    TINTOPCBrowser browser(Records, Tree, Shared, Host_(), {}, Server.Get());
    // Kept only to compare addresses; it must not be followed once the browser has given this
    // watchdog up.
    const TTHROPCBrowser* stuck = Shared.TreeWatchdog.get();
    const auto start = std::chrono::steady_clock::now();
    browser.BrowseNodeLevel("A.X", Root);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2001));
    EXPECT_EQ(Shared.BadGroups, std::vector<std::string>{"X"});
    EXPECT_NE(Shared.TreeWatchdog.get(), stuck);
    EXPECT_EQ(browser.StopIndex(), 1);
    EXPECT_EQ(Root->ChildCount(), 0);
    const std::vector<std::string> order{"Go Down: A", "Go Down: X", "Bad group : X", "Go Up: A"};
    int last = -1;
    for (const auto& line : order) {
        EXPECT_GT(LineAt(line), last) << line;
        last = LineAt(line);
    }
    // "Go Down: X" is logged before the watchdog tries the move, but the browser itself never
    // entered X and so has no level to leave.
    EXPECT_EQ(LineAt("Go Up: X"), -1);
    Log.clear();
    browser.BrowseNodeLevel("A", Root);
    // X, though bad, is still listed as a group, ahead of the leaf a1; the log shows it as
    // skipped.
    EXPECT_EQ(Names(Root), (std::vector<std::string>{"X", "a1"}));
    EXPECT_GE(LineAt("Skip bad group : X"), 0);
    EXPECT_EQ(LineAt("Bad group : A"), -1);
}

TEST(OpcDaServerText, TheFourFormsAreParsed) {
    auto local = ParseServerText("A.B");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->ProgId, "A.B");
    EXPECT_TRUE(local->Host.empty());
    EXPECT_FALSE(local->Clsid);
    // In the text itself this is one backslash after the host and two before the CLSID.
    auto remote = ParseServerText("myhost\\P\\\\{7C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5}");
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->Host, "myhost");
    EXPECT_EQ(remote->ProgId, "P");
    ASSERT_TRUE(remote->Clsid);
    EXPECT_EQ(remote->Clsid->Data1, 0x7C1D2E3Fu);
    EXPECT_FALSE(ParseServerText("P\\\\C"));  // no CLSID after the two backslashes
    // With two double backslashes no CLSID is split off; the first backslash still ends the host,
    // which gives "a".
    auto three = ParseServerText("a\\\\b\\\\c");  // three pieces: the text whole
    ASSERT_TRUE(three);
    EXPECT_FALSE(three->Clsid);
    EXPECT_EQ(three->Host, "a");
}

}  // namespace
