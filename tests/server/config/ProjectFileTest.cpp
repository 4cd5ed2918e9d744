/*
 * Saves and loads project files in a temporary folder and compares the trees, the archive entries
 * and the messages shown. Most round trips build a tree in one ConfigContext, save it as a zip
 * archive and load it into a fresh context, so that nothing of the first tree can pass for a
 * loaded one. Files that a save would not produce are put together with ZipBytes. The contexts
 * share the fixture's translator and window, so messages from saves and loads gather in one list,
 * and loops clear it before each case.
 */
#include "config/ProjectFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FakeHooks.h"
#include "FileSizeLimit.h"
#include "support/TempFolder.h"
#include "TreeBuilder.h"
#include "config/JsonDocument.h"
#include "config/ScriptTextCodec.h"
#include "config/TreeAccess.h"
#include "config/TreeLevels.h"
#include "config/ZipReader.h"
#include "config/ZipWriter.h"

namespace qrv::config {
namespace {

using namespace testing;

// Answers what the command printed, and an empty text if it could not be started; the exit status
// is not looked at. The tests use it to read archives with zipinfo and unzip, independently of the
// project's own zip reader. Callers put paths in single quotes, so a path must not contain one.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::unique_ptr<ZipWriter> zip = ZipWriter::CreateInMemory();
    for (const auto& [name, data] : entries) zip->AddEntry(name, data);
    // Close has to come before TakeBytes, because a zip archive ends with the directory of its
    // entries.
    zip->Close();
    return zip->TakeBytes();
}

class ProjectFiles : public ::testing::Test {
protected:
    ProjectFiles() : context(translator, window) {}

    // With the levels every tree of the window carries.
    TreeNode* BuildProject(std::vector<Element> nodes) {
        TreeNode* root = AddElement(context.MainTree, nullptr, Server(std::move(nodes)));
        // The reader gives each loaded element its Level, so without the stamp a dump of this tree
        // would differ from that of its reloaded copy.
        StampLevels(context.MainTree);
        return root;
    }
    std::unique_ptr<ConfigContext> FreshContext() {
        // The new context has a tree and an edit lock of its own but reports to the same window.
        return std::make_unique<ConfigContext>(translator, window);
    }
    std::string LoadError(const std::string& detail) {
        // The fake translator puts the brackets around the message; the detail, a blank and a
        // number in the cases below, follows untranslated.
        return "[Ошибка загрузки конфигурации]" + detail;
    }

