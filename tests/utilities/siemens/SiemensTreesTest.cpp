// The rules of the two trees on the model: which ticked tags move, unique
// names, where new groups go, refused drops, the filters, the editing
// commands, returning tags and undo.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "GroupNameRules.h"
#include "SourceTree.h"
#include "TagTableReader.h"

namespace {

using namespace qrv::siemens;
using qrv::util::NodeCategory;
using qrv::util::NodeValue;
using qrv::util::TCheckState;
using qrv::util::TImportNode;

// Groups at level 1, tags at level 2, as the tag-table reader makes them.
void AddRows(TElementLists& lists, const std::vector<std::array<std::string, 3>>& rows) {
    // A group row is added only when the path differs from the row before, so rows of one group
    // must stand together; a path that comes back later would open a second group of the same
    // name.
    std::string previous;
    for (const auto& [name, path, type] : rows) {
        const auto types = MapTagTableType(type);
        if (path != previous) {
            // The four lists run in parallel: whatever goes into elements needs one entry in
            // comments, serverTypes and s7Types too, or later indexes would pair a tag with
            // another row's text. The tree level travels only as the number of the elements entry;
            // the other lists carry 0.
            lists.elements.Add(ElementRecord({"Object", " ", path, path, "True", "True"}).c_str(), 1);
            lists.comments.Add("", 0);
            lists.serverTypes.Add(types.first.c_str(), 0);
            lists.s7Types.Add(types.second.c_str(), 0);
            previous = path;
        }
        // The address number is the count of elements already in the lists, groups included, which
        // keeps addresses distinct. Group A takes index 0, so its first tag Motor gets %MW1; Motor
        // of group B follows A, its three tags and B, and gets %MW5.
        lists.elements.Add(ElementRecord({"Variable", "%MW" + std::to_string(lists.Count()), name, name, "True", "True"}).c_str(), 2);
        lists.comments.Add(("c " + name).c_str(), 0);
        lists.serverTypes.Add(types.first.c_str(), 0);
        lists.s7Types.Add(types.second.c_str(), 0);
    }
}

// Stands in for the add and rename dialogs. Each call records what the dialog would have been
// filled with and takes the next answer from the front of the list; an empty answer, or an
// exhausted list, counts as cancel. Both dialogs share one list of proposals, where a rename shows
// as name, "|" and comment.
class ScriptedDialogs : public IGroupDialogs {
public:
    std::optional<std::pair<std::string, std::string>> RunAddGroupDialog(const std::string& proposal) override {
        proposals.push_back(proposal);
        return Next();
    }
    std::optional<std::pair<std::string, std::string>> RunRenameGroupDialog(const std::string& name,
                                                                             const std::string& comment) override {
        proposals.push_back(name + "|" + comment);
        return Next();
    }
    std::vector<std::optional<std::pair<std::string, std::string>>> answers;
    std::vector<std::string> proposals;

private:
    std::optional<std::pair<std::string, std::string>> Next() {
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

// Gives each test a freshly filled source tree with groups A and B. The rows are picked for their
// edge cases: Motor exists in both groups, so moving both provokes a name clash, Timer has a type
// that cannot be ticked, and Tag12 already ends in a number.
class SiemensTrees_ : public ::testing::Test {
protected:
    SiemensTrees_() {
        trees_.reportNameClash = [this] { ++clashes_; };
        AddRows(lists_, {{"Motor", "A", "Int"}, {"Valve", "A", "Bool"}, {"Timer", "A", "IEC_TIMER"},
                         {"Motor", "B", "Real"}, {"Tag12", "B", "Word"}});
        // EXPECT rather than ASSERT, because the fatal macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(FillSourceTree(trees_, lists_, false));
    }
    // Searches by group and name together, since Motor alone would be ambiguous. Returns null when
    // nothing matches; the callers use the result at once, so a misspelt name would crash the test
    // instead of failing it neatly.
    TImportNode* Source(const std::string& group, const std::string& name) {
        TImportNode* found = nullptr;
        trees_.source.ForEach([&](TImportNode* n) {
            if (NodeValue(n, "NameInTree") == name && NodeValue(n->Parent(), "NameInTree") == group) found = n;
        });
        return found;
    }
    // Expects the tick to be taken, so it suits only tags that still have a check box: neither
    // Timer nor a tag that was already moved.
    void Tick(TImportNode* node) { EXPECT_TRUE(trees_.source.Check(node, TCheckState::Checked)); }
    std::vector<std::string> Names(const TImportNode* parent) {
        std::vector<std::string> names;
        for (int i = 0; i < parent->ChildCount(); ++i) names.push_back(NodeValue(parent->Child(i), "NameInTree"));
        return names;
    }
    TImportNode* AddGroup(TImportNode* parent, const std::string& name) {
        return trees_.CreateExportGroup(parent, name, "");
    }

    TSiemensTrees trees_;
    TElementLists lists_;
    // Counts the calls of reportNameClash, which is how the tests see that a typed name was
    // refused as a duplicate.
    int clashes_ = 0;
};

// Checks that each list ends up in its own record line: the comment "c Motor" becomes Description,
// the server type DataType and the S7 type s7DataType. The order of the lines is part of the
// comparison.
TEST_F(SiemensTrees_, SourceTreeFromTheElementLists) {
    TImportNode* a = trees_.sourceRoot->Child(0);
    EXPECT_EQ(Names(trees_.sourceRoot), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Names(a), (std::vector<std::string>{"Motor", "Valve", "Timer"}));
    // The blank after TypeNode= is the " " that AddRows writes as the address of a group.
    EXPECT_EQ(a->Record()->lines, (std::vector<std::string>{"Category=Group", "NameInTree=A", "TypeNode= ",
                                                             "Description=", "ImageIndex=26"}));
    EXPECT_EQ(a->Child(0)->Record()->lines,
              (std::vector<std::string>{"Category=Tag", "NameInTree=Motor", "TypeNode=%MW1", "BrowseName=Motor",
                                        "Description=c Motor", "DataType=int32", "s7DataType=INT",
                                        "HmiVisible=True", "HmiAccess=True", "ImageIndex=20"}));
    EXPECT_EQ(SourceFullName(a), "A");
    EXPECT_EQ(SourceFullName(a->Child(0)), "A.Motor");
    EXPECT_EQ(SourceFullName(trees_.sourceRoot), "");
    EXPECT_TRUE(a->Child(0)->HasCheckBox());
    // Timer stays visible in the tree but gets another image and no check box, and ticking it is
    // refused, so it can never be among the moved tags.
    EXPECT_EQ(a->Child(2)->Record()->imageIndex, 27);
    EXPECT_FALSE(a->Child(2)->HasCheckBox());
    EXPECT_FALSE(trees_.source.Check(a->Child(2), TCheckState::Checked));
    // Filling the source tree is not a step the operator can undo.
    EXPECT_FALSE(trees_.undo.CanUndoImport());
}

// A chain of groups G1 .. Gn holding a tag Deep one level further, a tag
// Beside next to Gn, then a group After with a tag: the source tree holds
// 64 levels below its root; what nests deeper is left out and the node
// whose content was is named, and the elements after it are placed again.
TEST(SiemensSourceDepth, TheSourceTreeHoldsSixtyFourLevelsAndNamesWhereItCut) {
    // The two lengths sit on either side of the limit. With 63 groups Deep lands on level 64 and
    // still fits; with 64 groups it would be on level 65 and is left out, while G64 and Beside,
    // both on level 64, stay.
    for (const int chain : {63, 64}) {
        TElementLists lists;
        const auto add = [&](const char* kind, const std::string& name, int32_t level) {
            lists.elements.Add(ElementRecord({kind, " ", name, name, "True", "True"}).c_str(), level);
            lists.comments.Add("", 0);
            lists.serverTypes.Add("int16", 0);
            lists.s7Types.Add("INT", 0);
        };
        for (int level = 1; level <= chain; ++level) add("Object", "G" + std::to_string(level), level);
        add("Variable", "Deep", chain + 1);
        add("Variable", "Beside", chain);
        add("Object", "After", 1);
        add("Variable", "T", 2);
        TSiemensTrees trees;
        ASSERT_TRUE(FillSourceTree(trees, lists, true));
        std::map<std::string, int> depths;
        trees.source.ForEach([&](TImportNode* n) {
            int depth = 0;
            // Climbs to the root and counts the steps, so a child of the root has depth 1. It ends
            // only because every visited node hangs below sourceRoot or is that root.
            for (const TImportNode* p = n; p != trees.sourceRoot; p = p->Parent()) ++depth;
            depths[NodeValue(n, "NameInTree")] = depth;
        });
        EXPECT_EQ(depths["G" + std::to_string(chain)], chain);
        EXPECT_EQ(depths["Beside"], chain);
        EXPECT_EQ(depths["T"], 2);
        // G1 and After are the only children of the root, which shows that a cut deep in the chain
        // does not shift the elements that follow it.
        EXPECT_EQ(trees.sourceRoot->ChildCount(), 2);
        if (chain == 63) {
            EXPECT_EQ(depths["Deep"], 64);
            EXPECT_EQ(trees.sourceLeftOut, "");
        } else {
            // Asks count() instead of depths["Deep"], because the index operator would insert the
            // missing name with depth 0.
            EXPECT_EQ(depths.count("Deep"), 0u);
            EXPECT_EQ(trees.sourceLeftOut, "G64");
        }
    }
}

// One drop takes the dragged tag and its ticked siblings, here Motor and Valve of A. Motor of B is
// ticked as well but keeps its check box, because it lies in another group and needs a drop of its
// own.
TEST_F(SiemensTrees_, ADropMovesTheTickedSiblingsUnderUniqueNames) {
    TImportNode* group = AddGroup(trees_.exportRoot, "G");
    TImportNode* motorA = Source("A", "Motor");
    TImportNode* valve = Source("A", "Valve");
    TImportNode* motorB = Source("B", "Motor");
    // An unticked tag cannot even start a drag, so the ticks have to come first.
    EXPECT_FALSE(trees_.SourceDragAllowed(motorA));
    Tick(motorA);
    Tick(valve);
    Tick(motorB);
    ASSERT_TRUE(trees_.DropOnExport(motorA, group));
    EXPECT_EQ(Names(group), (std::vector<std::string>{"Motor", "Valve"}));
    // A moved tag is not removed from the source tree: it loses its check box and is hidden, and
    // its record says the same with CheckType 0 and CheckState 2. Node and record must change
    // together; the deletion test expects both to be set back.
    EXPECT_FALSE(motorA->HasCheckBox());
    EXPECT_TRUE(motorA->Hidden());
    EXPECT_EQ(motorA->Record()->Value("CheckType"), "0");
    EXPECT_EQ(motorA->Record()->Value("CheckState"), "2");
    EXPECT_TRUE(motorB->HasCheckBox());
    ASSERT_TRUE(trees_.DropOnExport(motorB, group));
    // The second Motor meets the first in the target group and becomes Motor1. Its source tag
    // keeps its own name, and the new record points back to it through sourceNode.
    EXPECT_EQ(Names(group), (std::vector<std::string>{"Motor", "Valve", "Motor1"}));
    EXPECT_EQ(group->Child(2)->Record()->sourceNode, motorB);
    EXPECT_EQ(group->Child(2)->Record()->imageIndex, 20);
    EXPECT_FALSE(trees_.DropOnExport(motorA, group)) << "a moved tag has no check box";
    EXPECT_FALSE(trees_.DropAccepted(Source("B", "Tag12"), group)) << "unticked";
    Tick(Source("B", "Tag12"));
    EXPECT_FALSE(trees_.DropAccepted(Source("B", "Tag12"), group->Child(0))) << "onto a tag";
    EXPECT_FALSE(trees_.DropAccepted(trees_.sourceRoot, group)) << "the root";
}

TEST_F(SiemensTrees_, TrailingNumbersMakeNamesUnique) {
    TImportNode* group = AddGroup(trees_.exportRoot, "G");
    // Adds the tags straight to the tree, past the renaming of a drop, so that the group holds
    // exactly these three names.
    for (const char* name : {"Tag12", "Group", "Group1"})
        trees_.exportTree.AddChild(group, trees_.exportRecords.Add({"Category=Tag", std::string("NameInTree=") + name}, 20));
    // Counting goes on from the number the name ends in: Tag12 is taken, so Tag13 is next. A name
    // without a number counts from 1, so Group would become Group1, which is taken too, and ends
    // as Group2. The free name Pump7 comes back unchanged.
    EXPECT_EQ(trees_.MakeUniqueChildName(group, "Tag12"), "Tag13");
    EXPECT_EQ(trees_.MakeUniqueChildName(group, "Group"), "Group2");
    EXPECT_EQ(trees_.MakeUniqueChildName(group, "Pump7"), "Pump7");
    // Trimming removes all trailing digits, the leading zero included, and parsing reads 07 as 7.
    // No digits, or more digits than the number type can hold, both give 1.
    EXPECT_EQ(TrimTrailingNumber("Pump07"), "Pump");
    EXPECT_EQ(ParseTrailingNumber("Pump07"), 7);
    EXPECT_EQ(ParseTrailingNumber("Pump"), 1);
    EXPECT_EQ(ParseTrailingNumber("P99999999999999999999999"), 1);
    Tick(Source("B", "Tag12"));
    ASSERT_TRUE(trees_.DropOnExport(Source("B", "Tag12"), group));
    EXPECT_EQ(NodeValue(group->Child(3), "NameInTree"), "Tag13");
}

TEST_F(SiemensTrees_, NewGroupsGoBehindTheGroupsAndAheadOfTheTags) {
    TImportNode* parent = AddGroup(trees_.exportRoot, "P");
    // Null means there is no node to insert ahead of, as in an empty parent.
    EXPECT_EQ(trees_.FindGroupInsertPosition(parent), nullptr);
    AddGroup(parent, "G1");
    AddGroup(parent, "G2");
    for (const char* name : {"T1", "T2"})
        trees_.exportTree.AddChild(parent, trees_.exportRecords.Add({"Category=Tag", std::string("NameInTree=") + name}, 20));
    AddGroup(parent, "G3");
    // G3 was added last, yet stands third: new groups follow the existing groups and precede the
    // first tag. In a parent that holds only tags, as Q below, the new group becomes the first
    // child.
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"G1", "G2", "G3", "T1", "T2"}));
    // FullName joins the group names with dots from the top group down and leaves the export root
    // out, so P itself is just "P".
    EXPECT_EQ(NodeValue(parent->Child(2), "FullName"), "P.G3");
    TImportNode* tagsOnly = AddGroup(trees_.exportRoot, "Q");
    trees_.exportTree.AddChild(tagsOnly, trees_.exportRecords.Add({"Category=Tag", "NameInTree=T"}, 20));
    AddGroup(tagsOnly, "G");
    EXPECT_EQ(Names(tagsOnly), (std::vector<std::string>{"G", "T"}));
    EXPECT_EQ(NodeValue(trees_.exportRoot->Child(0), "FullName"), "P");
}

