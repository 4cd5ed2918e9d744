/*
 * Builds small project trees in memory, runs the model builder over them and checks what comes
 * out. Key=Value lines on tree elements go in; the results are read from the runtime model and its
 * lists, from the tag and topic registries, and from Serving, which records what was handed to the
 * outward interfaces. The builder also writes keys back into the tree, so some tests look at the
 * elements again after the build. Tests that loop over cases clear the tree before each one and
 * build again in the same fixture, so they also rely on a build replacing the results of the one
 * before.
 */
#include "runtime/RunTimeModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BuilderFixture.h"
#include "support/MoFile.h"
#include "config/ScriptTextCodec.h"
#include "core/CommNode.h"
#include "core/Device.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/TagTypes.h"
#include "win/TextCodec.h"

namespace qrv {
namespace {

using config::TreeNode;

// Adds short forms for tree elements to the base fixture. They return the new element, so calls
// can be nested to build a branch from the inside out.
class RunTimeModelBuilderTest : public testing::BuilderTest {
protected:
    // The node type decides which keys the builder reads and writes back, so serial, plug-in and
    // program tests pass their own type instead of the TCP default.
    TreeNode* Node(TreeNode* main, const std::string& name, const std::string& type = "TCPIP") {
        return Add(main,
                   {"Category=Bus", "NameInTree=" + name, "TypeNode=" + type, "Enabled=true"});
    }
    // The extra lines are appended after the fixed ones, so a test can add keys without repeating
    // the identity of the element.
    TreeNode* Device(TreeNode* node, const std::string& name,
                     std::initializer_list<std::string> extra = {}) {
        TreeNode* added = Add(node, {"Category=Device", "NameInTree=" + name, "Enabled=true"});
        for (const auto& line : extra) added->Properties().AddLine(line);
        return added;
    }
    // The level given here is just stored text. The builder goes by the element's place in the
    // tree, so a wrong number here wouldn't move the element.
    TreeNode* Element(TreeNode* parent, const std::string& kind, const std::string& name, int level,
                      std::initializer_list<std::string> extra = {}) {
        TreeNode* added = Add(parent, {"Category=" + kind, "NameInTree=" + name,
                                       "Level=" + std::to_string(level), "Enabled=true"});
        for (const auto& line : extra) added->Properties().AddLine(line);
        return added;
    }
    TTeg* Tag(const std::string& fullName) { return Core.Registries.FindTagByName(fullName); }
    // A missing owner becomes "none", so a comparison fails with a readable message instead of
    // dereferencing null.
    std::string NameOf(const TBaseDevice* device) {
        return device ? win::Utf16ToUtf8(device->Name) : "none";
    }
};

TEST_F(RunTimeModelBuilderTest, FixtureProjectBuilds) {
    TreeNode* node = Node(Main(), "N");
    TreeNode* sub = Element(Device(node, "D"), "SubDevice", "S", 3);
    Element(Element(sub, "Group", "G", 4), "Teg", "T", 5, {"Type=float"});
    ASSERT_EQ(Build(), "");

    // Neither key was put on the node: the build fills in its defaults and stores them in the tree
    // as text.
    EXPECT_EQ(node->Properties().Value("TimeOutConnection"), "10");
    EXPECT_EQ(node->Properties().Value("CreateLogFile"), "0");
    TTeg* tag = Tag("N.D.S.G.T");
    ASSERT_NE(tag, nullptr);
    ASSERT_EQ(Runtime.Lists.RunTimeTagList.size(), 1u);
    EXPECT_TRUE(
        Runtime.Lists.RunTimeTagList[0].Text.starts_with("N.D.S.G.T=VT_EMPTY,OUT_OF_SERVICE,"));
    // The list entry and the tag share one request record, and the record points back to its tag,
    // so either can be reached from the other.
    EXPECT_EQ(Runtime.Lists.RunTimeTagList[0].Record, tag->RequestRecord.get());
    EXPECT_EQ(tag->RequestRecord->Quality, 0xFFFE);
    EXPECT_EQ(tag->RequestRecord->Tag, tag);
    // The owner is the nearest enclosing subdevice, not the device D above it; the group in
    // between owns nothing.
    EXPECT_EQ(NameOf(tag->Device), "S");
    ASSERT_EQ(Runtime.Model->Nodes.size(), 1u);
    TCommNode& built = *Runtime.Model->Nodes[0];
    EXPECT_EQ(built.TimeOutConnection, 10);
    EXPECT_EQ(built.TreeNode, node);
    EXPECT_EQ(built.AllTags, std::vector<TTeg*>{tag});
    EXPECT_EQ(Runtime.ModelBuildState.load(), 0);
    ASSERT_EQ(Serving.Items.size(), 1u);
    EXPECT_EQ(Serving.Items[0].FullName, "N.D.S.G.T");
    EXPECT_EQ(Serving.Items[0].VarType, VarType::R4);
}

// The full name puts subdevices before groups whatever their nesting. Under E the group G holds
// the subdevice S, yet the tag is N.E.S.G.T2 and not N.E.G.S.T2.
TEST_F(RunTimeModelBuilderTest, SubdeviceNamesComeBeforeGroupNames) {
    TreeNode* device = Device(Node(Main(), "N"), "D");
    TreeNode* sub = Element(device, "SubDevice", "S", 3);
    Element(Element(sub, "Group", "G", 4), "Teg", "T1", 5);
    // Child 0 of the first element is the node N made above, so both devices hang below the same
    // node.
    TreeNode* device2 = Device(Tree.GetFirst()->Child(0), "E");
    TreeNode* group = Element(device2, "Group", "G", 3);
    Element(Element(group, "SubDevice", "S", 4), "Teg", "T2", 5);
    Element(device2, "Teg", "T3", 3);
    ASSERT_EQ(Build(), "");
    EXPECT_NE(Tag("N.D.S.G.T1"), nullptr);
    EXPECT_NE(Tag("N.E.S.G.T2"), nullptr);
    ASSERT_NE(Tag("N.E.T3"), nullptr);
    // With no subdevice on the way up, the device itself owns the tag.
    EXPECT_EQ(NameOf(Tag("N.E.T3")->Device), "E");
    EXPECT_EQ(NameOf(Tag("N.E.S.G.T2")->Device), "S");
}

TEST_F(RunTimeModelBuilderTest, NestedSubdevicesAndGroupsFindTheirOwners) {
    TreeNode* device = Device(Node(Main(), "N"), "D");
    TreeNode* outer = Element(device, "SubDevice", "S", 3);
    TreeNode* inner = Element(outer, "SubDevice", "S2", 4);
    Element(inner, "Teg", "A", 5);
    // A group beside the nested subdevice belongs to the enclosing one.
    Element(Element(outer, "Group", "G", 4), "Teg", "B", 5);
    // A group directly below the device ends the subdevice path.
    Element(Element(device, "Group", "H", 3), "Teg", "C", 4);
    ASSERT_EQ(Build(), "");

    // The node's device list holds a base type. The cast is unchecked, so it depends on entry 0
    // being the device added above.
    auto& built = static_cast<TDevice&>(*Runtime.Model->Nodes[0]->Devices[0]);
    // A count of one shows that S2 hangs below S and isn't also listed flat under the device.
    ASSERT_EQ(built.SubDevices.size(), 1u);
    TSubDevice& s = *built.SubDevices[0];
    ASSERT_EQ(s.SubDevices.size(), 1u);
    EXPECT_EQ(s.SubDevices[0]->ParentSubDevice, &s);
    // A nested subdevice keeps a link to the device at the top of its branch as well as one to its
    // direct parent.
    EXPECT_EQ(s.SubDevices[0]->ParentDevice, &built);
    EXPECT_EQ(NameOf(Tag("N.D.S.S2.A")->Device), "S2");
    ASSERT_NE(Tag("N.D.S.G.B"), nullptr);
    EXPECT_EQ(NameOf(Tag("N.D.S.G.B")->Device), "S");
    ASSERT_NE(Tag("N.D.H.C"), nullptr);
    EXPECT_EQ(NameOf(Tag("N.D.H.C")->Device), "D");
}

// The tree gives an element's level and its Category its kind, on whatever
// line: what a file stored as Level, wrong or missing, never ends a build.
TEST_F(RunTimeModelBuilderTest, TheLevelIsTheTreesNotTheStoredOne) {
    for (const std::string stored : {"x", "2", "14", "", "99"}) {
        // Without this the next case would add a second N.D.S.T beside the first.
        Tree.Clear();
        TreeNode* device = Device(Node(Main(), "N"), "D");
        // The name stands before the category here, the reverse of the helpers, so a reader that
        // relied on line positions would fail.
        TreeNode* sub = Add(device, {"NameInTree=S", "Category=SubDevice", "Level=" + stored, "Enabled=true"});
        Add(sub, {"NameInTree=T", "Category=Teg", "Level=" + stored, "Enabled=true"});
        EXPECT_EQ(Build(), "") << stored;
        ASSERT_NE(Tag("N.D.S.T"), nullptr) << stored;
        EXPECT_EQ(NameOf(Tag("N.D.S.T")->Device), "S");
    }
}

// Where the tree puts an element below its deepest level, or a tag
// straight under a node, the build ends naming it.
TEST_F(RunTimeModelBuilderTest, AnElementOutOfItsLevelsEndsTheBuildNamingIt) {
    // The node is level 1, the device 2, and groups fill levels 3 to depth - 1. Depth 14 gives G3
    // to G13 with the tag on level 14, which builds. Depth 15 adds G14, a group one level too
    // deep, so the error names it before the tag is reached. Depth 2 skips the device and puts the
    // tag straight under the node.
    for (const int depth : {14, 15, 2}) {
        Tree.Clear();
        TreeNode* parent = Node(Main(), "N");
        if (depth > 2) parent = Device(parent, "D");
        for (int level = 3; level < depth; ++level)
            parent = Add(parent, {"Category=Group", "NameInTree=G" + std::to_string(level), "Level=3"});
        Add(parent, {"Category=Teg", "NameInTree=Deep", "Level=3", "Enabled=true"});
        // Puts the runtime in the state of a build under way, so that the checks below prove the
        // failure path resets both values rather than finding them untouched.
        Runtime.BuilderBusy = true;
        Runtime.ModelBuildState = 1;
        const std::string error = Build();
        if (depth == 14) {
            EXPECT_EQ(error, "");
            continue;
        }
        // A group may stand one level less deep than a tag.
        EXPECT_NE(error.find(depth == 15 ? "G14" : "Deep"), std::string::npos) << depth << ": " << error;
        // A failed build leaves no partly filled model behind.
        EXPECT_EQ(Runtime.Model, nullptr);
        EXPECT_EQ(Runtime.ModelBuildState.load(), 0);
        EXPECT_FALSE(Runtime.BuilderBusy);
    }
}

// One table covers three independent mappings: the type name to its code, the type and the
// project's 64-bit setting to the served variant type, and the access name to its code and rights.
TEST_F(RunTimeModelBuilderTest, TypesAndAccess) {
    struct Case {
        const char* type;
        const char* access;
        // Value of ConversionOPCDAInt64 on the Main element, so it applies to the project and not
        // to a single tag.
        const char* conversion;
        int32_t code;
        uint16_t var;
        // Stays 0 for the types here that aren't 64-bit. An empty setting and "string" both give
        // 1, although the first row serves VarType::I8 and the second VarType::BStr, so this code
        // alone doesn't tell the served type.
        int32_t int64Conversion;
        int32_t accessCode;
        // A bit mask as OPC DA defines it: 1 is readable, 2 is writable, 3 is both. It isn't the
        // access code, where ReadWrite is 0.
        int32_t rights;
    };
    // The last row holds the fallbacks. Names are matched with their case, so "Float" isn't
    // "float" and gets code 12 served as a string, and the unknown access "Read" is treated as
    // ReadWrite.
    const Case cases[] = {
        {"bool", "ReadOnly", "", 1, VarType::Bool, 0, 1, 1},
        {"int64", "ReadWrite", "", 8, VarType::I8, 1, 0, 3},
        {"uint64", "ReadWrite", "string", 9, VarType::BStr, 1, 0, 3},
        {"int64", "WriteOnly", "int32", 8, VarType::I4, 2, 2, 2},
        {"uint64", "ReadWrite", "int32", 9, VarType::UI4, 2, 0, 3},
        {"int64", "ReadWrite", "int64", 8, VarType::I8, 4, 0, 3},
        {"uint64", "ReadWrite", "other", 9, VarType::UI8, 5, 0, 3},
        {"datetime", "ReadWrite", "", 13, VarType::Date, 0, 0, 3},
        {"bytestring", "ReadWrite", "", 15, VarType::BStr, 0, 0, 3},
        {"Float", "Read", "", 12, VarType::BStr, 0, 0, 3},
    };
    for (const auto& c : cases) {
        Tree.Clear();
        TreeNode* device =
            Device(Node(Main({std::string("ConversionOPCDAInt64=") + c.conversion}), "N"), "D");
        // An unknown type or access never takes the previous tag's values.
        Element(device, "Teg", "P", 3, {"Type=double", "Access=ReadOnly"});
        Element(device, "Teg", "T", 3,
                {std::string("Type=") + c.type, std::string("Access=") + c.access});
        ASSERT_EQ(Build(), "");
        TTeg* tag = Tag("N.D.T");
        ASSERT_NE(tag, nullptr);
        // Bindings follow the order of the tags in the tree: P is 0, so T is 1.
        const TTagBinding& binding = Runtime.Lists.Bindings.at(1);
        EXPECT_EQ(tag->Type, c.code) << c.type;
        EXPECT_EQ(tag->RequestRecord->TypeCode, c.code) << c.type;
        EXPECT_EQ(binding.VarType, c.var) << c.type << " " << c.conversion;
        EXPECT_EQ(tag->Int64Conversion, c.int64Conversion) << c.type << " " << c.conversion;
        EXPECT_EQ(tag->Access, c.accessCode) << c.access;
        EXPECT_EQ(binding.AccessRights, c.rights) << c.access;
    }
}

// Invisible wins over IsHDA: the hidden tag stays in the registry and the runtime list but gets no
// history, no served item and no entry in the history list.
TEST_F(RunTimeModelBuilderTest, InvisibleHistorizedTagIsListedButNotServed) {
    TreeNode* device = Device(Node(Main(), "N"), "D");
    Element(device, "Teg", "Hidden", 3, {"Invisible=true", "IsHDA=true"});
    Element(device, "Teg", "Shown", 3, {"IsHDA=true", "HDACountRecords=x"});
    ASSERT_EQ(Build(), "");
    EXPECT_EQ(Runtime.Lists.RunTimeTagList.size(), 2u);
    ASSERT_NE(Tag("N.D.Hidden"), nullptr);
    EXPECT_EQ(Tag("N.D.Hidden")->RequestRecord->History, nullptr);
    // -1 means the tag has no served row. Shown is binding 1 but row 0, because rows count served
    // tags while bindings count all of them, so the two indexes can't be exchanged.
    EXPECT_EQ(Runtime.Lists.Bindings[0].DARow, -1);
    EXPECT_EQ(Runtime.Lists.Bindings[1].DARow, 0);
    ASSERT_EQ(Serving.Items.size(), 1u);
    EXPECT_EQ(Serving.Items[0].FullName, "N.D.Shown");
    ASSERT_EQ(Runtime.Lists.HDATagList.size(), 1u);
    EXPECT_EQ(Runtime.Lists.HDATagList[0].FullName, "N.D.Shown");
    // "x" isn't a number, so the count falls back to its default.
    EXPECT_EQ(Tag("N.D.Shown")->HDACountRecords, 4080);
}

TEST_F(RunTimeModelBuilderTest, TagSettingsAndKeysWrittenBack) {
    TreeNode* device = Device(Node(Main(), "N"), "D");
    // BoundMax is given without IsBoundMax. The limit is still read, so its value doesn't show
    // whether the limit is in force.
    TreeNode* tag = Element(device, "Teg", "T", 3,
                            {"KoffA=2.5", "KoffB=-1", "TegCalculation=true", "BoundMax=50"});
    ASSERT_EQ(Build(), "");
    TTeg* built = Tag("N.D.T");
    EXPECT_FALSE(built->ReadAfterWrite);
    EXPECT_DOUBLE_EQ(built->KoffA, 2.5);
    EXPECT_DOUBLE_EQ(built->KoffB, -1);
    EXPECT_TRUE(built->TegCalculation);
    EXPECT_DOUBLE_EQ(built->BoundMax, 50);
    EXPECT_EQ(built->IsProtocolTag, 1);
    // The defaults checked from here on are written to the tag and the device, each into its own
    // properties.
    EXPECT_EQ(tag->Properties().Value("CreateLogFile"), "0");
    EXPECT_EQ(device->Properties().Value("RepeatCountForWrite"), "3");
    EXPECT_EQ(device->Properties().Value("CreateLogFile"), "0");
}

// The parity codes 0 to 4 and the stop bit codes 0 to 2 are the numbers Win32 uses for a serial
// port, so 1.5 stop bits is 1 and 2 stop bits is 2.
TEST_F(RunTimeModelBuilderTest, SerialNodeSettings) {
    struct Case {
        const char* parity;
        const char* stop;
        int parityCode;
        int stopCode;
    };
    // Text that isn't recognised gives code 0 for either key. The last row differs from "Нечет"
    // just in its first letter's case and so reads as no parity.
    const Case cases[] = {{"Нет", "1", 0, 0},   {"Не используется", "1.5", 0, 1},
                          {"Нечет", "2", 1, 2}, {"Чет", "x", 2, 0},
                          {"Марк", "", 3, 0},   {"Пробел", "1", 4, 0},
                          {"нечет", "1", 0, 0}};
    for (const auto& c : cases) {
        Tree.Clear();
        TreeNode* node = Node(Main(), "N", "COM");
        node->Properties().AddLine(std::string("COMParitet=") + c.parity);
        node->Properties().AddLine(std::string("COMStop=") + c.stop);
        // Not a number, so the port falls back to 1.
        node->Properties().AddLine("COMPort=x");
        node->Properties().AddLine("COMSpeed=19200");
        // A key that is present but empty counts as unset. Its default has to replace this line,
        // hence the check below that exactly one such line remains.
        node->Properties().AddLine("EnableBreakingConnection=");
        ASSERT_EQ(Build(), "");
        const TCommNode& built = *Runtime.Model->Nodes[0];
        EXPECT_EQ(built.COMParitet, c.parityCode) << c.parity;
        EXPECT_EQ(built.COMStop, c.stopCode) << c.stop;
        EXPECT_EQ(built.COMPort, 1);
        EXPECT_EQ(built.COMSpeed, 19200);
        const auto& lines = node->Properties().Lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) {
                                    return l.starts_with("EnableBreakingConnection=");
                                }),
                  1);
        EXPECT_EQ(node->Properties().Value("EnableBreakingConnection"), "False");
        // The connection timeout isn't written to a serial node, while a TCP node gets "10".
        EXPECT_EQ(node->Properties().Value("TimeOutConnection"), "");
    }
}

