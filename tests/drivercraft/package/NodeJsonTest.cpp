// Nodes as JSON and back: copy form, paste with free names, the tag
// collection and the nodes made from it.
#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "package/NodeJson.h"
#include "package/ProtocolTreeJson.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft::testing {
namespace {

std::string Printed(const cJSON* json) {
    char* text = cJSON_PrintUnformatted(json);
    std::string printed(text);
    cJSON_free(text);
    return printed;
}

class NodeJson : public PackageTest {
protected:
    // Name and NameInTree start out equal, so a sibling blocks the same text in both lines.
    TreeNode* Named(TreeNode* parent, const std::string& name, const std::string& kind = "Device") {
        return Add(parent, {"Category=" + kind, "NameInTree=" + name, "Name=" + name});
    }
};

TEST_F(NodeJson, ACopyHoldsTheLinesThenEachChildAsNode) {
    TreeNode* group = Add(Statics(), {"Category=Group", "NameInTree=G", "Help="});
    Add(group, {"Category=Tag", "NameInTree=T1"});
    Add(Add(group, {"Category=Group", "NameInTree=G2"}), {"Category=Tag", "NameInTree=T2"});
    // The group's own lines come first and the empty Help stays as "". T1 and G2 then follow as
    // two members with the same key, and T2 sits inside G2 rather than beside it.
    EXPECT_EQ(Printed(BuildProtocolNodeJson(group).get()),
              R"({"Category":"Group","NameInTree":"G","Help":"","node":{"Category":"Tag","NameInTree":"T1"},)"
              R"("node":{"Category":"Group","NameInTree":"G2","node":{"Category":"Tag","NameInTree":"T2"}}})");
}

TEST_F(NodeJson, TrailingNumbersOfNames) {
    struct Case {
        const char* name;
        const char* stem;
        int number;
    };
    // A name without digits counts as number 1, and a name of digits alone has an empty stem. In
    // the T99999999999 case the digits exceed an int: they are still stripped from the stem, but
    // the number falls back to 1.
    const Case cases[] = {{"Tag007", "Tag", 7}, {"Tag", "Tag", 1}, {"12", "", 12}, {"T99999999999", "T", 1}, {"", "", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(StripTrailingNumber(c.name), c.stem) << c.name;
        EXPECT_EQ(GetTrailingNumber(c.name), c.number) << c.name;
    }
}

TEST_F(NodeJson, APastedNodeTakesTheFirstFreeNameAmongItsNewSiblings) {
    struct Case {
        std::vector<std::string> siblings;
        const char* pasted;
        const char* result;
    };
    // A free name is kept as it is. A taken one is counted up from its own number: with Device3
    // and Device4 present, Device3 becomes Device5. The comparison ignores case, so device3
    // collides with Device3 and becomes device4 in its own spelling. "Tag" has no number and
    // counts as 1, so the first name tried after it is Tag1, not Tag2.
    const Case cases[] = {
        {{"Device3", "Device4"}, "Device3", "Device5"},
        {{"Other"}, "Device3", "Device3"},
        {{"Device3"}, "device3", "device4"},
        {{"Tag12", "Tag13"}, "Tag12", "Tag14"},
        {{"Tag"}, "Tag", "Tag1"},
    };
    for (const Case& c : cases) {
        // A fresh parent per case keeps the siblings of earlier cases out of the search for a free
        // name.
        TreeNode* parent = Named(Protocol(), "Parent");
        for (const std::string& name : c.siblings) Named(parent, name);
        // Name is "x" here so that the check on the lines proves it is overwritten with the chosen
        // tree name and not merely carried over.
        const config::JsonPtr copy = config::ParseJson(R"({"Category":"Device","NameInTree":")" + std::string(c.pasted) +
                                                       R"(","Name":"x","Help":""})");
        TreeNode* made = PasteProtocolNodes(document.Tree, parent, copy.get());
        ASSERT_NE(made, nullptr) << c.pasted;
        EXPECT_EQ(made->Properties().Lines(),
                  (std::vector<std::string>{"Category=Device", std::string("NameInTree=") + c.result,
                                            std::string("Name=") + c.result, "Help="}));
        // The paste also writes the chosen name into the JSON it was given, so the copy is changed
        // by the call and is parsed anew for each case.
        EXPECT_EQ(config::JsonStringValue(cJSON_GetObjectItem(copy.get(), "Name")), c.result);
        EXPECT_EQ(made, parent->LastChild());
        // With no paste anchor set, the node becomes the last child and its record goes to the end
        // of the records.
        EXPECT_EQ(document.Tree.Records.back(), &made->Data());
    }
}

