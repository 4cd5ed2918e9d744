// The element tree of template collections: children, attributes, copies.
#include <gtest/gtest.h>

#include "model/XmlNode.h"

namespace qrv::drivercraft::DK {
namespace {

// Names come back in child order, so comparing the result checks both which children remain and
// their sequence.
std::vector<std::string> ChildNamesOf(const XML_N& node) {
    std::vector<std::string> names;
    for (size_t i = 0; i < node.ChildCount(); ++i) names.push_back(node.GetChild(int(i))->Name());
    return names;
}

TEST(XmlNode, ChildIndexOutsideTheListThrowsOrGivesNone) {
    XML_N node;
    node.AddChild("a");
    node.AddChild("b");
    // With two children the valid indexes are 0 and 1, so -1 and 2 are the nearest misses on
    // either side.
    for (int index : {-1, 2}) {
        // The second argument turns the throw into a null result.
        EXPECT_EQ(node.GetChild(index, true), nullptr);
        try {
            node.GetChild(index);
            ADD_FAILURE() << index;
        } catch (const XMLError& error) {
            EXPECT_EQ(error.Message(), "Child " + std::to_string(index) + " is not present.");
            EXPECT_EQ(error.Code(), 0);
        }
    }
    // Deleting at the child count throws as well, and the checks below show that the failed call
    // leaves the list and the parent links as they were.
    EXPECT_THROW(node.DeleteChild(2), XMLError);
    EXPECT_EQ(ChildNamesOf(node), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node.GetChild(1)->Parent(), &node);
}

TEST(XmlNode, DeletingChildrenKeepsTheOrderOfTheRest) {
    XML_N node;
    for (const char* name : {"a", "b", "c"}) node.AddChild(name);
    node.DeleteChild(0);
    EXPECT_EQ(ChildNamesOf(node), (std::vector<std::string>{"b", "c"}));

    XML_N props;
    // Two "prop" children are adjacent on purpose: a loop that steps on after a removal would skip
    // the one that moved into the freed place.
    for (const char* name : {"prop", "x", "prop", "prop", "y"}) props.AddChild(name);
    props.DeleteChildren("prop");
    EXPECT_EQ(ChildNamesOf(props), (std::vector<std::string>{"x", "y"}));
    // An empty name matches whatever is left, here "x" and "y".
    props.DeleteChildren("");
    EXPECT_EQ(props.ChildCount(), 0u);
}

TEST(XmlNode, AttributesKeepTheirPlaceAndAreMatchedExactly) {
    XML_N node;
    // Setting "name" again replaces its value in place, so it still comes before "template".
    node.SetAttribute("name", "T1").SetAttribute("template", "{}").SetAttribute("name", "T2");
    // The old entry shows that the names replace the vector's contents and are not appended.
    std::vector<std::string> names{"stale"};
    node.GetAttributeNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"name", "template"}));
    EXPECT_EQ(node.GetAttribute("name"), "T2");
    EXPECT_EQ(node.GetAttribute("Name"), "");
    EXPECT_EQ(node.GetAttribute("missing"), "");
}

TEST(XmlNode, CopiesAreDeepAndIndependent) {
    XML_N root("root");
    root.SetText("text");
    XML_N* child = root.AddChild("child");
    child->SetAttribute("k", "v");
    child->AddChild("grandchild");

    XML_N copy(root);
    // A copy is the root of its own tree, and its children point to it, not to the source.
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_EQ(copy.Name(), "root");
    EXPECT_EQ(copy.GetChild(0)->GetChild(0)->Name(), "grandchild");
    EXPECT_EQ(copy.GetChild(0)->Parent(), &copy);
    copy.GetChild(0)->SetAttribute("k", "changed");
    // Clear drops text and children but keeps the name.
    copy.Clear();
    EXPECT_EQ(copy.Name(), "root");
    EXPECT_EQ(copy.Text(), "");
    EXPECT_EQ(copy.ChildCount(), 0u);
    EXPECT_EQ(root.GetChild(0)->GetAttribute("k"), "v");
    EXPECT_EQ(root.GetChild(0)->ChildCount(), 1u);

    XML_N target("target");
    XML_N* kept = target.AddChild("inner");
    // Assign takes over name and content, while the node keeps its place under its parent.
    kept->Assign(root);
    EXPECT_EQ(kept->Parent(), &target);
    EXPECT_EQ(kept->Name(), "root");
    // A node's own descendant as the source.
    root.Assign(*root.GetChild(0));
    // The source was one of the children that Assign replaces, so its content has to be taken
    // before they go.
    EXPECT_EQ(root.Name(), "child");
    EXPECT_EQ(root.GetAttribute("k"), "v");
    EXPECT_EQ(ChildNamesOf(root), std::vector<std::string>{"grandchild"});
}

TEST(XmlNode, ErrorMessagesAreCutTo1023Characters) {
    const std::string longText(2000, 'x');
    const XMLError error("%s", longText.c_str());
    EXPECT_EQ(error.Message(), std::string(1023, 'x'));
}

}  // namespace
}  // namespace qrv::drivercraft::DK