    TTempFolder folder;
    FakeTranslator translator;
    RecordingWindow window;
    // The context is built with the translator and the window, so it must stay declared after
    // them: members are constructed in this order and destroyed in reverse.
    ConfigContext context;
};

TEST_F(ProjectFiles, OneNodeRoundTripsWithExactlyThreeEntries) {
    TreeNode* root = BuildProject({Node("Узел1", {Device("Счётчик", {Group("Группа", {Tag("Ток", "ReadOnly")}),
                                                                     Tag("T2")})})});
    root->Properties().AddLine("FPPrecisionKoefficient=6");
    // The script holds a line break, which one property line could not carry as it is, so it is
    // encoded first.
    root->Child(0)->Properties().AddLine("Script=" + EncodeScriptText("print('Привет')\r\n"));
    const std::string path = folder / "project.qxp";
    ASSERT_TRUE(SaveConfigFile(context, path));
    // File1 holds the Server element with its first node, File2 the check value and File3 the edit
    // password.
    EXPECT_EQ(RunCommand("zipinfo -1 '" + path + "'"), "File1\nFile2\nFile3\n");
    // Cyrillic is stored as Windows-1251 bytes.
    EXPECT_NE(RunCommand("unzip -p '" + path + "' File1").find("\xD3\xE7\xE5\xEB\x31"), std::string::npos);

    auto loaded = FreshContext();
    // An element already in the tree and a paste pointer to it show that a load empties the tree
    // first and drops the pointer, which would otherwise lead to a deleted node.
    loaded->Paste.FirstPastedNode = AddElement(loaded->MainTree, nullptr, Tag("stale"));
    ASSERT_TRUE(LoadConfigFile(*loaded, path));
    EXPECT_EQ(Dump(loaded->MainTree), Dump(context.MainTree));
    EXPECT_EQ(loaded->Paste.FirstPastedNode, nullptr);
    EXPECT_FALSE(loaded->EditLock.CfgTampered);
    EXPECT_FALSE(loaded->EditLock.CfgPswOn);
    EXPECT_EQ(loaded->EditLock.CfgPsw, kNoPasswordMarker);
    EXPECT_EQ(window.calls.back(), "ShowEditControls");
    EXPECT_EQ(loaded->MainTree.GetFirst()->Child(0)->Child(0)->Child(0)->Child(0)->Data().IconIndex, 10);
    // The save stores the check value in two places, File2 and the Server element's OPT1. It also
    // stamps OPT1 into the tree being saved, which is why it can be read from root here.
    EXPECT_EQ(DecodeOptText(RunCommand("unzip -p '" + path + "' File2")),
              DecodeOptText(root->Properties().Value("OPT1")));
    EXPECT_TRUE(window.messageBoxes.empty());
}

TEST_F(ProjectFiles, FurtherNodesGoToEntriesOfTheirOwn) {
    BuildProject({Node("N1"), Node("N2"), Node("N3"), Node("N4"), Node("N5", {Device("D")})});
    const std::string path = folder / "five.qxp";
    ASSERT_TRUE(SaveConfigFile(context, path));
    // The first node stays in File1 and the other four take File4 to File7, so five nodes make 3 +
    // 4 = 7 entries. The progress count below is 4 for the same reason.
    EXPECT_EQ(RunCommand("zipinfo -1 '" + path + "'"), "File1\nFile2\nFile3\nFile4\nFile5\nFile6\nFile7\n");
    EXPECT_EQ(window.processed, 4);
    auto loaded = FreshContext();
    ASSERT_TRUE(LoadConfigFile(*loaded, path));
    EXPECT_EQ(Dump(loaded->MainTree), Dump(context.MainTree));
}

TEST_F(ProjectFiles, KnownLossesOfTheFormat) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> loaded;
    };
    // Keys that differ just in case end up with the first one's value, so "key=2" returns as
    // "key=1". A line without an equals sign comes back as "=". A character that Windows-1251
    // lacks becomes a question mark, one for each character.
    const Case cases[] = {
        {{"Key=1", "key=2"}, {"Key=1", "key=1"}},
        {{"orphan line"}, {"="}},
        {{"Name=汉字 ok"}, {"Name=?? ok"}},
    };
    for (const Case& c : cases) {
        ConfigContext source(translator, window);
        TreeNode* root = AddElement(source.MainTree, nullptr, Server({Node("N1")}));
        StampLevels(source.MainTree);
        for (const std::string& line : c.lines) root->Child(0)->Properties().AddLine(line);
        const std::string path = folder / "loss.qxp";
        ASSERT_TRUE(SaveConfigFile(source, path));
        auto loaded = FreshContext();
        ASSERT_TRUE(LoadConfigFile(*loaded, path));
        const std::vector<std::string>& lines = loaded->MainTree.GetFirst()->Child(0)->Properties().Lines();
        // The first four lines are those the node had before the case added its own. The offset
        // depends on what Node() and StampLevels write, so it must change if they come to write
        // more or fewer lines.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), c.loaded) << c.lines[0];
    }
    // Clashing names of later nodes are renamed; the first node keeps its name.
    ConfigContext source(translator, window);
    // The three equal names come back as Node1, Node2 and Node3, in the order of the nodes.
    AddElement(source.MainTree, nullptr, Server({Node("Node1"), Node("Node1"), Node("Node1")}));
    ASSERT_TRUE(SaveConfigFile(source, folder / "clash.qxp"));
    auto loaded = FreshContext();
    ASSERT_TRUE(LoadConfigFile(*loaded, folder / "clash.qxp"));
    EXPECT_EQ(ChildNames(loaded->MainTree, loaded->MainTree.GetFirst()),
              (std::vector<std::string>{"Node1", "Node2", "Node3"}));
}

// Refused, it leaves the Server element as it was: no check values of a
// file that was never written.
TEST_F(ProjectFiles, ServerRootAloneIsNotSaved) {
    TreeNode* root = BuildProject({});
    const std::vector<std::string> before = root->Properties().Lines();
    const std::string path = folder / "empty.qxp";
    EXPECT_FALSE(SaveConfigFile(context, path));
    EXPECT_EQ(window.messageBoxes,
              std::vector<std::string>{"[Ошибка сохранения конфигурации]VT->GetFirstChild 2 = NULL "});
    EXPECT_FALSE(std::filesystem::exists(path));
    // The folder is empty, so no temporary file stays behind either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 0);
    EXPECT_EQ(root->Properties().Lines(), before);
}

