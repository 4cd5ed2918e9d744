// The code-generation command on devices of many shapes: whatever it shows
// compiles with the system compiler against the plug-in header, and what
// could not compile is refused with its message instead.
#include <gtest/gtest.h>

#include <functional>

#include "DrivercraftTestSupport.h"
#include "GeneratedSources.h"
#include "PropertyTestSupport.h"
#include "model/NewProtocolTree.h"
#include "properties/PropertyJson.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft::testing {
namespace {

// Runs the property code command on protocol trees of different shapes and judges what it leaves
// behind. For each table row the fixture builds a fresh tree, the row's builder adds nodes below
// the device, and the command runs on the device and then on the tag. The viewer and the message
// recorder collect the results in call order, so the first text shown is the device's and the
// second the tag's. Those two go to the compiler, unless the row expects a refusal. The fixture is
// shared by all rows, so the tree must be rebuilt and both recorders emptied before a row is
// built.
class RecordingViewer : public CodeViewer {
public:
    void ShowGeneratedCode(const std::string& common, const std::string& init, const std::string& close) override {
        shown.push_back({common, init, close});
    }
    std::vector<GeneratedTexts> shown;
};

// Public: the table's builders work on the fixture.
class GeneratedCodeCompile : public ::testing::Test {
public:
    // A new protocol's tree; its device is D1.
    void Fresh() {
        // The same tree serves all the rows of the table, so subdevices and ids of the previous
        // row have to go first; left in place, they could count as duplicates.
        ClearProtocolTree(tree);
        BuildNewProtocolTree(tree, services);
        // The root's first child is the protocol and the protocol's first child is the device. The
        // pointer is taken again after each rebuild, since the old node belonged to the cleared
        // tree.
        device = tree.Tree.GetFirst()->FirstChild()->FirstChild();
        device->Properties().SetValue("DeviceID", "D1");
    }
    TreeNode* Statics() const { return device->LastChild(); }