TEST_F(NodeJson, PastingASubtreeRenamesEachChildAndLeavesNamelessOnesOut) {
    TreeNode* target = Named(Protocol(), "Target");
    Named(target, "Group1", "Group");
    // The middle child has no NameInTree, so it is dropped together with its own child "Lost". The
    // two Tag1 children are then named among their new siblings: the first keeps Tag1, the second
    // becomes Tag2.
    const config::JsonPtr copy = config::ParseJson(R"({"NameInTree":"Group1","Category":"Group",
        "node":{"NameInTree":"Tag1","Category":"Tag"},
        "node":{"Category":"Tag","node":{"NameInTree":"Lost"}},
        "node":{"NameInTree":"Tag1","Category":"Tag"}})");
    TreeNode* made = PasteProtocolNodes(document.Tree, target, copy.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Properties().Value("NameInTree"), "Group2");
    EXPECT_EQ(ChildNames(made), (std::vector<std::string>{"Tag1", "Tag2"}));
    EXPECT_EQ(RecordNames(document.Tree).back(), "Tag2");
    // Equal counts show that the dropped branch left no record behind.
    EXPECT_EQ(RecordNames(document.Tree).size(), size_t(document.Tree.Tree.TotalCount()));

    const size_t count = document.Tree.Records.size();
    // An empty NameInTree on the pasted root refuses the whole paste. The anchor is set beforehand
    // to show that a refused paste does not use it up.
    document.Tree.PasteInsertBeforeNode = target;
    const config::JsonPtr nameless = config::ParseJson(R"({"Category":"Device","NameInTree":""})");
    EXPECT_EQ(PasteProtocolNodes(document.Tree, Protocol(), nameless.get()), nullptr);
    EXPECT_EQ(document.Tree.Records.size(), count);
    EXPECT_EQ(document.Tree.PasteInsertBeforeNode, target);
}

TEST_F(NodeJson, ThePasteAnchorTakesTheFirstNodeOnly) {
    TreeNode* anchor = Named(Protocol(), "Anchor");
    document.Tree.PasteInsertBeforeNode = anchor;
    // The index must be taken before the paste, which moves the anchor's record along by one.
    const int anchorIndex = FindNodeRecordIndex(document.Tree.Records, anchor);
    const config::JsonPtr copy =
        config::ParseJson(R"({"NameInTree":"Pasted","node":{"NameInTree":"Child"}})");
    TreeNode* made = PasteProtocolNodes(document.Tree, Protocol(), copy.get());
    // The anchor is cleared once the root node is placed. The child is therefore appended normally
    // under "Pasted", and its record lands at the end instead of in front of the anchor's.
    EXPECT_EQ(document.Tree.PasteInsertBeforeNode, nullptr);
    EXPECT_EQ(made->NextSibling(), anchor);
    EXPECT_EQ(made->FirstChild()->Properties().Value("NameInTree"), "Child");
    EXPECT_EQ(FindNodeRecordIndex(document.Tree.Records, made), anchorIndex);
    EXPECT_EQ(document.Tree.Records.back(), &made->FirstChild()->Data());
}

TEST_F(NodeJson, TheTagCollectionFlattensTagsWithTheirComputedNamesAndIndexes) {
    TreeNode* group = Add(Statics(), {"Category=Group", "NameInTree=G"});
    // The stored AbsoluteIndex and FullNameInTree are stale on purpose: the collection must
    // replace both with computed values.
    Add(group, {"Category=Tag", "NameInTree=T1", "AbsoluteIndex=99", "FullNameInTree=old", "Help=h"});
    Add(group, {"Category=Tag", "NameInTree=T2"});
    Add(Statics(), {"Category=Tag", "NameInTree=T3"});
    Add(Dynamics(), {"Category=DynamicTag", "NameInTree=D"});
    // AbsoluteIndex is the node's place in a walk of the whole tree from 0: Server 0, NewProtocol
    // 1, NewDevice 2, DynamicGroup 3, D 4, StaticGroup 5, G 6, T1 7. D takes up an index although
    // dynamic tags are not collected, and G appears only within the full names.
    const config::JsonPtr tags = BuildTagsJson(document.Tree, Device());
    EXPECT_EQ(Printed(tags.get()),
              R"({"Category":"Device","NameInTree":"Tags","Comment":"Tags","Enabled":"True","FullNameInTree":"Tags",)"
              R"("node":{"Category":"Tag","NameInTree":"T1","FullNameInTree":"NewProtocol.NewDevice.StaticGroup.G.T1",)"
              R"("Help":"h","AbsoluteIndex":"7"},)"
              R"("node":{"Category":"Tag","NameInTree":"T2","FullNameInTree":"NewProtocol.NewDevice.StaticGroup.G.T2",)"
              R"("AbsoluteIndex":"8"},)"
              R"("node":{"Category":"Tag","NameInTree":"T3","FullNameInTree":"NewProtocol.NewDevice.StaticGroup.T3",)"
              R"("AbsoluteIndex":"9"}})");
    const config::JsonPtr one = BuildTagsJson(document.Tree, Statics()->LastChild());
    // Started on the tag T3 itself, the collection holds that one tag: five members of its own
    // plus one "node" make 6.
    EXPECT_EQ(cJSON_GetArraySize(one.get()), 6);
}