// A device holding groups down to `tagLevel` - 1, then its tag, or an
// element of `kind` there.
Element Chain(int tagLevel, Element last = Tag("T")) {
    Element element = std::move(last);
    // Server is level 0, a node 1 and a device 2, so the groups fill level 3 up to tagLevel - 1.
    // Chain(5) makes a device, groups at 3 and 4, and the tag at 5. The chain is built from the
    // inside out, and tagLevel must be at least 3.
    for (int level = tagLevel - 1; level > 2; --level) element = Group("g", {element});
    return Device("D", {element});
}

int Deepest(const ObjectTree& tree) {
    // An empty tree answers 0, the same as a tree with a root alone.
    int level = 0;
    for (const TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) level = std::max(level, n->Level());
    return level;
}

// The levels in a file are the tree's: the writer writes each element's
// depth over a stored Level, and the reader takes the tree's over a file's
// missing or wrong ones.
TEST_F(ProjectFiles, TheLevelsWrittenAndReadAreTheTrees) {
    // The tree is not stamped here, so the levels in the file have to come from the writer itself.
    TreeNode* root = AddElement(context.MainTree, nullptr, Server({Node("N", {Device("D", {Group("G", {Tag("T")})})})}));
    TreeNode* tag = root->Child(0)->Child(0)->Child(0)->Child(0);
    tag->Properties().AddLine("Level=9");
    const std::string path = folder / "levels.qxp";
    ASSERT_TRUE(SaveConfigFile(context, path));
    const std::string file1 = RunCommand("unzip -p '" + path + "' File1");
    // Server, N, D and G are above the tag, which makes its level 4. The search includes the tabs
    // and the neighbouring members, so it matches the tag's own Level and not that of another
    // element.
    EXPECT_NE(file1.find("\"NameInTree\":\t\"T\",\n\t\t\t\t\t\"Access\":\t\"ReadWrite\",\n\t\t\t\t\t\"Level\":\t\"4\""),
              std::string::npos)
        << file1;
    EXPECT_EQ(file1.find("\"Level\":\t\"9\""), std::string::npos) << file1;

    // N carries a wrong level, D none and T one that is no number; after the load they must read
    // 1, 2 and 3.
    const std::string other = R"({"Category":"Main","NameInTree":"Server","node":{"Category":"Bus","NameInTree":"N",)"
                              R"("Level":"7","node":{"Category":"Device","NameInTree":"D","node":)"
                              R"({"Category":"Teg","NameInTree":"T","Level":"x"}}}})";
    std::ofstream(folder / "other.qxp", std::ios::binary) << ZipBytes({{"File1", other}, {"File2", "a"}, {"File3", "b"}});
    auto loaded = FreshContext();
    ASSERT_TRUE(LoadConfigFile(*loaded, folder / "other.qxp"));
    for (TreeNode* n = loaded->MainTree.GetFirst(); n; n = loaded->MainTree.GetNext(n))
        EXPECT_EQ(n->Properties().Value("Level"), std::to_string(n->Level())) << GetNodeName(n);
}