    // One property of every type, with defaults C must be given escaped.
    void GiveEveryType(TreeNode* node, const std::string& prefix) {
        // The prefix makes names such as d_float and t_float. Without it the rows would be called
        // float or double, which are C keywords and are refused as names.
        std::vector<PropertyRow> list;
        const std::pair<const char*, const char*> types[] = {
            {"bool", "true"},   {"int32", "-5"},          {"uint32", "7"},
            {"float", "1.5"},   {"double", "-2.5e3"},     {"string", "a \"q\" \\ x\ny"},
            {"combo", "one"},   {"combodata", "k"},       {"password", "p*/"},
        };
        // The row comment holds a line break and a comment end. Copied raw behind //, the text
        // after the break would land outside the comment and be read as code.
        for (const auto& [type, value] : types)
            list.push_back(MakeRow(services, prefix + type, type, value, "", "", true, 0, "line\nbreak */"));
        Give(node, std::move(list));
    }
    // One row is the least that makes the command show tag code, because it shows nothing for an
    // empty list. The refusal rows count on that one text.
    TreeNode* TagWithOneRow() {
        TreeNode* tag = AddProtocolTagNode(tree, Statics());
        Give(tag, {MakeRow(services, "Only", "int32", "0")});
        return tag;
    }
    void Give(TreeNode* node, std::vector<PropertyRow> list) {
        PropertyRowList scratch;
        scratch.Rows = std::move(list);
        StorePropertyList(scratch, node->Properties(), services);
    }
    // Returns the node so that a named subdevice can be passed straight in as the parent of the
    // next one.
    TreeNode* Named(TreeNode* node, const std::string& id) {
        node->Properties().SetValue("SubDeviceID", id);
        return node;
    }
    // The command on the device, then on the tag, as the window runs it.
    void Generate(TreeNode* tag) {
        // One list serves both runs, as filling replaces its rows. The device must come first: the
        // test hands shown[0] to the writer as device text and shown[1] as tag text.
        PropertyRowList rows;
        FillPropertyList(rows, services, device->Properties().Value("Properties"));
        GeneratePropertyCode(rows, device, services, viewer);
        FillPropertyList(rows, services, tag->Properties().Value("Properties"));
        GeneratePropertyCode(rows, tag, services, viewer);
    }

    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
    ProtocolTree tree;
    TreeNode* device = nullptr;
    RecordingViewer viewer;
    TTempFolder sources;
};

TEST_F(GeneratedCodeCompile, WhatTheCommandShowsCompilesAndRepeatedNamesAreRefused) {
    struct Case {
        const char* name;
        // Builds the subdevices and groups below the device; returns the tag the command runs on.
        std::function<TreeNode*(GeneratedCodeCompile&)> build;
        const char* refused;  // the name of the message, or null when the code is shown
    };
    const Case cases[] = {
        {"device only",
         [](GeneratedCodeCompile& t) {
             t.GiveEveryType(t.device, "d_");
             TreeNode* tag = AddProtocolTagNode(t.tree, t.Statics());
             t.GiveEveryType(tag, "t_");
             return tag;
         },
         nullptr},
        {"default names, nested, groups",
         [](GeneratedCodeCompile& t) {
             t.GiveEveryType(t.device, "d_");
             // No id is set on these subdevices, so the names the factory gives them by itself
             // must already be usable and distinct.
             TreeNode* first = AddProtocolSubDeviceNode(t.tree, t.Statics());
             t.GiveEveryType(first, "s_");
             TreeNode* nested = AddProtocolSubDeviceNode(t.tree, first);
             t.GiveEveryType(nested, "n_");
             AddProtocolSubDeviceNode(t.tree, AddProtocolSubDeviceNode(t.tree, t.Statics()));
             // The tag sits in a group inside a group below a second-level subdevice, so its code
             // must not depend on how deep it lies.
             TreeNode* group = AddProtocolGroupNode(t.tree, AddProtocolGroupNode(t.tree, nested));
             TreeNode* tag = AddProtocolTagNode(t.tree, group);
             t.GiveEveryType(tag, "t_");
             return tag;
         },
         nullptr},
        {"no properties below",
         [](GeneratedCodeCompile& t) {
             t.GiveEveryType(t.device, "d_");
             t.Named(AddProtocolSubDeviceNode(t.tree, t.Named(AddProtocolSubDeviceNode(t.tree, t.Statics()), "A")),
                     "B");
             return t.TagWithOneRow();
         },
         nullptr},
        {"nested duplicate",
         [](GeneratedCodeCompile& t) {
             t.GiveEveryType(t.device, "d_");
             // Parent and child share an id. Both would define subdevice_S1_data and
             // subdevice_S1_init, so the device code is refused.
             t.Named(AddProtocolSubDeviceNode(t.tree, t.Named(AddProtocolSubDeviceNode(t.tree, t.Statics()), "S1")),
                     "S1");
             return t.TagWithOneRow();
         },
         "S1"},
        {"duplicate in two branches",
         [](GeneratedCodeCompile& t) {
             t.GiveEveryType(t.device, "d_");
             // The two X nodes have different parents, but generated names carry just the node's
             // own id and not its path, so they would still clash.
             t.Named(AddProtocolSubDeviceNode(t.tree, t.Named(AddProtocolSubDeviceNode(t.tree, t.Statics()), "S1")),
                     "X");
             t.Named(AddProtocolSubDeviceNode(t.tree, t.Named(AddProtocolSubDeviceNode(t.tree, t.Statics()), "S2")),
                     "X");
             return t.TagWithOneRow();
         },
         "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Fresh rebuilds the tree but leaves the recorders alone.
        messages.shown.clear();
        viewer.shown.clear();
        Generate(c.build(*this));
        if (c.refused) {
            EXPECT_EQ(messages.shown,
                      (std::vector<std::string>{"Имя <<" + std::string(c.refused) +
                                                ">> не может быть использовано в коде C"}));
            EXPECT_EQ(viewer.shown.size(), 1u) << "only the tag code is shown";
            // The device text is missing after a refusal, so there is nothing complete to compile.
            continue;
        }
        EXPECT_TRUE(messages.shown.empty());
        ASSERT_EQ(viewer.shown.size(), 2u);
        ASSERT_TRUE(WriteGeneratedSources(sources.Path(), viewer.shown[0], viewer.shown[1]));
        // A syntax check is enough here, as nothing is linked or run. Both sources include
        // plugin-common.h, so the structures are checked too. A compiler that fails to start or to
        // finish gives -1 and fails the test as well.
        EXPECT_EQ(RunCompiler(sources.Path(), {"-fsyntax-only", sources.Path() + "/plugin-init.cpp",
                                               sources.Path() + "/plugin-close.cpp"}),
                  0);
    }
}

}  // namespace
}  // namespace qrv::drivercraft::testing
