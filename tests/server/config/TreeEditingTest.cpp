/*
 * Checks deletion of tree nodes, the permission keys of an element, the plugin questions asked of
 * a catalogue and the splitting of names into stem and number. Deletion reports to a
 * RecordingWindow and the plugin queries go to a FakeCatalogue, so the tests can compare the calls
 * made as well as the results. The name functions are tested alone, case by case.
 */
#include "config/TreeEditing.h"

#include <gtest/gtest.h>

#include "FakeHooks.h"
#include "TreeBuilder.h"
#include "config/TreeAccess.h"
#include "config/TreePermissions.h"

namespace qrv::config {
namespace {

using namespace testing;

TEST(TreeEditing, DeleteChoosesTheNodeToSelectNext) {
    struct Case {
        std::vector<std::string> tags;
        size_t deleted;
        std::string next;  // "" for the group itself
    };
    // The previous sibling is preferred, then the following one, then the parent. Deleting T2 of
    // three selects T1; deleting T1 of two has nothing before it and selects T2.
    const Case cases[] = {
        {{"T1"}, 0, ""},
        {{"T1", "T2"}, 0, "T2"},
        {{"T1", "T2", "T3"}, 1, "T1"},
        {{"T1", "T2"}, 1, "T1"},
    };
    for (const Case& c : cases) {
        ObjectTree tree;
        RecordingWindow window;
        std::vector<Element> tags;
        for (const std::string& t : c.tags) tags.push_back(Tag(t));
        TreeNode* group = AddElement(tree, nullptr, Group("G", tags));
        // The result is read after the deletion, so it must point to a node that is still in the
        // tree.
        TreeNode* next = DeleteTreeNode(tree, group->Child(c.deleted), window);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(GetNodeName(next), c.next.empty() ? "G" : c.next);
        EXPECT_EQ(group->ChildCount(), c.tags.size() - 1);
        EXPECT_EQ(window.calls, std::vector<std::string>{"ForgetShownElement"});
    }
}

TEST(TreeEditing, ServerRootAndNullAreNotDeleted) {
    ObjectTree tree;
    RecordingWindow window;
    TreeNode* root = AddElement(tree, nullptr, Server({Node("N1")}));
    EXPECT_EQ(DeleteTreeNode(tree, root, window), nullptr);
    EXPECT_EQ(DeleteTreeNode(tree, nullptr, window), nullptr);
    // Both the server and its child are still there after the two refused calls.
    EXPECT_EQ(tree.TotalCount(), 2);
}

TEST(TreePermissions, KeysAreComparedExactly) {
    struct Case {
        std::vector<std::string> lines;
        bool copy, del, ren, move;
    };
    // Copy, rename and move are allowed when their key is absent, and otherwise need exactly
    // "true", so "True" forbids copying. Delete works the other way round: without a key it is
    // refused. The line en_many=true allows it even beside en_del=false.
    const Case cases[] = {
        {{"Category=Teg"}, true, false, true, true},
        {{"en_copy=True", "en_del=true"}, false, true, true, true},
        {{"en_del=false", "en_many=true"}, true, true, true, true},
        {{"en_copy=false", "en_ren=false", "en_move=false"}, false, false, false, false},
        {{"en_copy=true", "en_ren=true", "en_move=true"}, true, false, true, true},
    };
    for (const Case& c : cases) {
        const TPropertyList list(c.lines);
        EXPECT_EQ(CanCopyNode(list), c.copy) << c.lines[0];
        EXPECT_EQ(CanDeleteNode(list), c.del) << c.lines[0];
        EXPECT_EQ(CanRenameNode(list), c.ren) << c.lines[0];
        EXPECT_EQ(CanMoveNode(list), c.move) << c.lines[0];
    }
}

TEST(TreePermissions, TheThreeQueriesAskByTheProtocol) {
    FakeCatalogue catalogue;
    // The three spellings differ only in case from the protocol Meters, and each query must still
    // find its match.
    catalogue.exporting = {"Meters"};
    catalogue.importing = {"meters"};
    catalogue.utility = {"METERS"};
    // A device type named otherwise than its protocol, as drivercraft makes
    // "NewDevice".
    const TPropertyList device({"NameDevice=NewDevice", "SubTypeDevice=Meters"});
    EXPECT_TRUE(PluginCanExportTags(device, catalogue));
    EXPECT_TRUE(PluginCanImportTags(device, catalogue));
    EXPECT_TRUE(PluginCanAddTagsFromServer(device, catalogue));
    // The catalogue is asked with the protocol as the element spells it, once per query, and not
    // with the NameDevice text.
    EXPECT_EQ(catalogue.asked, (std::vector<std::string>{"Meters", "Meters", "Meters"}));
    catalogue.asked.clear();
    // The two values are swapped: a device name that matches must not count if the protocol does
    // not.
    const TPropertyList other({"NameDevice=Meters", "SubTypeDevice=Other"});
    EXPECT_FALSE(PluginCanExportTags(other, catalogue));
    EXPECT_FALSE(PluginCanImportTags(other, catalogue));
    EXPECT_FALSE(PluginCanAddTagsFromServer(other, catalogue));
    catalogue.asked.clear();
    const TPropertyList none({"Category=Device"});
    EXPECT_FALSE(PluginCanExportTags(none, catalogue));
    EXPECT_FALSE(PluginCanImportTags(none, catalogue));
    EXPECT_FALSE(PluginCanAddTagsFromServer(none, catalogue));
    // Without a protocol line the answer is no, and the catalogue is not asked at all.
    EXPECT_TRUE(catalogue.asked.empty());
}

TEST(TreeEditing, TrailingNumbers) {
    struct Case {
        std::string name, stem;
        int number;
    };
    // Only the last run of digits counts, so A1B23 splits into A1B and 23. A name without digits
    // gets the number 1. T99999999999 does not fit an int and also gives 1, though its digits are
    // still taken off the stem.
    const Case cases[] = {
        {"Node12", "Node", 12}, {"Node", "Node", 1},      {"12", "", 12},
        {"A1B23", "A1B", 23},   {"Tag007", "Tag", 7},     {"Узел5", "Узел", 5},
        {"", "", 1},            {"T99999999999", "T", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripTrailingNumber(c.name), c.stem) << c.name;
        EXPECT_EQ(TrailingNumber(c.name), c.number) << c.name;
        const TTrailingDigits split = SplitTrailingDigits(c.name);
        // The split loses nothing: Tag007 gives Tag and 007, leading zeros included, while
        // TrailingNumber turns the same digits into 7.
        EXPECT_EQ(std::string(split.Stem) + std::string(split.Digits), c.name);
        EXPECT_EQ(split.Stem, c.stem) << c.name;
    }
}

TEST(TreeEditing, SiblingNamesAreComparedWithCase) {
    ObjectTree tree;
    TreeNode* group = AddElement(tree, nullptr, Group("G", {Tag("Node1")}));
    EXPECT_TRUE(SiblingNameExists(tree, group, "Node1"));
    EXPECT_FALSE(SiblingNameExists(tree, group, "node1"));
    // A null parent means the top level of the tree, where the group itself stands.
    EXPECT_TRUE(SiblingNameExists(tree, nullptr, "G"));
}

}  // namespace
}  // namespace qrv::config