// Dropping a group copies its name and description but none of its tags, and the source group
// stays available. That is why the same group can be dropped twice, the second time as A1.
TEST_F(SiemensTrees_, DroppingASourceGroupMakesAnEmptyGroup) {
    TImportNode* a = trees_.sourceRoot->Child(0);
    // Set by hand because AddRows gives groups an empty comment, which would not show whether the
    // description is copied.
    a->Record()->SetValue("Description", "from the table");
    ASSERT_TRUE(trees_.DropOnExport(a, trees_.exportRoot));
    ASSERT_TRUE(trees_.DropOnExport(a, trees_.exportRoot));
    EXPECT_EQ(Names(trees_.exportRoot), (std::vector<std::string>{"A", "A1"}));
    EXPECT_EQ(trees_.exportRoot->Child(1)->ChildCount(), 0);
    EXPECT_EQ(NodeValue(trees_.exportRoot->Child(1), "Description"), "from the table");
    EXPECT_EQ(trees_.currentCategory, "Device");
}

// Unlike a drop, the button gathers ticked tags from all groups, here one from A and one from B.
// It needs both a tick and a current export node: clearing the node disables it although the ticks
// remain.
TEST_F(SiemensTrees_, TheMoveButtonTakesEveryTickedTag) {
    EXPECT_FALSE(trees_.CanMoveCheckedTags());
    Tick(Source("A", "Motor"));
    Tick(Source("B", "Tag12"));
    EXPECT_TRUE(trees_.CanMoveCheckedTags());
    trees_.SetCurrentExportNode(nullptr);
    EXPECT_FALSE(trees_.CanMoveCheckedTags());
    trees_.SetCurrentExportNode(trees_.exportRoot);
    trees_.MoveCheckedTagsToExport();
    EXPECT_EQ(Names(trees_.exportRoot), (std::vector<std::string>{"Motor", "Tag12"}));
    // The move uses up the ticks, so the button has nothing left to do.
    EXPECT_FALSE(trees_.CanMoveCheckedTags());
    EXPECT_TRUE(trees_.undo.CanUndoImport());
}