TEST_F(RunTimeModelBuilderTest, ParityStoredInAnyLanguageReadsTheSame) {
    const std::string mo = Data.Path() + "/default.mo";
    // The catalogue translates the parity names twice, once as a comma-separated list and once
    // word by word, and the two disagree on "Пробел": "Space" in the list, "Blank" alone. Both
    // have to read as 4.
    WriteWholeFile(mo, testing::MakeMo({{"Не используется,Нечет,Чет,Марк,Пробел",
                                         "Not used,Odd,Even,Mark,Space"},
                                        {"Нечет", "Odd"},
                                        {"Чет", "Even"},
                                        {"Пробел", "Blank"}}));
    // Loaded once for all cases, since clearing the tree leaves the texts in place. ASSERT stops
    // here because the translated names would mean nothing without the catalogue.
    ASSERT_TRUE(Core.Texts.LoadMoFile(mo));
    // Names in the source language still work with a catalogue loaded, and matching stays
    // case-sensitive: "Odd" is 1 but "odd" is 0.
    const std::pair<const char*, int> cases[] = {{"Нечет", 1},    {"Чет", 2},  {"Пробел", 4},
                                                 {"Odd", 1},      {"Even", 2}, {"Space", 4},
                                                 {"Blank", 4},    {"Нет", 0},  {"odd", 0}};
    for (const auto& [parity, code] : cases) {
        Tree.Clear();
        TreeNode* node = Node(Main(), "N", "COM");
        node->Properties().AddLine(std::string("COMParitet=") + parity);
        ASSERT_EQ(Build(), "");
        EXPECT_EQ(Runtime.Model->Nodes[0]->COMParitet, code) << parity;
    }
}

