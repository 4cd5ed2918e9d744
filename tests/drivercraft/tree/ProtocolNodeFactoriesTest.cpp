// Adding and deleting nodes of the protocol tree: names, default lines,
// placement among siblings and the order of the record list.
#include <gtest/gtest.h>

#include "DrivercraftTestSupport.h"
#include "model/NewProtocolTree.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft::testing {
namespace {

// Adds nodes to a new protocol tree and deletes them, checking the name, lines, place among
// siblings and focus of the result. A tree has two orders that the factories must keep in step:
// the nodes themselves and tree.Records, a flat list of pointers to the nodes' data. The two need
// not run in the same sequence, so tests look at each separately. SetUp's node pointers are
// shortcuts into the tree and are no longer usable once their node is deleted.
class NodeFactories : public ::testing::Test {
protected:
    void SetUp() override {
        BuildNewProtocolTree(tree, services);
        protocol = tree.Tree.GetFirst()->FirstChild();
        device = protocol->FirstChild();
        dynamics = device->FirstChild();
        statics = device->LastChild();
    }

    // Children of the given kinds ("T" tag, "G" group, "S" subdevice) under a fresh static group.
    TreeNode* StaticGroupWith(const std::string& kinds) {
        // A new device for each call gives an empty static group, so the children of one case do
        // not affect the positions in another.
        TreeNode* group = AddProtocolDeviceNode(tree, protocol, services)->LastChild();
        for (char kind : kinds) {
            TreeNode* parent = group;
            TreeNode* made = nullptr;
            // Tags can come from their factory because they are added at the end. Groups and
            // subdevices cannot: their factories choose a place themselves, which is the very
            // thing under test, so they are appended directly.
            if (kind == 'T') made = AddProtocolTagNode(tree, parent);
            if (kind == 'G') made = tree.Tree.AddChild(parent);
            if (kind == 'S') made = tree.Tree.AddChild(parent);
            if (kind != 'T') {
                made->Properties().AddLine(kind == 'G' ? "Category=Group" : "Category=SubDevice");
                // The count already includes the new node, so a group added as second child is
                // named G2.
                made->Properties().AddLine("NameInTree=" + std::string(1, kind) + std::to_string(group->ChildCount()));
                // A directly added node has no record yet. The factories place a new record next
                // to that of a neighbouring node, so each possible neighbour needs one.
                tree.Records.push_back(&made->Data());
            }
        }
        return group;
    }

