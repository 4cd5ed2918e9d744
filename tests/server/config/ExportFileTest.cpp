#include "config/ExportFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "FakeHooks.h"
#include "FileSizeLimit.h"
#include "support/TempFolder.h"
#include "TreeBuilder.h"
#include "config/JsonDocument.h"
#include "config/SubtreePaste.h"
#include "config/SubtreeJson.h"
#include "config/TreeAccess.h"
#include "config/TreeLevels.h"

namespace qrv::config {
namespace {

using namespace testing;

class ExportFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = AddElement(tree, nullptr,
                          Server({Node("Узел", {Device("Dev1", {SubDevice("S", {Tag("T1")}),
                                                                Group("G", {Tag("T2")}), Tag("T3")})})}));
        node = root->Child(0);
        device = node->Child(0);
        device->Properties().AddLine("NodeId=ns=1;s=Dev1");
        // As every tree the window holds.
        StampLevels(tree);
    }
    TTempFolder folder;
    ObjectTree tree;
    PastePosition paste;
    TreeNode* root = nullptr;
    TreeNode* node = nullptr;
    TreeNode* device = nullptr;
};

TEST_F(ExportFiles, DeviceExportedAndImportedUnderTheSameNodeGetsTheNextName) {
    const std::string path = folder / "Dev1.sdv";
    ASSERT_TRUE(ExportDeviceFile(path, device));
    ASSERT_TRUE(ImportDeviceFile(path, tree, node, paste));
    ASSERT_EQ(node->ChildCount(), 2u);
    TreeNode* copy = node->Child(1);
    EXPECT_EQ(GetNodeName(copy), "Dev2");
    EXPECT_EQ(paste.FirstPastedNode, copy);
    SetNodeName(copy, "Dev1");
    std::vector<std::string> original = Dump(tree);
    // Same subtree, same lines, NodeId included.
    const int start = tree.AbsoluteIndex(device);
    const int copyStart = tree.AbsoluteIndex(copy);
    for (int i = 0; i < device->SubtreeCount(); ++i)
        EXPECT_EQ(original[size_t(start + i)], original[size_t(copyStart + i)]);
    EXPECT_EQ(copy->Properties().Value("NodeId"), "ns=1;s=Dev1");
}

// Every way a subtree comes into the tree leaves each element's Level line
// at its depth there, whether the file held none or a wrong one.
TEST_F(ExportFiles, EveryWayInWritesTheTreesLevels) {
    const std::string path = folder / "Dev1.sdv";
    device->Child(0)->Properties().SetValue("Level", "9");
    device->Child(1)->Properties().SetValue("Level", "");
    ASSERT_TRUE(ExportDeviceFile(path, device));
    const auto deviceCopy = [&] { return NodeToJson(device); };
    FakeTranslator translator;
    RecordingWindow window;
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"device import", [&] { ImportDeviceFile(path, tree, node, paste); }},
        {"node import",
         [&] {
             ExportNodeFile(folder / "node.snd", node);
             ImportNodeFile(folder / "node.snd", tree, root, paste);
         }},
        {"paste of one", [&] { PasteNode(tree, node, deviceCopy().get(), paste); }},
        {"paste of a list",
         [&] {
             std::vector<JsonPtr> list;
             list.push_back(deviceCopy());
             PasteNodes(tree, node, list, paste, translator, window);
         }},
    };
    for (const auto& [way, bring] : ways) {
        paste = PastePosition{};
        bring();
        ASSERT_NE(paste.FirstPastedNode, nullptr) << way;
        const int first = tree.AbsoluteIndex(paste.FirstPastedNode);
        for (int i = first; i < first + paste.FirstPastedNode->SubtreeCount(); ++i) {
            const TreeNode* n = GetNodeByAbsoluteIndex(tree, i);
            EXPECT_EQ(n->Properties().Value("Level"), std::to_string(n->Level())) << way << " " << GetNodeName(n);
        }
    }
}

TEST_F(ExportFiles, NodeExportedAndImportedUnderTheServerRoot) {
    const std::string path = folder / "node.snd";
    ASSERT_TRUE(ExportNodeFile(path, node));
    ASSERT_TRUE(ImportNodeFile(path, tree, root, paste));
    EXPECT_EQ(ChildNames(tree, root), (std::vector<std::string>{"Узел", "Узел1"}));
    EXPECT_EQ(root->Child(1)->SubtreeCount(), node->SubtreeCount());
    EXPECT_EQ(paste.FirstPastedNode, root->Child(1));
}

