// The protocol tree: a new protocol, the record list, images, derived names,
// identifier scopes and the rebuilding from an undo snapshot.
#include <gtest/gtest.h>

#include "DrivercraftTestSupport.h"
#include "model/NewProtocolTree.h"
#include "model/NodeIdentifiers.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"

namespace qrv::drivercraft::testing {
namespace {

// A node with the given lines, its record appended.
TreeNode* Add(ProtocolTree& tree, TreeNode* parent, std::vector<std::string> lines) {
    // Node and record are created together, since the tree keeps a separate list of records that
    // has to stay in step with its nodes. The properties are filled only afterwards, so the record
    // is appended while the node is still empty.
    TreeNode* node = AppendNodeWithRecord(tree, parent);
    for (std::string& line : lines) node->Properties().AddLine(std::move(line));
    return node;
}

TreeNode* AddKind(ProtocolTree& tree, TreeNode* parent, std::string_view kind, const std::string& name,
                  std::vector<std::string> more = {}) {
    // Category and tree name always come first, as the scopes and kinds are told apart by the
    // category; identifiers such as "GroupID=G1" follow through the extra lines.
    std::vector<std::string> lines{"Category=" + std::string(kind), "NameInTree=" + name};
    lines.insert(lines.end(), more.begin(), more.end());
    return Add(tree, parent, std::move(lines));
}

TEST(ProtocolTree, ANewProtocolHasItsFiveNodesWithTheProtocolFocused) {
    ProtocolTree tree;
    // Empty services mean there is no catalogue, so the texts in the expectations below are the
    // built-in ones.
    BuildNewProtocolTree(tree, ProgramServices{});
    EXPECT_EQ(TreeNames(tree),
              (std::vector<std::string>{"Server", "NewProtocol", "NewDevice", "DynamicGroup", "StaticGroup"}));
    // The record list is flat but has to follow the tree order, parents before children. Comparing
    // the names of both catches a record that was put in the wrong place.
    EXPECT_EQ(RecordNames(tree), TreeNames(tree));
    TreeNode* main = tree.Tree.GetFirst();
    TreeNode* protocol = main->FirstChild();
    EXPECT_EQ(tree.Tree.FocusedNode(), protocol);
    EXPECT_EQ(tree.CurrentNode, protocol);
    EXPECT_EQ(tree.Tree.AbsoluteIndex(main), 0);
    EXPECT_EQ(tree.Tree.AbsoluteIndex(protocol), 1);
    // Only the server node is disabled; the protocol below it is the first one a user can work on,
    // which fits its being focused and current.
    EXPECT_TRUE(IsNodeDisabled(tree, main));
    EXPECT_FALSE(IsNodeDisabled(tree, protocol));
    EXPECT_EQ(main->Properties().Lines(), (std::vector<std::string>{"Category=Main", "NameInTree=Server"}));
    EXPECT_EQ(protocol->Properties().Lines(),
              (std::vector<std::string>{"Category=Protocol", "NameInTree=NewProtocol", "Version=1.0",
                                        "Name=NewProtocol", "NodeType=PROGRAM", "Help=", "LongHelp=",
                                        "Author="}));
    TreeNode* device = protocol->FirstChild();
    EXPECT_EQ(device->Properties().Lines(),
              (std::vector<std::string>{"Category=Device", "NameInTree=NewDevice", "DeviceID=NewDevice",
                                        "Name=NewDevice", "Help=", "Properties="}));
    EXPECT_EQ(device->FirstChild()->Properties().Lines(),
              (std::vector<std::string>{"Category=DynamicGroup", "NameInTree=DynamicGroup", "Name=DynamicGroup",
                                        "Help=Группа динамических тегов"}));
    // The images are read in record order, which is tree order: server 0, protocol 1, device 2,
    // then 24 for both groups.
    std::vector<int> images;
    for (const ProtocolNodeRecord* record : tree.Records) images.push_back(record->IconIndex);
    EXPECT_EQ(images, (std::vector<int>{0, 1, 2, 24, 24}));
    // Stepping to the next node in tree order ends with null after the last one, so this visits
    // the whole tree and not just the top level.
    for (const TreeNode* n = main; n; n = tree.Tree.GetNext(n)) EXPECT_TRUE(n->Expanded());
}

TEST(ProtocolTree, ANewProtocolTakesItsTextsFromTheCatalogue) {
    // The catalogue is keyed by the built-in text itself. Only what is shown to the user is
    // translated: the tree name changes, while the Name property keeps "NewProtocol".
    const TTextCatalogue catalogue = MakeCatalogue({{"NewProtocol", "НовыйПротокол"},
                                                    {"Группа статических тегов", "Static tags"}});
    ProtocolTree tree;
    BuildNewProtocolTree(tree, ProgramServices{&catalogue, nullptr});
    const TreeNode* protocol = tree.Tree.GetFirst()->FirstChild();
    EXPECT_EQ(protocol->Properties().Value("NameInTree"), "НовыйПротокол");
    EXPECT_EQ(protocol->Properties().Value("Name"), "NewProtocol");
    EXPECT_EQ(protocol->FirstChild()->LastChild()->Properties().Value("Help"), "Static tags");
}

TEST(ProtocolTree, ImagesFollowTheCategoryWrittenExactlyAndATagsAccess) {
    struct Case {
        std::vector<std::string> lines;
        int image;
    };
    // The 7 passed to each call is the fallback, and it comes back when the category is missing or
    // differs in letter case: "Category=tag" gives 7 in spite of its access line. For a tag,
    // access 1 gives 15 and 2 gives 14, while 4 or no access gives 13.
    const Case cases[] = {
        {{"Category=Main"}, 0},           {{"Category=Protocol"}, 1},
        {{"Category=Device"}, 2},         {{"Category=Group"}, 3},
        {{"Category=SubDevice"}, 16},     {{"Category=DynamicGroup"}, 24},
        {{"Category=StaticGroup"}, 24},   {{"Category=DynamicTag"}, 12},
        {{"Category=Tag", "Access=1"}, 15}, {{"Category=Tag", "Access=2"}, 14},
        {{"Category=Tag", "Access=4"}, 13}, {{"Category=Tag"}, 13},
        {{"Category=tag", "Access=1"}, 7}, {{"NameInTree=x"}, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(NodeImageIndex(TPropertyList(c.lines), 7), c.image) << c.lines[0];
}

TEST(ProtocolTree, RecordsAreInsertedAfterTheirReference) {
    // The list holds plain pointers to these local records, so it must not outlive them.
    ProtocolNodeRecord a, b, c, d, e;
    NodeRecords records;
    InsertNodeRecord(records, &a, -1);  // an empty list: the only element
    InsertNodeRecord(records, &b, 0);   // after the last: appended
    InsertNodeRecord(records, &c, 0);   // after the first
    InsertNodeRecord(records, &d, -1);  // a reference without record: the front
    InsertNodeRecord(records, &e, 7);   // beyond the end: appended
    // The order builds up as a; a b; a c b; d a c b; d a c b e. An index of -1 puts the record at
    // the front, and one beyond the end appends instead of failing.
    EXPECT_EQ(records, (NodeRecords{&d, &a, &c, &b, &e}));
}

TEST(ProtocolTree, DeletingANodeTakesTheRecordsOfItsSubtreeAndNamesItsSuccessor) {
    ProtocolTree tree;
    BuildNewProtocolTree(tree, ProgramServices{});
    TreeNode* device = tree.Tree.GetFirst()->FirstChild()->FirstChild();
    TreeNode* statics = device->LastChild();
    // Group1 is the first child of the static group and has no sibling yet, which the later
    // deletions rely on.
    TreeNode* group = AddKind(tree, statics, CategoryGroup, "Group1");
    TreeNode* tag1 = AddKind(tree, group, CategoryTag, "Tag1");
    TreeNode* tag2 = AddKind(tree, group, CategoryTag, "Tag2");
    // Both pointers of the tree are aimed at nodes about to be deleted, to check that deletion
    // resets them to null instead of leaving them dangling.
    tree.CurrentNode = tag1;
    tree.PasteInsertBeforeNode = tag2;

    // The return value is the node to move to after the deletion. Tag2 has no next sibling, so it
    // is Tag1 before it.
    EXPECT_EQ(DeleteNodeWithRecords(tree, tag2), tag1);  // the previous sibling
    EXPECT_EQ(tree.PasteInsertBeforeNode, nullptr);
    EXPECT_EQ(DeleteNodeWithRecords(tree, tag1), group);  // the only child: its parent
    EXPECT_EQ(tree.CurrentNode, nullptr);
    // Tag3 is added after Group1 and gives it a next sibling, the one successor case the deletions
    // above couldn't show.
    AddKind(tree, statics, CategoryTag, "Tag3");
    EXPECT_EQ(DeleteNodeWithRecords(tree, group)->Properties().Value("NameInTree"), "Tag3");  // the next sibling
    // The device still holds its dynamic group, its static group and Tag3. All their records must
    // go with it, which leaves two records for two nodes.
    DeleteNodeWithRecords(tree, device);
    EXPECT_EQ(RecordNames(tree), (std::vector<std::string>{"Server", "NewProtocol"}));
    EXPECT_EQ(tree.Tree.TotalCount(), 2);
}

TEST(ProtocolTree, FullNamesRunFromTheProtocolNode) {
    ProtocolTree tree;
    BuildNewProtocolTree(tree, ProgramServices{});
    TreeNode* statics = tree.Tree.GetFirst()->FirstChild()->FirstChild()->LastChild();
    TreeNode* tag = AddKind(tree, AddKind(tree, statics, CategoryGroup, "G"), CategoryTag, "T");
    // The name joins the tree names with dots from the protocol down. The server above it is left
    // out, so the server's own full name is empty.
    EXPECT_EQ(FullNameInTree(tag), "NewProtocol.NewDevice.StaticGroup.G.T");
    EXPECT_EQ(FullNameInTree(tree.Tree.GetFirst()->FirstChild()), "NewProtocol");
    EXPECT_EQ(FullNameInTree(tree.Tree.GetFirst()), "");
}

TEST(ProtocolTree, NamesAreFreeUnlessASiblingCarriesThemExactly) {
    ProtocolTree tree;
    TreeNode* parent = AddKind(tree, nullptr, CategoryGroup, "P");
    TreeNode* first = AddKind(tree, parent, CategoryGroup, "Group1");
    AddKind(tree, parent, CategoryGroup, "Group3");
    EXPECT_FALSE(NameInTreeIsFree(parent, nullptr, "Group1"));
    // The second argument is the node being renamed, which is left out of the comparison: a node
    // may keep its own name. Null stands for a node that doesn't exist yet.
    EXPECT_TRUE(NameInTreeIsFree(parent, first, "Group1"));
    EXPECT_TRUE(NameInTreeIsFree(parent, nullptr, "group1"));
    // Numbers are tried upwards and a gap is used: with Group1 and Group3 taken the result is
    // Group2, not Group4.
    EXPECT_EQ(NewNodeName(parent, "Group"), "Group2");
}

// The tree holds the same identifiers in different scopes on purpose: G1 under both subdevices, T1
// under a static and a dynamic group. A check that searched too widely would report a clash
// between them.
class IdentifierScopes : public ::testing::Test {
protected:
    // The test framework runs this for a new fixture object before each test, so identifiers
    // changed or nodes added by one test aren't seen by another.
    void SetUp() override {
        protocol = AddKind(tree, AddKind(tree, nullptr, CategoryMain, "Server"), CategoryProtocol, "P");
        device1 = AddKind(tree, protocol, CategoryDevice, "D1", {"DeviceID=ID1"});
        device2 = AddKind(tree, protocol, CategoryDevice, "D2", {"DeviceID=ID2"});
        dynamics = AddKind(tree, device1, CategoryDynamicGroup, "DynamicGroup");
        statics = AddKind(tree, device1, CategoryStaticGroup, "StaticGroup");
        subA = AddKind(tree, statics, CategorySubDevice, "A", {"SubDeviceID=S1"});
        subB = AddKind(tree, statics, CategorySubDevice, "B", {"SubDeviceID=S2"});
        groupA = AddKind(tree, subA, CategoryGroup, "GA", {"GroupID=G1"});
        // A group within a group, with a tag inside, shows that the searches go deeper than one
        // level.
        innerA = AddKind(tree, groupA, CategoryGroup, "GA2", {"GroupID=G2"});
        tagA = AddKind(tree, innerA, CategoryTag, "TA", {"TagID=T1"});
        groupB = AddKind(tree, subB, CategoryGroup, "GB", {"GroupID=G1"});
        dynamicTag = AddKind(tree, dynamics, CategoryDynamicTag, "DT", {"TagID=T1"});
        // A subdevice inside a subdevice, used to tell apart the checks that stop at such a border
        // from those that cross it.
        nested = AddKind(tree, subA, CategorySubDevice, "A2", {"SubDeviceID=S9"});
        nestedTag = AddKind(tree, nested, CategoryTag, "TN", {"TagID=T5"});
    }

    ProtocolTree tree;
    // These point into the tree above and are valid only while their node is in it.
    TreeNode *protocol, *device1, *device2, *dynamics, *statics, *subA, *subB, *groupA, *innerA, *tagA, *groupB,
        *dynamicTag, *nested, *nestedTag;
};

TEST_F(IdentifierScopes, DeviceIdsAreUniqueAmongTheirSiblingsAndSubDeviceIdsInTheirDevice) {
    // The node passed in is left out of its own check, so ID2 clashes for the first device while
    // its own ID1 doesn't.
    EXPECT_TRUE(DeviceIdExists(device1, "ID2"));
    EXPECT_FALSE(DeviceIdExists(device1, "ID1"));
    EXPECT_FALSE(DeviceIdExists(protocol, "ID1"));  // nothing above a protocol
    EXPECT_TRUE(SubDeviceIdExists(subA, "S2"));
    EXPECT_FALSE(SubDeviceIdExists(subA, "S1"));
    // Every level of the device counts, as the plug-in's code names one
    // function per subdevice.
    EXPECT_TRUE(SubDeviceIdExists(nested, "S1"));
    // S9 isn't a sibling of this subdevice but sits below its sibling, and it still clashes: the
    // search covers the whole device.
    EXPECT_TRUE(SubDeviceIdExists(subB, "S9"));
    EXPECT_FALSE(SubDeviceIdExists(nested, "S9"));
    // A second device with a subdevice S1 marks the outer limit, as the same identifier may occur
    // again in another device.
    TreeNode* otherDevice = AddKind(tree, protocol, CategoryDevice, "D3", {"DeviceID=ID3"});
    TreeNode* otherStatics = AddKind(tree, otherDevice, CategoryStaticGroup, "StaticGroup", {});
    EXPECT_FALSE(SubDeviceIdExists(AddKind(tree, otherStatics, CategorySubDevice, "C", {"SubDeviceID=S1"}), "S1"));
}

TEST_F(IdentifierScopes, GroupIdsClashWithinOneSubDeviceAtAnyDepthOnly) {
    EXPECT_FALSE(GroupIdExists(groupB, "G1"));  // the same id under another subdevice
    EXPECT_FALSE(GroupIdExists(groupA, "G1"));  // its own id
    EXPECT_TRUE(GroupIdExists(groupA, "G2"));   // a group below the node itself
    EXPECT_TRUE(GroupIdExists(innerA, "G1"));   // its parent group
    // Only now does G1 occur twice under the same subdevice, so the answer for the same call
    // changes from false to true.
    AddKind(tree, subB, CategoryGroup, "GB2", {"GroupID=G1"});
    EXPECT_TRUE(GroupIdExists(groupB, "G1"));
}

TEST_F(IdentifierScopes, TagIdsAreUniqueWithinTheirScopeThroughGroupsOnly) {
    // The first argument tells where to look for the scope, the second is the tag to leave out, or
    // null for none. T1 is found two groups below the subdevice.
    EXPECT_TRUE(TagIdExists(subA, nullptr, "T1"));
    EXPECT_FALSE(TagIdExists(subA, tagA, "T1"));
    // A nested subdevice is a scope of its own, so its tags don't count for the outer one. This
    // differs from subdevice identifiers, which are searched across that border.
    EXPECT_FALSE(TagIdExists(subA, nullptr, "T5"));  // inside a nested subdevice
    EXPECT_TRUE(TagIdExists(nested, nullptr, "T5"));
    // The search starts at a tag here and climbs to the group that forms its scope, so the caller
    // need not pass the scope node itself.
    EXPECT_TRUE(TagIdExists(dynamicTag, nullptr, "T1"));  // the dynamic group is a scope of its own
    EXPECT_FALSE(TagIdExists(dynamicTag, dynamicTag, "T1"));
    EXPECT_FALSE(TagIdExists(device1, nullptr, "T1"));  // no scope at or above a device
    // The search climbs to the device and takes its dynamic group, so a tag under the static group
    // finds it too. From the protocol, which is above the devices, the result is null.
    EXPECT_EQ(FindDeviceDynamicGroup(tagA), dynamics);
    EXPECT_EQ(FindDeviceDynamicGroup(device1), dynamics);
    EXPECT_EQ(FindDeviceDynamicGroup(protocol), nullptr);
}

TEST_F(IdentifierScopes, IdentifiersAreWrittenOnlyOnTheirKind) {
    SetNodeTagId(tagA, "T9");
    // A setter or clearing call on a node of another kind does nothing and reports nothing; the
    // tag identifier must not appear on a group.
    SetNodeTagId(groupA, "T9");
    SetNodeGroupId(groupA, "G7");
    SetNodeGroupId(tagA, "G7");
    ClearNodeSubDeviceId(subA);
    ClearNodeSubDeviceId(device1);
    ClearNodeDeviceId(device2);
    EXPECT_EQ(tagA->Properties().Value("TagID"), "T9");
    EXPECT_EQ(groupA->Properties().IndexOfName("TagID"), -1);
    EXPECT_EQ(groupA->Properties().Value("GroupID"), "G7");
    EXPECT_EQ(tagA->Properties().IndexOfName("GroupID"), -1);
    // Clearing removes the whole line rather than leaving an empty value, which is why the index
    // is checked here and not the value.
    EXPECT_EQ(subA->Properties().IndexOfName("SubDeviceID"), -1);
    EXPECT_EQ(device1->Properties().Value("DeviceID"), "ID1");
    EXPECT_EQ(device2->Properties().IndexOfName("DeviceID"), -1);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