TEST_F(SiemensTrees_, FiltersOfTheSourceTree) {
    TImportNode* timer = Source("A", "Timer");
    trees_.hideUnsupported = true;
    // The two filters take their argument in opposite senses: true hides the unsupported tags
    // here, whereas true shows the moved tags in ApplyMovedFilter below.
    trees_.ApplyUnsupportedFilter(true);
    EXPECT_TRUE(timer->Hidden());
    trees_.ApplyUnsupportedFilter(false);
    EXPECT_FALSE(timer->Hidden());
    TImportNode* motor = Source("A", "Motor");
    Tick(motor);
    trees_.MoveCheckedTagsToExport();
    EXPECT_TRUE(motor->Hidden());
    trees_.ApplyMovedFilter(true);
    EXPECT_FALSE(motor->Hidden());
    trees_.ApplyMovedFilter(false);
    EXPECT_TRUE(motor->Hidden());
}

// The proposal is the first free name, so it grows from Group to Group1 to Group2 as groups are
// added. In the last round the typed Group is taken: the clash is reported once, the dialog opens
// again with the refused name, and the cancel that follows leaves the tree as it was.
TEST_F(SiemensTrees_, TheAddDialogProposesUniqueNamesAndReopensOnAClash) {
    ScriptedDialogs dialogs;
    dialogs.answers = {std::pair<std::string, std::string>{"Group", "first"}};
    ASSERT_TRUE(trees_.AddGroupCommand(dialogs));
    EXPECT_EQ(trees_.currentCategory, "Group");
    // Adding leaves the current category at Group, so the root is selected again to make the next
    // group a sibling instead of a child.
    trees_.SetCurrentExportNode(trees_.exportRoot);
    dialogs.answers = {std::pair<std::string, std::string>{"Group1", ""}};
    ASSERT_TRUE(trees_.AddGroupCommand(dialogs));
    trees_.SetCurrentExportNode(trees_.exportRoot);
    dialogs.answers = {std::pair<std::string, std::string>{"Group", ""}, std::nullopt};
    EXPECT_FALSE(trees_.AddGroupCommand(dialogs));
    EXPECT_EQ(dialogs.proposals, (std::vector<std::string>{"Group", "Group1", "Group2", "Group"}));
    EXPECT_EQ(clashes_, 1);
    EXPECT_EQ(Names(trees_.exportRoot), (std::vector<std::string>{"Group", "Group1"}));
    EXPECT_EQ(NodeValue(trees_.exportRoot->Child(0), "Description"), "first");
    trees_.SetCurrentExportNode(trees_.exportRoot->Child(0));
    // The current node is still a group here; only the category is switched, which is what the
    // command is expected to go by.
    trees_.currentCategory = "Tag";
    EXPECT_FALSE(trees_.AddGroupCommand(dialogs)) << "not under a tag";
}