TEST_F(ExportFiles, FileIsAnsiWithCrLfAndOneNodeMember) {
    const std::string path = folder / "node.snd";
    ASSERT_TRUE(ExportNodeFile(path, node));
    const std::string bytes = ReadWholeFile(path);
    EXPECT_NE(bytes.find("\"\xD3\xE7\xE5\xEB\""), std::string::npos);  // "Узел" in Windows-1251
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        ASSERT_EQ(bytes[i - 1], '\r') << i;
    }
    JsonPtr json = ParseJson(AnsiToUtf8(bytes));
    ASSERT_TRUE(json);
    EXPECT_EQ(cJSON_GetArraySize(json.get()), 1);
    EXPECT_STREQ(json->child->string, "node");
    // Pairs first, then one "node" member per child.
    const cJSON* element = json->child;
    bool seenChild = false;
    for (const cJSON* m = element->child; m; m = m->next) {
        if (cJSON_IsObject(m)) {
            seenChild = true;
            continue;
        }
        EXPECT_FALSE(seenChild) << m->string;
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ExportFiles, ReaderAcceptsBomAndAnyRootKey) {
    struct Case {
        std::string bytes;
        std::string name;
    };
    const std::string body = R"({"device":{"Category":"Device","NameInTree":"Счётчик","SubTypeDevice":"IEC"}})";
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"{\"node\":{\"Category\":\"Device\",\"NameInTree\":\"Ж\"}}")) {
        utf16 += char(c & 0xFF);
        utf16 += char(c >> 8);
    }
    const Case cases[] = {
        {"\xEF\xBB\xBF" + body, "Счётчик"},
        {Utf8ToAnsi(body), "Счётчик"},
        {utf16, "Ж"},
    };
    for (const Case& c : cases) {
        const std::string path = folder / "in.sdv";
        WriteWholeFile(path, c.bytes);
        TreeNode* target = AddElement(tree, root, Node("Target"));
        PastePosition position;
        ASSERT_TRUE(ImportDeviceFile(path, tree, target, position)) << c.name;
        EXPECT_EQ(ChildNames(tree, target), std::vector<std::string>{c.name});
    }
    WriteWholeFile(folder / "p.sdv", "\xEF\xBB\xBF" + body);
    EXPECT_EQ(ReadDeviceFileProtocol(folder / "p.sdv"), "IEC");
}

TEST_F(ExportFiles, EachImportTakesOnlyItsOwnKindOfElement) {
    const std::string nodeFile = folder / "node.snd";
    const std::string deviceFile = folder / "device.sdv";
    const std::string serverFile = folder / "server.snd";
    const std::string bareFile = folder / "bare.sdv";
    ASSERT_TRUE(ExportNodeFile(nodeFile, node));
    ASSERT_TRUE(ExportDeviceFile(deviceFile, device));
    ASSERT_TRUE(ExportNodeFile(serverFile, root));
    WriteWholeFile(bareFile, R"({"node":{"NameInTree":"D"}})");
    const struct {
        const std::string& file;
        bool asNode;
        bool imported;
        std::optional<std::string> category;
    } cases[] = {
        {nodeFile, true, true, "Bus"},        {nodeFile, false, false, "Bus"},
        {deviceFile, false, true, "Device"},  {deviceFile, true, false, "Device"},
        {serverFile, true, false, "Main"},    {serverFile, false, false, "Main"},
        {bareFile, true, false, ""},          {bareFile, false, false, ""},
    };
    for (const auto& c : cases) {
        TreeNode* target = c.asNode ? root : node;
        const std::vector<std::string> before = Dump(tree);
        PastePosition position;
        const bool imported = c.asNode ? ImportNodeFile(c.file, tree, target, position)
                                       : ImportDeviceFile(c.file, tree, target, position);
        EXPECT_EQ(imported, c.imported) << c.file << " " << c.asNode;
        EXPECT_EQ(ReadExportFileCategory(c.file), c.category) << c.file;
        if (!c.imported) {
            EXPECT_EQ(Dump(tree), before) << c.file << " " << c.asNode;
            EXPECT_EQ(position.FirstPastedNode, nullptr);
        }
    }
    EXPECT_EQ(ReadExportFileCategory(folder / "missing.snd"), std::nullopt);

    // Nor anywhere its subtree may not stand: the import itself refuses.
    const std::string innerFile = folder / "inner.sdv";
    WriteWholeFile(innerFile,
                   R"({"node":{"Category":"Device","NameInTree":"D","node":{"Category":"Bus","NameInTree":"B"}}})");
    const std::vector<std::string> before = Dump(tree);
    PastePosition position;
    EXPECT_FALSE(ImportDeviceFile(innerFile, tree, node, position));
    EXPECT_FALSE(ImportDeviceFile(deviceFile, tree, root, position));
    EXPECT_FALSE(ImportNodeFile(nodeFile, tree, device, position));
    EXPECT_EQ(Dump(tree), before);
    EXPECT_EQ(position.FirstPastedNode, nullptr);
    EXPECT_EQ(ExportFilePlacementRefusal(innerFile, node, [](std::string_view text) { return std::string(text); }),
              "Коммуникационный узел Узел.D.B может стоять только прямо под сервером");
}