TEST_F(RunTimeModelBuilderTest, DeviceTimingAndSubdeviceCycle) {
    // The unit scales the interval to milliseconds: 5 minutes is 5 * 60 * 1000 = 300000. The
    // unreadable answer timeout and the empty waiting timeout take their defaults, 1000 and 4.
    TreeNode* device = Device(Node(Main(), "N"), "D",
                              {"ReadingInterval=5", "TReadingInterval=мин", "AnswerTimeOut=x",
                               "RepeatCount=7", "StartNow=true", "WaitingTimeout=",
                               "Property{:}0=p{:}c{:}Integer{:}5{:}0{:}1"});
    // With UseCycleFromDevice off, the subdevice keeps its own 50 ms. The repeat count still comes
    // from the device, 7 here.
    Element(device, "SubDevice", "Own", 3,
            {"ReadingInterval=50", "TReadingInterval=ms", "UseCycleFromDevice=false",
             "ReadingIntervalTakt=3"});
    // With the switch on, its own 50 ms is ignored and the device's 300000 applies, along with the
    // device's StartNow.
    Element(device, "SubDevice", "Shared", 3,
            {"ReadingInterval=50", "TReadingInterval=ms", "UseCycleFromDevice=true"});
    ASSERT_EQ(Build(), "");
    auto& built = static_cast<TDevice&>(*Runtime.Model->Nodes[0]->Devices[0]);
    EXPECT_EQ(built.ReadingInterval, 300000);
    EXPECT_EQ(built.AnswerTimeOut, 1000);
    EXPECT_EQ(built.RepeatCount, 7);
    EXPECT_EQ(built.WaitingTimeout, 4);
    ASSERT_EQ(built.ExtProperties.size(), 1u);
    EXPECT_EQ(built.ExtProperties[0]->Integer, 5);
    EXPECT_EQ(built.FullName, u"N.D");
    ASSERT_EQ(built.SubDevices.size(), 2u);
    EXPECT_EQ(built.SubDevices[0]->ReadingInterval, 50);
    EXPECT_EQ(built.SubDevices[0]->ReadingIntervalTakt, 3);
    EXPECT_EQ(built.SubDevices[0]->RepeatCount, 7);
    EXPECT_EQ(built.SubDevices[0]->FullName, u"N.D.Own");
    EXPECT_EQ(built.SubDevices[1]->ReadingInterval, 300000);
    EXPECT_TRUE(built.SubDevices[1]->StartNow);
}