TEST_F(SiemensTrees_, RenameWritesOnlyAChangeAndRefusesASiblingsName) {
    AddGroup(trees_.exportRoot, "One");
    TImportNode* two = AddGroup(trees_.exportRoot, "Two");
    trees_.SetCurrentExportNode(two);
    // AddGroup creates its groups without an undo step, so this snapshot makes One and Two a step
    // of their own, to which the undo of the rename can return.
    trees_.SaveImportUndoSnapshot();
    ScriptedDialogs dialogs;
    dialogs.answers = {std::pair<std::string, std::string>{"Two", ""}};
    EXPECT_FALSE(trees_.RenameCommand(dialogs));
    dialogs.answers = {std::pair<std::string, std::string>{"One", "c"}, std::pair<std::string, std::string>{"Three", "c"}};
    EXPECT_TRUE(trees_.RenameCommand(dialogs));
    // The first call shows Two and ends without a change. The second shows Two, then One after the
    // clash: the refused name is kept for correction, but the comment field starts again from the
    // stored empty comment, not from the typed "c".
    EXPECT_EQ(dialogs.proposals, (std::vector<std::string>{"Two|", "Two|", "One|"}));
    EXPECT_EQ(clashes_, 1);
    EXPECT_EQ(NodeValue(two, "NameInTree"), "Three");
    EXPECT_EQ(NodeValue(two, "Description"), "c");
    // Renaming changes NameInTree and Description but leaves FullName as it was when the group was
    // created.
    EXPECT_EQ(NodeValue(two, "FullName"), "Two");
    // One step for the rename, none for the unchanged one.
    ASSERT_TRUE(trees_.Restore(false));
    EXPECT_EQ(Names(trees_.exportRoot), (std::vector<std::string>{"One", "Two"}));
    ASSERT_TRUE(trees_.Restore(false));
    EXPECT_TRUE(Names(trees_.exportRoot).empty());
}