TEST_F(NodeJson, NodesFromTheCollectionEndWithTheirOwnVirtualNodeLine) {
    AddProtocolTagNode(document.Tree, Statics());
    AddProtocolTagNode(document.Tree, Statics());
    const config::JsonPtr collection = BuildTagsJson(document.Tree, Device());
    TreeNode* target = Named(Protocol(), "Target");
    AddNodesFromJson(document.Tree, target, collection.get());
    TreeNode* root = target->FirstChild();
    ASSERT_EQ(root->ChildCount(), 2u);
    std::vector<std::string> handles;
    for (const TreeNode* node : {root, root->Child(0), root->Child(1)}) {
        const std::string& last = node->Properties().Lines().back();
        // The prefix "CurrentVirtualNode=" is 19 characters long, so substr(19) leaves just the
        // handle. The check at position 0 of the last line also proves that nothing is written
        // behind it.
        ASSERT_EQ(last.rfind("CurrentVirtualNode=", 0), 0u) << last;
        handles.push_back(last.substr(19));
    }
    EXPECT_NE(handles[0], handles[1]);
    EXPECT_NE(handles[1], handles[2]);
    EXPECT_EQ(root->Child(0)->Properties().Value("NameInTree"), "Tag1");
    // A handle is the way back from a number to its node, so two nodes must not share one.
    EXPECT_EQ(FindVirtualNode(document.Tree, std::stoll(handles[2])), root->Child(1));
    EXPECT_EQ(FindVirtualNode(document.Tree, 12345), nullptr);
    // The handles were copied as text beforehand, so they can still be looked up after the nodes
    // are gone. Deleting the root must also make its child's handle unknown, or the lookup would
    // return a pointer to a deleted node.
    DeleteNodeWithRecords(document.Tree, root);
    EXPECT_EQ(FindVirtualNode(document.Tree, std::stoll(handles[2])), nullptr);
}

TEST_F(NodeJson, TheTreeJsonNamesNodesByTheirWalker) {
    // The nested calls build from the inside out: a subdevice in the static group, a group in it,
    // a tag in that.
    AddProtocolTagNode(document.Tree, AddProtocolGroupNode(document.Tree, AddProtocolSubDeviceNode(document.Tree, Statics())));
    Add(Dynamics(), {"Category=DynamicTag", "NameInTree=D"});
    auto memberNames = [](const cJSON* object) {
        std::vector<std::string> names;
        // Only members that are objects are listed, which leaves out the nodes' own string
        // properties.
        for (const cJSON* m = object->child; m; m = m->next)
            if (cJSON_IsObject(m)) names.push_back(m->string);
        return names;
    };
    const config::JsonPtr json = BuildProtocolTreeJson(document.Tree);
    // The top node gets no member of its own; the protocol stands directly in the root object.
    EXPECT_EQ(memberNames(json.get()), std::vector<std::string>{"protocol"});
    const cJSON* device = cJSON_GetObjectItem(cJSON_GetObjectItem(json.get(), "protocol"), "device");
    EXPECT_EQ(memberNames(device), (std::vector<std::string>{"dynamicgroup", "staticgroup"}));
    EXPECT_EQ(memberNames(cJSON_GetObjectItem(device, "dynamicgroup")), std::vector<std::string>{"dynamyctag"});
    const cJSON* sub = cJSON_GetObjectItem(cJSON_GetObjectItem(device, "staticgroup"), "subdevice");
    EXPECT_EQ(memberNames(sub), std::vector<std::string>{"group"});
    EXPECT_EQ(memberNames(cJSON_GetObjectItem(sub, "group")), std::vector<std::string>{"tag"});

    // A tree without nodes gives an empty object, not a null result.
    ProtocolTree empty;
    EXPECT_EQ(Printed(BuildProtocolTreeJson(empty).get()), "{}");
}

}  // namespace
}  // namespace qrv::drivercraft::testing