// A setting shown as text, for tables of keys.
std::string Shown(int value) { return std::to_string(value); }
// Choose the overload with care: a string literal would convert to bool and print "on", and a
// floating value must be cast to int first because int and bool match it equally well. Settings
// that are std::string already are returned as they are.
std::string Shown(bool value) { return value ? "on" : "off"; }
std::string Shown(const std::u16string& value) { return win::Utf16ToUtf8(value); }

struct NodeKeyCase {
    const char* type;
    // The key under test stands last, as the trace message shows that line; those before it are
    // the switches it depends on.
    std::vector<std::string> lines;
    // Turns the setting into text, so that numbers, flags and strings can share one table.
    std::function<std::string(const TCommNode&)> setting;
    const char* expected;
};

TEST_F(RunTimeModelBuilderTest, EveryNodeKeyReachesItsSetting) {
    using N = const TCommNode&;
    // Some rows show a key being ignored. ModemWaitConnect=30 without GSMModem=true leaves 60, and
    // IPPort=1502 on a PLUGIN node leaves 502. A change that read these keys on all nodes would
    // break those rows.
    const NodeKeyCase cases[] = {
        {"COM", {"ConnectOfSlave=true"}, [](N n) { return Shown(n.ConnectOfSlave); }, "on"},
        {"COM", {"COMPort=3"}, [](N n) { return Shown(n.COMPort); }, "3"},
        {"COM", {"COMData=7"}, [](N n) { return Shown(n.COMData); }, "7"},
        {"COM", {"CharacterInterval=15"}, [](N n) { return Shown(n.CharacterInterval); }, "15"},
        {"COM", {"SupportEchoMode=true"}, [](N n) { return Shown(n.SupportEchoMode); }, "on"},
        {"COM", {"EnableBreakingConnection=true"},
         [](N n) { return Shown(n.EnableBreakingConnection); }, "on"},
        {"COM", {"GSMModem=true", "ModemWaitConnect=30"},
         [](N n) { return Shown(n.GSMModem) + " " + Shown(n.ModemWaitConnect); }, "on 30"},
        {"COM", {"GSMModem=true", "ModemBreakTimeOut=500"},
         [](N n) { return Shown(n.ModemBreakTimeOut); }, "500"},
        {"COM", {"GSMModem=true", "ModemBreakTimeOutEnable=true"},
         [](N n) { return Shown(n.ModemBreakTimeOutEnable); }, "on"},
        {"COM", {"GSMModem=true", "ModemPhoneNumber=+79110000000"},
         [](N n) { return n.ModemPhoneNumber; }, "+79110000000"},
        {"COM", {"GSMModem=true", "ModemInitString=AT&F"}, [](N n) { return n.ModemInitString; },
         "AT&F"},
        {"COM", {"GSMModem=true", "ModemConnectionMode=rs485"},
         [](N n) { return n.ModemConnectionMode; }, "rs485"},
        {"COM", {"ModemWaitConnect=30"}, [](N n) { return Shown(n.ModemWaitConnect); }, "60"},
        {"TCPIP", {"ConnectOfSlave=true"}, [](N n) { return Shown(n.ConnectOfSlave); }, "on"},
        {"TCPIP", {"IPAddress=10.0.0.5"}, [](N n) { return n.IPAddress; }, "10.0.0.5"},
        {"TCPIP", {"IPPort=1502"}, [](N n) { return Shown(n.IPPort); }, "1502"},
        {"TCPIP", {"TimeOutConnection=3"}, [](N n) { return Shown(n.TimeOutConnection); }, "3"},
        {"TCPIP", {"CharacterInterval=20"}, [](N n) { return Shown(n.CharacterInterval); }, "20"},
        {"UDP", {"EnableBreakingConnection=true"},
         [](N n) { return Shown(n.EnableBreakingConnection); }, "on"},
        {"PLUGIN", {"TypePlugin=MODBUS"}, [](N n) { return n.TypePlugin; }, "MODBUS"},
        {"PLUGIN", {"IPPort=1502"}, [](N n) { return Shown(n.IPPort); }, "502"},
        {"PROGRAM", {"CreateLogFile=1"}, [](N n) { return Shown(n.CreateLogFile); }, "1"},
        {"PROGRAM", {"EnableScript=true"}, [](N n) { return Shown(n.EnableScript); }, "on"},
    };
    for (const NodeKeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.lines.back());
        Tree.Clear();
        TreeNode* node = Node(Main(), "N", c.type);
        for (const std::string& line : c.lines) node->Properties().AddLine(line);
        ASSERT_EQ(Build(), "");
        // at(0) throws if the build made no node, which fails the test instead of reading past the
        // end.
        EXPECT_EQ(c.setting(*Runtime.Model->Nodes.at(0)), c.expected);
    }
}