TEST_F(SiemensTrees_, DeletingAGroupReturnsEveryTagOfItsSubtree) {
    TImportNode* outer = AddGroup(trees_.exportRoot, "Outer");
    TImportNode* inner = AddGroup(outer, "Inner");
    Tick(Source("A", "Motor"));
    Tick(Source("A", "Valve"));
    // Valve goes along as a ticked sibling, so Inner receives two tags and Outer one of its own.
    // Deleting Outer therefore has to return tags from two depths and from two source groups.
    ASSERT_TRUE(trees_.DropOnExport(Source("A", "Motor"), inner));
    Tick(Source("B", "Tag12"));
    ASSERT_TRUE(trees_.DropOnExport(Source("B", "Tag12"), outer));
    AddGroup(trees_.exportRoot, "Next");
    trees_.SetCurrentExportNode(outer);
    ASSERT_TRUE(trees_.DeleteCommand());
    EXPECT_EQ(Names(trees_.exportRoot), (std::vector<std::string>{"Next"}));
    // The current node was the deleted one, so the selection has to pass to a node that still
    // exists, here the following sibling.
    EXPECT_EQ(NodeValue(trees_.currentExportNode, "NameInTree"), "Next");
    for (const auto& [group, name] : std::vector<std::pair<std::string, std::string>>{{"A", "Motor"}, {"A", "Valve"}, {"B", "Tag12"}}) {
        TImportNode* s = Source(group, name);
        EXPECT_TRUE(s->HasCheckBox()) << name;
        // Returned tags come back unticked and visible, with CheckType 2 and CheckState 0, ready
        // to be moved again.
        EXPECT_EQ(s->CheckState(), TCheckState::Unchecked) << name;
        EXPECT_FALSE(s->Hidden()) << name;
        EXPECT_EQ(s->Record()->Value("CheckType"), "2");
        EXPECT_EQ(s->Record()->Value("CheckState"), "0");
    }
    trees_.SetCurrentExportNode(trees_.exportRoot);
    EXPECT_FALSE(trees_.DeleteCommand()) << "the root stays";
}