TEST_F(ProjectFiles, ATreeDeeperThanTheServerBuildsIsRefusedAndTheFileKept) {
    const std::string path = folder / "deep.qxp";
    // The deepest tree allowed: the tag stands at 14 and its groups fill levels 3 to 13.
    BuildProject({Node("N", {Chain(kHighestTagLevel)})});
    ASSERT_TRUE(SaveConfigFile(context, path));
    auto loaded = FreshContext();
    ASSERT_TRUE(LoadConfigFile(*loaded, path));
    EXPECT_EQ(Deepest(loaded->MainTree), kHighestTagLevel);
    EXPECT_EQ(Dump(loaded->MainTree), Dump(context.MainTree));
    EXPECT_TRUE(window.messageBoxes.empty());

    std::string groups = "N.D";
    // Paths in messages leave out the Server element and join the names with points. This one
    // covers the eleven groups at levels 3 to 13, and each case adds the element at 14.
    for (int level = 3; level <= kHighestSubLevel; ++level) groups += ".g";
    const std::string under = " [может стоять только] [под устройством, подустройством или группой до уровня дерева] 13";
    struct Case {
        Element device;
        std::string refusal;
    };
    // In the first case the tag at 15 is too deep as well, but its group at 14 comes first and is
    // the one named. The other two put a group and a subdevice at 14 themselves.
    const Case cases[] = {
        // The tag's group is the first beyond.
        {Chain(kHighestTagLevel + 1), "[Группа] " + groups + ".g" + under},
        {Chain(kHighestSubLevel + 1, Group("deep")), "[Группа] " + groups + ".deep" + under},
        {Chain(kHighestSubLevel + 1, SubDevice("sub")),
         "[Подустройство] " + groups + ".sub" + under},
    };
    for (const Case& c : cases) {
        window.messageBoxes.clear();
        auto deeper = FreshContext();
        AddElement(deeper->MainTree, nullptr, Server({Node("N", {c.device})}));
        EXPECT_FALSE(SaveConfigFile(*deeper, path));
        EXPECT_EQ(window.messageBoxes, std::vector<std::string>{"[Ошибка сохранения конфигурации]: " + c.refusal});
    }
    auto kept = FreshContext();
    // Loading the file again shows that the refused saves left the earlier project in place.
    ASSERT_TRUE(LoadConfigFile(*kept, path));
    EXPECT_EQ(Deepest(kept->MainTree), kHighestTagLevel);
}

TEST_F(ProjectFiles, ElementsOfOtherKindsGoDownToTheLevelsOfTheFile) {
    // "Note" is none of the kinds with a fixed place, so the placement rules do not stop this
    // chain and the limit on the depth of the file does.
    const auto chain = [](int depth) {
        Element element{{"Category=Note", "NameInTree=n"}, {}};
        for (int level = depth - 1; level > 2; --level) element = Element{{"Category=Note", "NameInTree=n"}, {element}};
        return Device("D", {element});
    };
    const std::string path = folder / "notes.qxp";
    // Levels count from 0, so an element at kMaxTreeDepth - 1 makes exactly kMaxTreeDepth levels
    // and is still saved. One more is refused.
    BuildProject({Node("N", {chain(kMaxTreeDepth - 1)})});
    ASSERT_TRUE(SaveConfigFile(context, path));
    auto deeper = FreshContext();
    AddElement(deeper->MainTree, nullptr, Server({Node("N", {chain(kMaxTreeDepth)})}));
    EXPECT_FALSE(SaveConfigFile(*deeper, path));
    EXPECT_EQ(window.messageBoxes, std::vector<std::string>{"[Ошибка сохранения конфигурации] [дерево глубже] 128"});
}

// Files other tools wrote may hold deeper elements: they open, and the
// first of them is named.
TEST_F(ProjectFiles, AFileWithElementsDeeperThanTheServerBuildsOpensAndNamesTheFirst) {
    std::string node = R"({"Category":"Teg","NameInTree":"T"})";
    // Groups at levels 3 to 14, the tag at 15.
    for (int level = kHighestTagLevel; level >= kLowestSubLevel; --level)
        node = R"({"Category":"Group","NameInTree":"g)" + std::to_string(level) + R"(","node":)" + node + "}";
    const std::string file1 = R"({"Category":"Main","NameInTree":"Server","node":{"Category":"Bus","NameInTree":"N",)"
                              R"("node":{"Category":"Device","NameInTree":"D","node":)" + node + "}}}";
    const std::string path = folder / "other.qxp";
    std::ofstream(path, std::ios::binary) << ZipBytes({{"File1", file1}, {"File2", "a"}, {"File3", "b"}});
    auto loaded = FreshContext();
    ASSERT_TRUE(LoadConfigFile(*loaded, path));
    EXPECT_EQ(Deepest(loaded->MainTree), kHighestTagLevel + 1);
    std::string path14 = "N.D";
    for (int level = kLowestSubLevel; level <= kHighestTagLevel; ++level) path14 += ".g" + std::to_string(level);
    // The load succeeds and shows one message. It names g14, the first element too deep, and not
    // the tag below it.
    EXPECT_EQ(window.messageBoxes,
              std::vector<std::string>{"[Конфигурация загружена с ошибкой]: [Группа] " + path14 +
                                       " [может стоять только] [под устройством, подустройством или группой до уровня "
                                       "дерева] 13"});
}