TEST_F(RunTimeModelBuilderTest, AModemNodeWithoutAModeGetsRs232WrittenBack) {
    TreeNode* node = Node(Main(), "N", "COM");
    node->Properties().AddLine("GSMModem=true");
    ASSERT_EQ(Build(), "");
    // The default is set in the model and in the tree alike, so both give the same mode after the
    // build.
    EXPECT_EQ(Runtime.Model->Nodes.at(0)->ModemConnectionMode, "rs232");
    EXPECT_EQ(node->Properties().Value("ModemConnectionMode"), "rs232");
    EXPECT_EQ(node->Properties().Value("ModemBreakTimeOutEnable"), "False");
}

struct DeviceKeyCase {
    std::vector<std::string> lines;
    // Takes the full device type, so the loop has to cast the node's list entry before calling it.
    std::function<std::string(const TDevice&)> setting;
    const char* expected;
};

// Plug-in devices read every device key; plain devices the same ones but
// the owner phone.
TEST_F(RunTimeModelBuilderTest, EveryDeviceKeyReachesItsSetting) {
    using D = const TDevice&;
    // The interval row depends on its unit: 2 seconds become 2 * 1000 = 2000 ms. DeviceID stays
    // text, though it looks like a number.
    const DeviceKeyCase cases[] = {
        {{"AnswerTimeOut=2500"}, [](D d) { return Shown(d.AnswerTimeOut); }, "2500"},
        {{"RepeatConnection=4"}, [](D d) { return Shown(d.RepeatConnection); }, "4"},
        {{"ReinitNode=true"}, [](D d) { return Shown(d.ReinitNode); }, "on"},
        {{"EnableDebugMessages=false"}, [](D d) { return Shown(d.EnableDebugMessages); }, "off"},
        {{"WaitingTimeout=9"}, [](D d) { return Shown(d.WaitingTimeout); }, "9"},
        {{"BReadingInterval=2", "TBReadingInterval=с"},
         [](D d) { return Shown(d.BReadingInterval); }, "2000"},
        {{"OwnerPhoneEnable=true"}, [](D d) { return Shown(d.OwnerPhoneEnable); }, "on"},
        {{"OwnerPhone=+79000000000"}, [](D d) { return Shown(d.OwnerPhone); }, "+79000000000"},
        {{"Comment=pump"}, [](D d) { return Shown(d.Comment); }, "pump"},
        {{"Invisible=true"}, [](D d) { return Shown(d.Invisible); }, "on"},
        {{"DeviceID=7"}, [](D d) { return Shown(d.DeviceID); }, "7"},
    };
    for (const DeviceKeyCase& c : cases) {
        SCOPED_TRACE(c.lines.front());
        Tree.Clear();
        // The plug-in type is needed for the owner phone rows; a plain device would leave those
        // settings unread.
        TreeNode* device = Device(Node(Main(), "N"), "D", {"TypeDevice=PLUGIN", "SubTypeDevice=X"});
        for (const std::string& line : c.lines) device->Properties().AddLine(line);
        ASSERT_EQ(Build(), "");
        EXPECT_EQ(c.setting(static_cast<TDevice&>(*Runtime.Model->Nodes[0]->Devices.at(0))),
                  c.expected);
    }
}