// Undoing the second move gives Valve its check box back and leaves Motor moved. Deleting the
// restored Motor then behaves differently from the deletion above: the export tag goes, but the
// source tag stays hidden and without a check box.
TEST_F(SiemensTrees_, AfterUndoADeletedTagLeavesItsSourceTagMoved) {
    Tick(Source("A", "Motor"));
    trees_.MoveCheckedTagsToExport();
    Tick(Source("A", "Valve"));
    trees_.MoveCheckedTagsToExport();
    ASSERT_TRUE(trees_.Restore(false));
    ASSERT_EQ(Names(trees_.exportRoot), (std::vector<std::string>{"Motor"}));
    TImportNode* motor = Source("A", "Motor");
    EXPECT_FALSE(motor->HasCheckBox());
    EXPECT_TRUE(Source("A", "Valve")->HasCheckBox());
    EXPECT_EQ(Source("A", "Valve")->CheckState(), TCheckState::Unchecked);
    trees_.SetCurrentExportNode(trees_.exportRoot->Child(0));
    ASSERT_TRUE(trees_.DeleteCommand());
    EXPECT_FALSE(motor->HasCheckBox());
    EXPECT_TRUE(motor->Hidden());
    ASSERT_TRUE(trees_.Restore(false));
    EXPECT_EQ(Names(trees_.exportRoot), (std::vector<std::string>{"Motor"}));
    // True steps forward again. The deletion was the newest step, so after it nothing is left to
    // redo.
    ASSERT_TRUE(trees_.Restore(true));
    EXPECT_TRUE(Names(trees_.exportRoot).empty());
    EXPECT_FALSE(trees_.undo.CanRedoImport());
}

TEST(GroupNameRules, RefusalsInTheirOrder) {
    // The second name holds both a dot and an ampersand and must be refused for the dot, which
    // fixes the order of these two checks.
    const std::pair<std::string, const char*> cases[] = {
        {"   ", "Нет имени группы"},
        {"a.b&c", "В имени группы не должно быть точки"},
        {"a\"b", "В имени группы не должно быть кавычек"},
        {"a&b", "В имени группы не должно быть &"},
    };
    // Refusals are C strings, so their text is compared, not their pointers; null stands for an
    // accepted name.
    for (const auto& [name, refusal] : cases) EXPECT_STREQ(CheckGroupName(name).refusal, refusal) << name;
    const auto ok = CheckGroupName("  Pumps ");
    EXPECT_EQ(ok.refusal, nullptr);
    // Only the leading blanks are cut; the trailing one stays in the name.
    EXPECT_EQ(ok.name, "Pumps ");
}

}  // namespace