// A device file of tags of one name: up to as many children as an element
// may hold they all go in, renamed, announced to the tree's listener as one
// change; one more anywhere in the file refuses the whole file, the refusal
// naming the element.
TEST_F(ExportFiles, AnElementWithMoreChildrenThanAllowedRefusesTheWholeFile) {
    const auto tags = [](size_t count) {
        std::string members;
        for (size_t i = 0; i < count; ++i) members += R"(,"node":{"Category":"Teg","NameInTree":"T"})";
        return members;
    };
    const struct {
        const char* name;
        size_t inDevice;
        size_t inGroup;
        bool imported;
    } cases[] = {
        {"group at the limit", 1, kMaxChildrenPerElement, true},
        {"group over the limit", 1, kMaxChildrenPerElement + 1, false},
        {"device over the limit", kMaxChildrenPerElement + 1, 1, false},
    };
    const auto translate = [](std::string_view text) { return "<" + std::string(text) + ">"; };
    for (const auto& c : cases) {
        const std::string path = folder / "wide.sdv";
        WriteWholeFile(path, R"({"node":{"Category":"Device","NameInTree":"W")" + tags(c.inDevice - 1) +
                                 R"(,"node":{"Category":"Group","NameInTree":"G")" + tags(c.inGroup) + "}}}");
        const std::vector<std::string> before = Dump(tree);
        int changes = 0;
        tree.SetChangeListener([&] { ++changes; });
        PastePosition position;
        EXPECT_EQ(ImportDeviceFile(path, tree, node, position), c.imported) << c.name;
        tree.SetChangeListener(nullptr);
        EXPECT_EQ(changes, c.imported ? 1 : 0) << c.name;
        if (!c.imported) {
            EXPECT_EQ(Dump(tree), before) << c.name;
            EXPECT_EQ(position.FirstPastedNode, nullptr) << c.name;
            EXPECT_EQ(ExportFileChildrenRefusal(path, translate),
                      std::string("<Допустимо не более 10000 обьектов на этом уровне>: ") +
                          (c.inDevice > 1 ? "W" : "G"))
                << c.name;
            continue;
        }
        EXPECT_EQ(ExportFileChildrenRefusal(path, translate), "") << c.name;
        const TreeNode* group = position.FirstPastedNode->LastChild();
        ASSERT_EQ(group->ChildCount(), c.inGroup) << c.name;
        EXPECT_EQ(GetNodeName(group->Child(0)), "T");
        EXPECT_EQ(GetNodeName(group->Child(c.inGroup - 1)), "T" + std::to_string(c.inGroup - 1));
    }
}

TEST_F(ExportFiles, MalformedFilesChangeNothing) {
    const std::string cases[] = {
        "",
        "not json",
        "[1,2]",
        "{}",
        R"({"node":"text"})",
        R"({"node":{}})",
        R"({"node":{"Category":"Device"}})",
        R"({"node":{"NameInTree":""}})",
        "{\"node\":{\"NameInTree\":\"x\"",
    };
    const std::vector<std::string> before = Dump(tree);
    for (const std::string& bytes : cases) {
        WriteWholeFile(folder / "bad.sdv", bytes);
        PastePosition position;
        EXPECT_FALSE(ImportDeviceFile(folder / "bad.sdv", tree, node, position)) << bytes;
        EXPECT_EQ(ReadDeviceFileProtocol(folder / "bad.sdv"), "") << bytes;
        EXPECT_EQ(position.FirstPastedNode, nullptr);
    }
    EXPECT_FALSE(ImportNodeFile(folder / "missing.snd", tree, root, paste));
    EXPECT_EQ(Dump(tree), before);
    WriteWholeFile(folder / "noproto.sdv", R"({"node":{"NameInTree":"D"}})");
    EXPECT_EQ(ReadDeviceFileProtocol(folder / "noproto.sdv"), "");
}

TEST_F(ExportFiles, WriteErrorReportsFailureAndKeepsTheOldFile) {
    EXPECT_FALSE(ExportNodeFile(folder / "missing/node.snd", node));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    const std::string path = folder / "node.snd";
    WriteWholeFile(path, "old content");
    EXPECT_FALSE(RunWithFileSizeLimit(64, [&] { return ExportNodeFile(path, node); }));
    EXPECT_EQ(ReadWholeFile(path), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_TRUE(RunWithFileSizeLimit(1 << 20, [&] { return ExportNodeFile(path, node); }));
    EXPECT_NE(ReadWholeFile(path), "old content");
}

}  // namespace
}  // namespace qrv::config