// TypeDevice=PLUGIN on the subdevice itself is what counts. S has it and takes its protocol and
// both identifiers; P stands below a plug-in device but lacks it, so its SubTypeDevice and
// DeviceID are ignored.
TEST_F(RunTimeModelBuilderTest, PluginSubdevicesTakeTheirOwnIdentity) {
    TreeNode* device = Device(Node(Main(), "N"), "D", {"TypeDevice=PLUGIN", "SubTypeDevice=X"});
    Element(device, "SubDevice", "S", 3,
            {"TypeDevice=PLUGIN", "SubTypeDevice=Y", "DeviceID=7", "SubDeviceID=8"});
    Element(device, "SubDevice", "P", 3, {"SubTypeDevice=Z", "DeviceID=9"});
    ASSERT_EQ(Build(), "");
    const TDevice& built = static_cast<TDevice&>(*Runtime.Model->Nodes[0]->Devices[0]);
    const TSubDevice& plugin = *built.SubDevices.at(0);
    EXPECT_TRUE(plugin.IsPlugin);
    EXPECT_EQ(plugin.ProtocolName, "Y");
    EXPECT_EQ(plugin.DeviceID, u"7");
    EXPECT_EQ(plugin.SubDeviceID, u"8");
    EXPECT_EQ(built.ProtocolName, "X");
    // The node takes its protocol name from the device, not from the subdevice's Y.
    EXPECT_EQ(Runtime.Model->Nodes[0]->ProtocolName, "X");
    const TSubDevice& plain = *built.SubDevices.at(1);
    EXPECT_FALSE(plain.IsPlugin);
    EXPECT_EQ(plain.ProtocolName, "");
    EXPECT_EQ(plain.DeviceID, u"");
}