// An element stands only where the server builds it: the writer refuses
// a tree with one elsewhere, naming it, and keeps the file; the reader
// loads such a file as it lies and says where the element is.
TEST_F(ProjectFiles, AnElementOutOfPlaceIsRefusedOnSaveAndReportedOnLoad) {
    const std::string path = folder / "placed.qxp";
    BuildProject({Node("N1", {Device("D")})});
    ASSERT_TRUE(SaveConfigFile(context, path));
    // The bytes of a good save are kept so that each refused save below can be shown to have left
    // the file unchanged.
    const std::string saved = ReadWholeFile(path);
    const std::string node = " [может стоять только] [прямо под сервером]";
    const std::string inDevice = " [может стоять только] [под устройством, подустройством или группой до уровня дерева] ";
    struct Case {
        std::vector<Element> topLevel;
        std::string refusal;
    };
    // Nodes turn up inside a device, under a group and beside the Server element; a group and a
    // tag stand directly under it. The limit in the message depends on the kind: 13 for a group,
    // 14 for a tag.
    const Case cases[] = {
        {{Server({Node("N1", {Device("D", {Node("Inner")})})})}, "[Коммуникационный узел] N1.D.Inner" + node},
        {{Server({Node("N1", {Device("D", {SubDevice("S", {Group("G", {Node("Deep")})})})})})},
         "[Коммуникационный узел] N1.D.S.G.Deep" + node},
        {{Server({Node("N1")}), Node("Beside")}, "[Коммуникационный узел] Beside" + node},
        {{Server({Node("N1"), Group("Group1")})}, "[Группа] Group1" + inDevice + "13"},
        {{Server({Node("N1", {Device("D")}), Tag("Loose")})}, "[Тег] Loose" + inDevice + "14"},
    };
    for (const Case& c : cases) {
        window.messageBoxes.clear();
        auto misplaced = FreshContext();
        // Each element gets no parent, so "Beside" becomes a second root next to Server.
        for (const Element& element : c.topLevel) AddElement(misplaced->MainTree, nullptr, element);
        EXPECT_FALSE(SaveConfigFile(*misplaced, path)) << c.refusal;
        EXPECT_EQ(window.messageBoxes, std::vector<std::string>{"[Ошибка сохранения конфигурации]: " + c.refusal});
        EXPECT_EQ(ReadWholeFile(path), saved) << c.refusal;
    }

    struct Loaded {
        std::string file1;
        std::string report;
        size_t elements;
    };
    // A member whose value is an object is read as a child element whatever the member is called,
    // here "n", "d", "i" and "g". The counts include the misplaced element: Server, N, D and Inner
    // make 4, and Server, N and Group1 make 3.
    const Loaded files[] = {
        {R"({"Category":"Main","NameInTree":"Server","n":{"Category":"Bus","NameInTree":"N",)"
         R"("d":{"Category":"Device","NameInTree":"D","i":{"Category":"Bus","NameInTree":"Inner"}}}})",
         "[Коммуникационный узел] N.D.Inner" + node, 4},
        {R"({"Category":"Main","NameInTree":"Server","n":{"Category":"Bus","NameInTree":"N"},)"
         R"("g":{"Category":"Group","NameInTree":"Group1","Level":"1"}})",
         "[Группа] Group1" + inDevice + "13", 3},
    };
    for (const Loaded& f : files) {
        window.messageBoxes.clear();
        WriteWholeFile(path, ZipBytes({{"File1", f.file1}, {"File2", "x"}, {"File3", "y"}}));
        ASSERT_TRUE(LoadConfigFile(context, path));
        EXPECT_EQ(window.messageBoxes, std::vector<std::string>{"[Конфигурация загружена с ошибкой]: " + f.report});
        // As it lies, so that it can be mended.
        EXPECT_EQ(Dump(context.MainTree).size(), f.elements) << f.report;
    }
}