    ProgramServices services;
    ProtocolTree tree;
    TreeNode *protocol, *device, *dynamics, *statics;
};

TEST_F(NodeFactories, NewNodesGetTheFirstFreeNumberOfTheirKindWord) {
    EXPECT_EQ(NodeNameInTree(AddProtocolGroupNode(tree, statics)), "Group1");
    TreeNode* second = AddProtocolGroupNode(tree, statics);
    EXPECT_EQ(NodeNameInTree(second), "Group2");
    EXPECT_EQ(NodeNameInTree(AddProtocolGroupNode(tree, statics)), "Group3");
    // Frees number 1 while 2 and 3 stay in use, so the next group fills the gap and is not Group4.
    // Deleting Group2 then frees its number in the same way.
    statics->Child(0)->Properties().SetValue("NameInTree", "Renamed");
    EXPECT_EQ(NodeNameInTree(AddProtocolGroupNode(tree, statics)), "Group1");
    DeleteProtocolNode(tree, second);
    EXPECT_EQ(NodeNameInTree(AddProtocolGroupNode(tree, statics)), "Group2");

    // Names are compared with case: "group1" does not occupy "Group1".
    TreeNode* lower = AddProtocolGroupNode(tree, statics->FirstChild());
    lower->Properties().SetValue("NameInTree", "group1");
    EXPECT_EQ(NodeNameInTree(AddProtocolGroupNode(tree, statics->FirstChild())), "Group1");
    // Names under other parents do not count, and dynamic tags are Tag too.
    EXPECT_EQ(NodeNameInTree(AddProtocolTagNode(tree, statics)), "Tag1");
    // The two static and dynamic tags have different parents, so both start at 1; the second
    // dynamic tag then gets 2.
    EXPECT_EQ(NodeNameInTree(AddProtocolDynamicTagNode(tree, dynamics)), "Tag1");
    EXPECT_EQ(NodeNameInTree(AddProtocolDynamicTagNode(tree, dynamics)), "Tag2");
}

TEST_F(NodeFactories, EachKindStartsWithItsDefaultLines) {
    using Lines = std::vector<std::string>;
    // Compares the whole list of lines, so order and empty values such as "Help=" count as well.
    EXPECT_EQ(AddProtocolDynamicTagNode(tree, dynamics)->Properties().Lines(),
              (Lines{"Category=DynamicTag", "NameInTree=Tag1", "Name=Tag1", "Help=", "DataType=32703", "Access=7",
                     "EditType=15", "Properties="}));
    TreeNode* tag = AddProtocolTagNode(tree, statics);
    EXPECT_EQ(tag->Properties().Lines(), (Lines{"Category=Tag", "NameInTree=Tag1", "Name=Tag1", "Help=", "DataType=2",
                                                "Access=2", "EditType=0", "Properties="}));
    // The path begins at the protocol; the root node above it is not part of the name.
    EXPECT_EQ(FullNameInTree(tag), "NewProtocol.NewDevice.StaticGroup.Tag1");
    EXPECT_EQ(AddProtocolGroupNode(tree, statics)->Properties().Lines(),
              (Lines{"Category=Group", "NameInTree=Group1", "Name=Group1", "Help=", "EditType=0"}));
    EXPECT_EQ(AddProtocolSubDeviceNode(tree, statics)->Properties().Lines(),
              (Lines{"Category=SubDevice", "NameInTree=SubDevice1", "SubDeviceID=SubDevice1", "Name=SubDevice1",
                     "Help=", "Properties="}));

    // The device already there is named NewDevice, which uses no number of the word Device, so
    // this one is Device1. It also takes the focus and comes with its two groups.
    TreeNode* later = AddProtocolDeviceNode(tree, protocol, services);
    EXPECT_EQ(tree.Tree.FocusedNode(), later);
    EXPECT_EQ(later->Properties().Lines(),
              (Lines{"Category=Device", "NameInTree=Device1", "Name=Device1", "Help=", "Properties="}));
    EXPECT_EQ(ChildNames(later), (Lines{"DynamicTags", "StaticGroup"}));
    EXPECT_EQ(later->FirstChild()->Properties().Lines(),
              (Lines{"Category=DynamicGroup", "NameInTree=DynamicTags", "Name=DynamicTags",
                     "Help=Группа динамических тегов"}));
    EXPECT_EQ(later->LastChild()->Properties().Lines(),
              (Lines{"Category=StaticGroup", "NameInTree=StaticGroup", "Name=StaticGroup",
                     "Help=Группа статических тегов"}));
    EXPECT_EQ(tree.Tree.GetFirst()->FirstChild()->LastChild(), later);

    // A null parent adds nothing and gives null. These four factories have the same signature and
    // fit in one loop; the device factory also takes the services and is checked by itself.
    for (auto add : {AddProtocolSubDeviceNode, AddProtocolGroupNode, AddProtocolTagNode, AddProtocolDynamicTagNode})
        EXPECT_EQ(add(tree, nullptr), nullptr);
    EXPECT_EQ(AddProtocolDeviceNode(tree, nullptr, services), nullptr);
}

TEST_F(NodeFactories, GroupsAndSubDevicesGoBeforeTheTrailingRunOfTheirParent) {
    struct Case {
        const char* children;  // T tag, G group, S subdevice
        bool subDevice;        // add a subdevice, else a group
        size_t position;
    };
    // A group goes before the tags at the end: in STGT only the last T follows, so it lands at 3.
    // A subdevice goes before the groups and tags at the end, which is right after the last
    // subdevice: in TGSGT the run is GT, giving 3, and GT alone gives 0.
    const Case cases[] = {
        {"", false, 0},       {"TT", false, 0},    {"STGT", false, 3}, {"TG", false, 2},
        {"", true, 0},        {"TGSGT", true, 3},  {"GT", true, 0},    {"S", true, 1},
        {"GTS", true, 3},
    };
    for (const Case& c : cases) {
        TreeNode* group = StaticGroupWith(c.children);
        TreeNode* made = c.subDevice ? AddProtocolSubDeviceNode(tree, group) : AddProtocolGroupNode(tree, group);
        EXPECT_EQ(made->IndexInParent(), c.position) << c.children << (c.subDevice ? " subdevice" : " group");
        EXPECT_EQ(tree.Tree.FocusedNode(), made);
    }
}

TEST_F(NodeFactories, UnderADeviceAGroupGoesBeforeItsTrailingTagsAndASubDeviceLast) {
    AddProtocolTagNode(tree, device);
    AddProtocolTagNode(tree, device);
    // The device holds its dynamic and static groups and then two tags, so the new group lands at
    // 2, before the tags. The device now has five children and the subdevice is appended as index
    // 5, where the rule for a static group would have put it before the tags.
    EXPECT_EQ(AddProtocolGroupNode(tree, device)->IndexInParent(), 2u);
    EXPECT_EQ(AddProtocolSubDeviceNode(tree, device)->IndexInParent(), 5u);
    // A group under a tag or dynamic group always goes last.
    AddProtocolDynamicTagNode(tree, dynamics);
    // The dynamic tag stays at 0 and the group follows it; the trailing-tag rule would have given
    // 0.
    EXPECT_EQ(AddProtocolGroupNode(tree, dynamics)->IndexInParent(), 1u);
}

TEST_F(NodeFactories, RecordsFollowTheRecordOfTheirReferenceNode) {
    AddProtocolTagNode(tree, statics);          // after its parent (no children yet)
    AddProtocolTagNode(tree, statics);          // after the last child
    AddProtocolGroupNode(tree, statics);        // after the child it goes before
    AddProtocolDeviceNode(tree, protocol, services);  // right after NewDevice's record, groups at the end
    // Group1 stands before Tag1 in the tree, but its record follows that of Tag1, the node it was
    // placed against. Device1 comes directly after NewDevice and so before that device's own
    // groups, while its own DynamicTags and StaticGroup are appended at the end.
    EXPECT_EQ(RecordNames(tree),
              (std::vector<std::string>{"Server", "NewProtocol", "NewDevice", "Device1", "DynamicGroup",
                                        "StaticGroup", "Tag1", "Group1", "Tag2", "DynamicTags", "StaticGroup"}));
}

// A new subdevice's name is its identifier: no other subdevice of the
// device has it as name or identifier, at whatever depth; other devices do
// not count.
TEST_F(NodeFactories, NewSubDevicesAreNamedFreeInTheWholeDevice) {
    // These four have three different parents, yet they are numbered 1 to 4 in one sequence,
    // unlike tags and groups, which are numbered per parent.
    TreeNode* first = AddProtocolSubDeviceNode(tree, statics);
    TreeNode* nested = AddProtocolSubDeviceNode(tree, first);
    TreeNode* group = AddProtocolGroupNode(tree, statics);
    TreeNode* inGroup = AddProtocolSubDeviceNode(tree, group);
    TreeNode* second = AddProtocolSubDeviceNode(tree, statics);
    struct Case {
        const TreeNode* made;
        const char* name;
    };
    for (const Case& c : {Case{first, "SubDevice1"}, Case{nested, "SubDevice2"}, Case{inGroup, "SubDevice3"},
                          Case{second, "SubDevice4"}}) {
        EXPECT_EQ(NodeNameInTree(c.made), c.name);
        EXPECT_EQ(c.made->Properties().Value("SubDeviceID"), c.name);
    }
    // Only the tree name changes, and the identifier is still SubDevice1. With 2, 3 and 4 taken as
    // well, the next number is 5; once the identifier changes too, 1 is free again.
    first->Properties().SetValue("NameInTree", "Renamed");
    EXPECT_EQ(NodeNameInTree(AddProtocolSubDeviceNode(tree, second)), "SubDevice5");  // the identifier still counts
    first->Properties().SetValue("SubDeviceID", "Other");
    EXPECT_EQ(NodeNameInTree(AddProtocolSubDeviceNode(tree, statics)), "SubDevice1");
    TreeNode* otherDevice = AddProtocolDeviceNode(tree, protocol, services);
    EXPECT_EQ(NodeNameInTree(AddProtocolSubDeviceNode(tree, otherDevice->LastChild())), "SubDevice1");
}

TEST_F(NodeFactories, DeletingADeviceRemovesEveryRecordBelowItButAProtocolStays) {
    TreeNode* sub = AddProtocolSubDeviceNode(tree, statics);
    // Puts a tag three levels below the static group, so the deletion has to reach records at
    // depth and not just those of direct children.
    AddProtocolTagNode(tree, AddProtocolGroupNode(tree, sub));
    AddProtocolDynamicTagNode(tree, dynamics);
    TreeNode* other = AddProtocolDeviceNode(tree, protocol, services);
    // Deletion returns the node to go on with, here the next device. Records point into the nodes,
    // so one left behind for a deleted node would dangle. From here on device, statics, dynamics
    // and sub must not be used.
    EXPECT_EQ(DeleteProtocolNode(tree, device), other);
    EXPECT_EQ(RecordNames(tree), (std::vector<std::string>{"Server", "NewProtocol", "Device1", "DynamicTags",
                                                           "StaticGroup"}));
    EXPECT_EQ(tree.Tree.TotalCount(), 5);
    // A protocol is refused with null, as is a null node, and the unchanged count of 5 shows that
    // nothing below it was removed either.
    EXPECT_EQ(DeleteProtocolNode(tree, protocol), nullptr);
    EXPECT_EQ(DeleteProtocolNode(tree, nullptr), nullptr);
    EXPECT_EQ(tree.Tree.TotalCount(), 5);
    // No sibling is left after the last device, so its parent is returned.
    EXPECT_EQ(DeleteProtocolNode(tree, other), protocol);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