TEST_F(RunTimeModelBuilderTest, OPCUAFoldersFollowTheTreeWithTheirComments) {
    TreeNode* node = Node(Main({"OPCUAEnable=true"}), "N");
    node->Properties().AddLine("Comment=nc");
    TreeNode* device = Device(node, "D", {"Comment=dc"});
    TreeNode* sub = Element(device, "SubDevice", "S", 3, {"Comment=sc"});
    TreeNode* group = Element(sub, "Group", "G", 4, {"Comment=gc"});
    Element(group, "Teg", "T", 5);
    Element(device, "Group", "H", 3, {"Comment=hc"});
    ASSERT_EQ(Build(), "");
    // Skips the two calls made before the first folder. If the builder gains or loses such a setup
    // call, this offset has to change with it.
    const std::vector<std::string> folders(Serving.Calls.begin() + 2, Serving.Calls.end());
    // The numbers are parent folders, counted in order of creation: N is 1, D 2, S 3, G 4. H is
    // made after G but goes into 2, which shows that the walk returns to the device once S's
    // branch is done. The tag becomes a variable and takes no folder number.
    EXPECT_EQ(folders, (std::vector<std::string>{"root N: nc", "folder D in 1: dc",
                                                  "folder S in 2: sc", "folder G in 3: gc",
                                                  "variable N.D.S.G.T in 4", "folder H in 2: hc"}));
}

struct TagKeyCase {
    // As in the node table, the last line is the key under test and names the case.
    std::vector<std::string> lines;
    std::function<std::string(const TTeg&)> setting;
    const char* expected;
};

// The Main element switches IEC 104 and MQTT on, so that their keys are read.
TEST_F(RunTimeModelBuilderTest, EveryTagKeyReachesItsSetting) {
    using T = const TTeg&;
    // The IEC 104 rows also set IEC104_Connect, because the tag has its own switch besides the one
    // on Main.
    const TagKeyCase cases[] = {
        {{"TurnOffEnable=true"}, [](T g) { return Shown(g.TurnOffEnable); }, "on"},
        {{"ReadAfterWrite=true"}, [](T g) { return Shown(g.ReadAfterWrite); }, "on"},
        {{"IsBoundMin=true", "BoundMin=-5"},
         [](T g) { return Shown(g.IsBoundMin) + " " + Shown(int(g.BoundMin)); }, "on -5"},
        {{"IsBoundMax=true"}, [](T g) { return Shown(g.IsBoundMax); }, "on"},
        {{"HDACountRecords=10"}, [](T g) { return Shown(g.HDACountRecords); }, "10"},
        {{"HDASaveAutomatic=true"}, [](T g) { return Shown(g.HDASaveAutomatic); }, "on"},
        {{"HDASaveIfChange=true"}, [](T g) { return Shown(g.HDASaveIfChange); }, "on"},
        {{"EnableProgramAfterTagRead=true"},
         [](T g) { return Shown(g.EnableProgramAfterTagRead); }, "on"},
        {{"IEC104_Connect=true", "IEC104_Address=17"},
         [](T g) { return Shown(g.IEC104_Address); }, "17"},
        {{"IEC104_Connect=true", "IEC104_SendType=M_ME_TF_1"},
         [](T g) { return g.IEC104_SendType; }, "M_ME_TF_1"},
        {{"IEC104_Connect=true", "IEC104_Reason=true"},
         [](T g) { return Shown(g.IEC104_Reason); }, "on"},
        {{"IEC104_Connect=true", "IEC104_Write=true"}, [](T g) { return Shown(g.IEC104_Write); },
         "on"},
        {{"MQTT_Publish=true", "MQTT_PublishTopic=plant/t"},
         [](T g) { return Shown(g.MQTT_Publish) + " " + g.MQTT_PublishTopic; }, "on plant/t"},
        {{"MQTT_PublishOnChange=true"}, [](T g) { return Shown(g.MQTT_PublishOnChange); }, "on"},
    };
    for (const TagKeyCase& c : cases) {
        SCOPED_TRACE(c.lines.back());
        Tree.Clear();
        // Main is made anew for each case, so both protocol switches have to be given again after
        // the clear.
        TreeNode* tag = Element(Device(Node(Main({"IEC104Enable=true", "MQTTEnable=true"}), "N"),
                                       "D"),
                                "Teg", "T", 3);
        for (const std::string& line : c.lines) tag->Properties().AddLine(line);
        ASSERT_EQ(Build(), "");
        EXPECT_EQ(c.setting(*Tag("N.D.T")), c.expected);
    }
}

TEST_F(RunTimeModelBuilderTest, TheVariableNodeDescribesTheTag) {
    Element(Device(Node(Main({"OPCUAEnable=true"}), "N"), "D"), "Teg", "T", 3,
            {"Type=float", "Access=ReadOnly", "Comment=flow", "IsHDA=true"});
    ASSERT_EQ(Build(), "");
    ASSERT_EQ(Serving.Variables.size(), 1u);
    const TUAVariable& v = Serving.Variables[0];
    // The display name is the tag's own name and not the full N.D.T. Type and access are passed on
    // as the text stored in the tree, not as the numeric codes the tag holds.
    EXPECT_EQ(v.DisplayName, "T");
    EXPECT_EQ(v.Type, "float");
    EXPECT_EQ(v.Access, "ReadOnly");
    EXPECT_EQ(v.Comment, "flow");
    EXPECT_TRUE(v.Historized);
}