TEST_F(ProjectFiles, RefusedLoadsLeaveAnEmptyTree) {
    const std::string file1 = Utf8ToAnsi(R"({"Category":"Main","NameInTree":"Server","node":{"Category":"Bus","NameInTree":"N"}})");
    std::string corrupt = ZipBytes({{"File1", file1}, {"File2", "a"}, {"File3", "b"}});
    // A zip entry starts with a 30-byte header and its name, five bytes for File1, so byte 45 lies
    // behind both. XOR with a value other than 0 is sure to change it.
    corrupt[45] = char(corrupt[45] ^ 0x5A);
    struct Case {
        std::string name;
        std::string bytes;  // empty: no file at all
        std::string detail;
    };
    // The details tell the stages apart: 1 for no file, 2 for a file that is no archive or has no
    // entries, 4 and 5 for File2 and File3 holding the word Category somewhere, and 6 for entries
    // that are missing, damaged or without the expected JSON. The empty archive still has bytes of
    // its own, so it is written and not taken for the missing file.
    const Case cases[] = {
        {"missing", "", " 1"},
        {"text file", "Category=Main\r\nNameInTree=Server\r\n", " 2"},
        {"File2 with Category", ZipBytes({{"File1", file1}, {"File2", "Category=Bus"}, {"File3", "x"}}), " 4"},
        {"File3 with Category", ZipBytes({{"File1", file1}, {"File2", "x"}, {"File3", "xCategoryx"}}), " 5"},
        {"corrupt entry", corrupt, " 6"},
        {"File1 no object", ZipBytes({{"File1", "[1,2]"}, {"File2", "x"}, {"File3", "y"}}), " 6"},
        {"File1 no JSON", ZipBytes({{"File1", "{\"a\":"}, {"File2", "x"}, {"File3", "y"}}), " 6"},
        {"File4 no JSON", ZipBytes({{"File1", file1}, {"File2", "x"}, {"File3", "y"}, {"File4", "{"}}), " 6"},
        {"File4 no node", ZipBytes({{"File1", file1}, {"File2", "x"}, {"File3", "y"}, {"File4", "{\"a\":\"b\"}"}}), " 6"},
        {"too few entries", ZipBytes({{"File1", file1}}), " 6"},
        {"empty archive", ZipBytes({}), " 2"},
    };
    for (const Case& c : cases) {
        window.messageBoxes.clear();
        context.MainTree.Clear();
        // With an old project in the tree, the count of 0 below proves that a refused load clears
        // it, even when there is no file to open.
        BuildProject({Node("Old")});
        const std::string path = folder / "bad.qxp";
        // The file of the case before must go, or the case without bytes would find it. Removing a
        // path that does not exist is no error.
        std::filesystem::remove(path);
        if (!c.bytes.empty()) WriteWholeFile(path, c.bytes);
        EXPECT_FALSE(LoadConfigFile(context, path)) << c.name;
        EXPECT_EQ(window.messageBoxes, std::vector<std::string>{LoadError(c.detail)}) << c.name;
        EXPECT_EQ(context.MainTree.TotalCount(), 0) << c.name;
    }
}

TEST_F(ProjectFiles, OversizedEntryIsRefused) {
    BuildProject({Node("N1", {Device("D", {Tag("T")})})});
    const std::string path = folder / "big.qxp";
    ASSERT_TRUE(SaveConfigFile(context, path));
    auto loaded = FreshContext();
    // The limit belongs to the context that loads, so the save above is not affected. File1 of
    // this project is longer than 64 bytes.
    loaded->MaxProjectEntryBytes = 64;
    EXPECT_FALSE(LoadConfigFile(*loaded, path));
    EXPECT_EQ(window.messageBoxes.back(), LoadError(" 6"));
    EXPECT_EQ(loaded->MainTree.TotalCount(), 0);
}

TEST_F(ProjectFiles, HandEditedCheckValueLoadsButMarksTampering) {
    const std::string password = EncodeOptText(kNoPasswordMarker);
    // OPT1 and File2 carry the same text here, while OPT2 decodes to "other" and File3 to the
    // marker for no password.
    const std::string stamp = EncodeOptText("12345");
    const std::string file1 = R"({"Category":"Main","NameInTree":"Server","OPT1":")" + stamp +
                              R"(","OPT2":")" + EncodeOptText("other") +
                              R"(","node":{"Category":"Bus","NameInTree":"N"}})";
    WriteWholeFile(folder / "t.qxp", ZipBytes({{"File1", file1}, {"File2", stamp}, {"File3", password}}));
    // A password set beforehand shows that a load marked as tampered does not replace it. Editing
    // is locked all the same, and the tree of two elements is loaded.
    context.EditLock.CfgPsw = "kept";
    ASSERT_TRUE(LoadConfigFile(context, folder / "t.qxp"));
    EXPECT_EQ(context.MainTree.TotalCount(), 2);
    EXPECT_TRUE(context.EditLock.CfgTampered);
    EXPECT_TRUE(context.EditLock.CfgPswOn);
    EXPECT_FALSE(context.EditLock.CfgEditEnabled);
    EXPECT_EQ(context.EditLock.CfgPsw, "kept");
    EXPECT_EQ(window.calls.back(), "HideEditControls");
}

