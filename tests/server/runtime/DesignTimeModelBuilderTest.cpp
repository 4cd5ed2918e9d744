/*
 * Builds trees in design mode and checks the DA items that reach the recorder, the service
 * switches and what is left of an earlier run. Each test shapes a tree with Project, builds it
 * with BuildDesign and expects an empty error text before looking at results. Some tests clear the
 * tree and build again in the same runtime, to show that nothing of the former project survives.
 */
#include "runtime/DesignTimeModelBuilder.h"

#include <gtest/gtest.h>

#include "BuilderFixture.h"
#include "runtime/TagTypes.h"

namespace qrv {
namespace {

using config::TreeNode;

class DesignTimeModelBuilderTest : public testing::BuilderTest {
protected:
    std::string BuildDesign() {
        return TDesignTimeModelBuilder(Runtime).BuildDesignTimeModel(
            config::CollectRunTimeItems(Tree));
    }
    // Makes Main at level 0, buses N and M at level 1 and device D under N at level 2, so whatever
    // is added to the returned device stands at level 3. M stays empty and should yield no items.
    TreeNode* Project(std::initializer_list<std::string> mainKeys = {}) {
        TreeNode* node = Add(Main(mainKeys), {"Category=Bus", "NameInTree=N"});
        Add(Tree.GetFirst(), {"Category=Bus", "NameInTree=M"});
        return Add(node, {"Category=Device", "NameInTree=D"});
    }
    std::vector<std::string> ItemNames() const {
        std::vector<std::string> names;
        for (const TDAItem& item : Serving.Items) names.push_back(item.FullName);
        return names;
    }
};

TEST_F(DesignTimeModelBuilderTest, VisibleTagsBecomeItemsNamedAsInRunMode) {
    TreeNode* device = Project({"ConversionOPCDAInt64=string"});
    TreeNode* sub = Add(device, {"Category=SubDevice", "NameInTree=S", "Level=3"});
    TreeNode* group = Add(sub, {"Category=Group", "NameInTree=G", "Level=4"});
    Add(group, {"Category=Teg", "NameInTree=T", "Level=5", "Type=int64", "Access=ReadOnly",
                "Comment=c"});
    // The invisible tag H must be missing from the item names.
    Add(group, {"Category=Teg", "NameInTree=H", "Level=5", "Invisible=true"});
    Add(device, {"Category=Teg", "NameInTree=U", "Level=3", "Type=uint64"});
    ASSERT_EQ(BuildDesign(), "");
    // Names join the nodes from the bus down with dots; the main node's own name, Server, is left
    // out.
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"N.D.S.G.T", "N.D.U"}));
    EXPECT_EQ(Serving.Items[0].VarType, VarType::I8);
    EXPECT_EQ(Serving.Items[0].AccessRights, 1);
    EXPECT_EQ(Serving.Items[0].Comment, "c");
    EXPECT_EQ(Serving.Items[0].NodeIndex, 0);
    // No run-time tag stands behind a design item, so its pointer is null.
    EXPECT_EQ(Serving.Items[0].Tag, nullptr);
    EXPECT_EQ(Serving.Items[1].VarType, VarType::BStr);
    EXPECT_EQ(Runtime.Model, nullptr);
    EXPECT_EQ(Runtime.ModelBuildState.load(), 0);
}

// The tag pages show the fields of the services the project switches on;
// only a run starts the MQTT client.
TEST_F(DesignTimeModelBuilderTest, ReleasesTheRunTimeModelAndTheSwitchesFollowTheMainKeys) {
    Add(Project({"IEC104Enable=true", "MQTTEnable=true"}),
        {"Category=Teg", "NameInTree=T", "Level=3"});
    // A run build comes first so that there is a model and a tag list for the design build to
    // release.
    ASSERT_EQ(Build(), "");
    ASSERT_NE(Runtime.Model, nullptr);
    EXPECT_TRUE(Runtime.Services.MQTTEnabled);
    ASSERT_EQ(BuildDesign(), "");
    EXPECT_EQ(Runtime.Model, nullptr);
    EXPECT_TRUE(Runtime.Lists.RunTimeTagList.empty());
    EXPECT_TRUE(Runtime.Services.IEC104Enabled);
    EXPECT_TRUE(Runtime.Services.MQTTEnabled);
    EXPECT_FALSE(Core.Settings.MQTTClientEnabled);
    EXPECT_EQ(ItemNames(), std::vector<std::string>{"N.D.T"});
    // Clearing frees the nodes, so the project has to be made again and older node pointers must
    // not be used.
    Tree.Clear();
    Add(Project({"IEC104Enable=false"}), {"Category=Teg", "NameInTree=T", "Level=3"});
    ASSERT_EQ(BuildDesign(), "");
    EXPECT_FALSE(Runtime.Services.IEC104Enabled);
    // MQTTEnable is absent from the second project; the switch goes off rather than keeping its
    // former state.
    EXPECT_FALSE(Runtime.Services.MQTTEnabled);
}

TEST_F(DesignTimeModelBuilderTest, ASecondTreeLeavesNoItemOfTheFirst) {
    Add(Project(), {"Category=Teg", "NameInTree=A", "Level=3"});
    ASSERT_EQ(BuildDesign(), "");
    Tree.Clear();
    // A lone main node has no tags, so an item found afterwards could only come from the first
    // tree.
    Main();
    ASSERT_EQ(BuildDesign(), "");
    EXPECT_TRUE(Serving.Items.empty());
}

// The tree gives the level: a stored one, wrong or missing, is no fault; a
// group deeper than a group may stand is refused by name.
TEST_F(DesignTimeModelBuilderTest, TheLevelIsTheTreesNotTheStoredOne) {
    TreeNode* odd = Add(Project(), {"NameInTree=Odd", "Category=Group", "Level=99"});
    Add(odd, {"NameInTree=T", "Category=Teg"});
    ASSERT_EQ(BuildDesign(), "");
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"N.D.Odd.T"}));
    // Groups fill levels 3 to depth: eleven of them end at level 13 and pass, while a twelfth,
    // G14, is refused. Each stores Level=3, which is wrong from G4 on and must not matter.
    for (const int depth : {13, 14}) {
        Tree.Clear();
        TreeNode* parent = Project();
        for (int level = 3; level <= depth; ++level)
            parent = Add(parent, {"Category=Group", "NameInTree=G" + std::to_string(level), "Level=3"});
        // Set beforehand so that the check below proves the build clears the flag, on success as
        // well as on refusal.
        Runtime.BuilderBusy = true;
        const std::string error = BuildDesign();
        if (depth == 13)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find("G14"), std::string::npos) << error;
        EXPECT_FALSE(Runtime.BuilderBusy);
    }
}

}  // namespace
}  // namespace qrv