TEST_F(RunTimeModelBuilderTest, ScriptsLoseTheirLineFeeds) {
    // Encoded the way a project stores scripts. After decoding, each CR LF pair is cut to a lone
    // CR, so "a=1\r\nb=2\r\n" becomes "a=1\rb=2\r".
    const std::string encoded = config::EncodeScriptText("a=1\r\nb=2\r\n");
    TreeNode* device =
        Device(Node(Main(), "N"), "D", {"EnableScript=true", "SourceCodeScript=" + encoded});
    // Just the write script is enabled. The read script has source text but no switch, so it stays
    // empty in the tag.
    Element(device, "Teg", "T", 3,
            {"EnableProgramBeforeTagWrite=true", "SourceCodeWrite=" + encoded,
             "SourceCodeRead=" + encoded});
    ASSERT_EQ(Build(), "");
    EXPECT_EQ(static_cast<TDevice&>(*Runtime.Model->Nodes[0]->Devices[0]).ScriptText, "a=1\rb=2\r");
    EXPECT_EQ(Tag("N.D.T")->SourceCodeWrite, "a=1\rb=2\r");
    EXPECT_EQ(Tag("N.D.T")->SourceCodeRead, "");
}

TEST_F(RunTimeModelBuilderTest, ASecondBuildReleasesTheFirst) {
    Element(Device(Node(Main(), "N"), "D"), "Teg", "T", 3);
    ASSERT_EQ(Build(), "");
    // The tree isn't cleared in between, so the same tag is built twice. Anything left from the
    // first build would show as a count of 2 below.
    ASSERT_EQ(Build(), "");
    EXPECT_EQ(Serving.Items.size(), 1u);
    EXPECT_EQ(Runtime.Lists.RunTimeTagList.size(), 1u);
    EXPECT_EQ(Runtime.Model->Nodes.size(), 1u);
    // The registry has to give the new tag; an entry kept from the first build would point at a
    // released object.
    EXPECT_EQ(Tag("N.D.T"), Runtime.Model->Nodes[0]->AllTags.at(0));
}

TEST_F(RunTimeModelBuilderTest, ServingBindingsFollowTheSwitches) {
    TreeNode* device = Device(
        Node(Main({"OPCUAEnable=true", "OPCUAPort=4841", "IEC104Enable=true", "MQTTEnable=true"}),
             "N"),
        "D");
    // T is set to publish without a topic and to subscribe with one. The build keeps the
    // subscription and turns publishing off.
    TreeNode* tag = Element(device, "Teg", "T", 3,
                            {"Type=bool", "IEC104_Connect=true", "MQTT_Subscribe=true",
                             "MQTT_SubscribeTopic=plant/t", "MQTT_Publish=true"});
    // The topic is a bare number. U keeps its subscribe flag, yet no topic "42" is registered, so
    // the flag alone doesn't prove that messages can find the tag.
    Element(device, "Teg", "U", 3, {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=42"});
    ASSERT_EQ(Build(), "");
    EXPECT_EQ(Serving.Calls.at(0), "WriteOPCUAConfig 4841");
    // The node identifier is built from the full name, then stored in the tree as well as in the
    // binding.
    EXPECT_EQ(tag->Properties().Value("NodeId"), "ns=1;s=N.D.T");
    EXPECT_EQ(Runtime.Lists.Bindings[0].NodeIdText, "ns=1;s=N.D.T");
    ASSERT_EQ(Serving.Points.size(), 1u);
    // The tag has no IEC104_Address line, and its point gets address 1.
    EXPECT_EQ(Serving.Points[0].Address, 1);
    EXPECT_TRUE(Serving.Points[0].BooleanPoint);
    // An index into Serving.Points, so 0 is a real point here and not a sign of none.
    EXPECT_EQ(Runtime.Lists.Bindings[0].IECPoint, 0);
    TTeg* t = Tag("N.D.T");
    // The topic leads straight to the tag's request record, the same one the runtime list uses.
    EXPECT_EQ(Core.Registries.FindMQTTTopic("plant/t"), t->RequestRecord.get());
    EXPECT_FALSE(t->MQTT_Publish);
    EXPECT_TRUE(Tag("N.D.U")->MQTT_Subscribe);
    EXPECT_EQ(Core.Registries.FindMQTTTopic("42"), nullptr);
    EXPECT_TRUE(Core.Settings.MQTTClientEnabled);
}

// The tag asks for IEC 104 and MQTT, but Main has no switches. The project switches win: the tag's
// subscribe flag is cleared as well, no identifier is written to the tree, and no serving call is
// made.
TEST_F(RunTimeModelBuilderTest, NothingServedWithTheSwitchesOff) {
    TreeNode* device = Device(Node(Main(), "N"), "D");
    TreeNode* tag =
        Element(device, "Teg", "T", 3,
                {"IEC104_Connect=true", "MQTT_Subscribe=true", "MQTT_SubscribeTopic=plant/t"});
    ASSERT_EQ(Build(), "");
    EXPECT_EQ(tag->Properties().Value("NodeId"), "");
    EXPECT_TRUE(Serving.Points.empty());
    EXPECT_FALSE(Tag("N.D.T")->MQTT_Subscribe);
    EXPECT_EQ(Core.Registries.FindMQTTTopic("plant/t"), nullptr);
    EXPECT_TRUE(Serving.Calls.empty());
}

TEST_F(RunTimeModelBuilderTest, OPCDANotReadyEndsTheBuild) {
    Element(Device(Node(Main(), "N"), "D"), "Teg", "T", 3);
    // The tree itself is valid, so the failure comes from OPC DA alone. It has to end like a bad
    // tree does, with an error text, no model and the build state back at 0.
    Serving.Ready = false;
    EXPECT_NE(Build(), "");
    EXPECT_EQ(Runtime.Model, nullptr);
    EXPECT_EQ(Runtime.ModelBuildState.load(), 0);
}

}  // namespace
}  // namespace qrv