TEST_F(ProjectFiles, EditPasswordTravelsAndAnUnprotectedLoadClearsIt) {
    BuildProject({Node("N1")});
    context.EditLock.CfgPsw = "Пароль";
    ASSERT_TRUE(SaveConfigFile(context, folder / "locked.qxp"));
    // The marker stands for an unprotected project, so the second file is saved without a
    // password.
    context.EditLock.CfgPsw = kNoPasswordMarker;
    ASSERT_TRUE(SaveConfigFile(context, folder / "open.qxp"));

    auto loaded = FreshContext();
    ASSERT_TRUE(LoadConfigFile(*loaded, folder / "locked.qxp"));
    EXPECT_TRUE(loaded->EditLock.CfgPswOn);
    EXPECT_FALSE(loaded->EditLock.CfgTampered);
    EXPECT_EQ(loaded->EditLock.CfgPsw, "Пароль");
    EXPECT_EQ(window.calls.back(), "HideEditControls");
    // The same context is used again, so this load has to undo the lock and the password that the
    // first one left.
    ASSERT_TRUE(LoadConfigFile(*loaded, folder / "open.qxp"));
    EXPECT_FALSE(loaded->EditLock.CfgPswOn);
    EXPECT_EQ(loaded->EditLock.CfgPsw, kNoPasswordMarker);
}

TEST_F(ProjectFiles, FailedWritesKeepTheOldFile) {
    std::vector<Element> nodes;
    // Forty nodes make 42 entries. Each costs at least 30 bytes for its header and 46 in the
    // directory, 3192 bytes before any data, so the limit of 2048 is sure to stop the write.
    for (int i = 0; i < 40; ++i) nodes.push_back(Node("N" + std::to_string(i), {Device("D", {Tag("T")})}));
    BuildProject(nodes);
    const std::string path = folder / "keep.qxp";
    WriteWholeFile(path, "previous project bytes");
    const std::string before = ReadWholeFile(path);

    // The child answers true when the save failed and said so.
    EXPECT_TRUE(RunWithFileSizeLimit(2048, [&] {
        // The check has to be made in the child: a message shown there lands in the child's copy
        // of the window, and the parent's list stays empty. Comparing rfind from position 0 with 0
        // tests how the message begins.
        return !SaveConfigFile(context, path) && window.messageBoxes.size() == 1 &&
               window.messageBoxes[0].rfind("[Ошибка сохранения конфигурации]", 0) == 0;
    }));
    EXPECT_EQ(ReadWholeFile(path), before);
    // The one file is the old project, so the broken write left no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // This is a copy and not a reference, since a reference would follow a change made by the save
    // and compare equal to itself.
    const std::vector<std::string> lines = context.MainTree.GetFirst()->Properties().Lines();
    EXPECT_FALSE(SaveConfigFile(context, folder / "no/such/folder.qxp"));
    EXPECT_EQ(window.messageBoxes.back(), "[Ошибка сохранения конфигурации]hz = NULL");
    EXPECT_EQ(ReadWholeFile(path), before);
    // The Server element keeps the check values it had.
    EXPECT_EQ(context.MainTree.GetFirst()->Properties().Lines(), lines);
}

TEST_F(ProjectFiles, NewFilesArePrivateAndReplacedFilesKeepTheirMode) {
    BuildProject({Node("N1")});
    const std::string path = folder / "mode.qxp";
    ASSERT_TRUE(SaveConfigFile(context, path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type from st_mode and leaves the permission bits. A new project can
    // be read and written by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(path.c_str(), 0640);
    // The second save has to take the mode over from the file it replaces; otherwise it would be
    // back at 0600.
    ASSERT_TRUE(SaveConfigFile(context, path));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace qrv::config
