/*
 * Checks the rules for where an element of each category may stand and the texts that explain a
 * refusal. MayStandUnder is the rule itself, on category, parent category and level.
 * FirstMisplacedElement applies the rules to a finished tree, SubtreePlacementRefusal to JSON
 * about to be pasted, and PlacementRefusal to a single new element. The refusal functions return
 * an empty string when the place fits, and otherwise a text naming the element and its allowed
 * places.
 */
#include "config/TreePlacement.h"

#include <gtest/gtest.h>

#include "TreeBuilder.h"
#include "config/TreeLevels.h"

namespace qrv::config {
namespace {

using namespace testing;

// Stands in for the translation function. The brackets show which pieces of a text were passed
// through it; names, paths and numbers must stay outside them.
std::string Marked(std::string_view text) { return "[" + std::string(text) + "]"; }

// Both sides of every rule the builders keep: the category under the
// parent's category at the level.
TEST(TreePlacement, EachCategoryStandsOnlyWhereTheBuildersTakeIt) {
    struct Case {
        const char* category;
        const char* parent;
        int level;
        bool fits;
    };
    // Levels count from 0 at the top, where the parent category is empty. The limits are tested in
    // pairs, at the highest level and one beyond. Tags have a limit of their own, because a tag
    // may still stand inside a group at the deepest group level.
    const Case cases[] = {
        {"Main", "", 0, true},
        {"Main", "Main", 1, false},
        {"Bus", "Main", 1, true},
        {"Bus", "", 0, false},
        {"Bus", "Bus", 2, false},
        {"Bus", "Device", 3, false},
        {"Device", "Bus", 2, true},
        {"Device", "Main", 1, false},
        {"Device", "Device", 3, false},
        {"SubDevice", "Device", 3, true},
        {"SubDevice", "SubDevice", kHighestSubLevel, true},
        {"SubDevice", "SubDevice", kHighestSubLevel + 1, false},
        {"SubDevice", "Group", 4, true},
        {"SubDevice", "Teg", 4, false},
        {"SubDevice", "Bus", 2, false},
        {"Group", "Device", 3, true},
        {"Group", "SubDevice", 4, true},
        {"Group", "Group", kHighestSubLevel, true},
        {"Group", "Group", kHighestSubLevel + 1, false},
        {"Group", "Main", 1, false},
        {"Group", "Bus", 2, false},
        {"Group", "Teg", 4, false},
        {"Teg", "Device", 3, true},
        {"Teg", "Group", kHighestTagLevel, true},
        {"Teg", "Group", kHighestTagLevel + 1, false},
        {"Teg", "Main", 1, false},
        {"Teg", "Bus", 2, false},
        {"Teg", "Teg", 4, false},
        {"Teg", "", 3, false},
        // The server builds nothing of another category: anywhere below the top.
        {"Note", "Teg", 20, true},
        {"Note", "", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayStandUnder(c.category, c.parent, c.level), c.fits)
            << c.category << " under " << c.parent << " at " << c.level;
}

TEST(TreePlacement, TheTextNamesTheElementAndWhatItMayStandUnder) {
    // The level limit follows the translated phrase as a separate number, 13 for groups and 14 for
    // tags, so the phrase itself does not change with the limit.
    EXPECT_EQ(PlacementText(Marked, "Group", "Group1"),
              "[Группа] Group1 [может стоять только] [под устройством, подустройством или группой до уровня дерева] 13");
    EXPECT_EQ(PlacementText(Marked, "Teg", "N.D.T"),
              "[Тег] N.D.T [может стоять только] [под устройством, подустройством или группой до уровня дерева] 14");
    EXPECT_EQ(PlacementText(Marked, "Bus", "N.D.Inner"),
              "[Коммуникационный узел] N.D.Inner [может стоять только] [прямо под сервером]");
    // With an empty name the text goes straight on after the category, without a doubled space.
    EXPECT_EQ(PlacementText(Marked, "Device", ""), "[Устройство] [может стоять только] [прямо под коммуникационным узлом]");
    EXPECT_EQ(PlacementText(Marked, "Main", "Server"), "[Сервер] Server [может стоять только] [в корне дерева]");
    // A category the rules do not know is given the general word for an element.
    EXPECT_EQ(PlacementText(Marked, "Note", "x"), "[Элемент] x [может стоять только] [ниже сервера]");
}

// The first element out of place in tree order, by its path below the
// server; a tree the server builds has none.
TEST(TreePlacement, TheFirstMisplacedElementOfATreeIsNamedByItsPath) {
    // Builds from the inside out: the tag is wrapped in groups named after their levels, from
    // tagLevel - 1 down to 3, and the device at level 2 goes around them. It must therefore hang
    // under a node at level 1 for the names to match the real levels.
    const auto chain = [](int tagLevel) {
        Element element = Tag("T");
        for (int level = tagLevel - 1; level > 2; --level) element = Group("g" + std::to_string(level), {element});
        return Device("D", {element});
    };
    struct Case {
        std::vector<Element> topLevel;
        std::string named;  // empty: none
    };
    // The search runs in tree order, so a parent out of place is named before anything below it.
    // In the last case the chain is one level too deep and both g14 and the tag are beyond their
    // limits, but g14 is met first. The node Beside is valid in category but stands at the top
    // level, next to the server.
    const Case cases[] = {
        {{Server({Node("N", {Device("D", {SubDevice("S", {Group("G", {Tag("T")})}), Tag("T2")})})})}, ""},
        {{Server({Node("N", {chain(kHighestTagLevel)})})}, ""},
        {{Server({Node("N"), Group("Group1")})}, "[Группа] Group1"},
        {{Server({Tag("Loose")})}, "[Тег] Loose"},
        {{Server({Node("N", {Device("D", {Node("Inner")})})})}, "[Коммуникационный узел] N.D.Inner"},
        {{Server({Node("N", {Group("G")})})}, "[Группа] N.G"},
        {{Server({Node("N", {Device("D", {Group("G", {SubDevice("S")})})})})}, ""},
        {{Server({Node("N", {SubDevice("S")})})}, "[Подустройство] N.S"},
        {{Server({Node("N", {Device("D", {Device("D2")})})})}, "[Устройство] N.D.D2"},
        {{Server({Node("N", {Device("D", {Tag("T"), Group("G")})})}), Node("Beside")},
         "[Коммуникационный узел] Beside"},
        {{Server({Node("N", {chain(kHighestTagLevel + 1)})})}, "[Группа] N.D.g3.g4.g5.g6.g7.g8.g9.g10.g11.g12.g13.g14"},
    };
    for (const Case& c : cases) {
        ObjectTree tree;
        // More than one top-level element is possible here, which the case with Beside needs.
        for (const Element& element : c.topLevel) AddElement(tree, nullptr, element);
        const TreeNode* misplaced = FirstMisplacedElement(tree);
        if (c.named.empty()) {
            EXPECT_EQ(misplaced, nullptr) << (misplaced ? MisplacedElementText(Marked, misplaced) : "");
            continue;
        }
        ASSERT_NE(misplaced, nullptr) << c.named;
        const std::string text = MisplacedElementText(Marked, misplaced);
        // The space is part of the comparison, so that a longer name with the same beginning, such
        // as Group12 for Group1, would not pass.
        EXPECT_EQ(text.substr(0, c.named.size() + 1), c.named + " ") << text;
    }
}

// A subtree in its JSON form is checked where it would go, every element
// of it, and named by the path it would get.
TEST(TreePlacement, ASubtreeIsRefusedWhereItsFirstElementOutOfPlaceWouldStand) {
    ObjectTree tree;
    AddElement(tree, nullptr, Server({Node("N", {Device("D", {Group("G")})})}));
    TreeNode* server = tree.GetFirst();
    TreeNode* node = server->Child(0);
    TreeNode* device = node->Child(0);
    TreeNode* group = device->Child(0);
    struct Case {
        // The place the subtree would get; null stands for the top level.
        const TreeNode* parent;
        std::string json;
        std::string named;  // empty: it fits
    };
    // A child may sit under any key, here "n", and the category key is accepted in lower case as
    // well. The named path joins the parent's path with the names inside the JSON: Inner in D2
    // under N gives N.D2.Inner. In the last case the outer tag fits under the device and the tag
    // inside it is the one refused.
    const Case cases[] = {
        {device, R"({"Category":"Group","NameInTree":"G2","n":{"Category":"Teg","NameInTree":"T"}})", ""},
        {server, R"({"Category":"Group","NameInTree":"G2"})", "[Группа] G2"},
        {node, R"({"Category":"Group","NameInTree":"G2"})", "[Группа] N.G2"},
        {node, R"({"Category":"Device","NameInTree":"D2","n":{"Category":"Bus","NameInTree":"Inner"}})",
         "[Коммуникационный узел] N.D2.Inner"},
        {group, R"({"category":"Bus","NameInTree":"B"})", "[Коммуникационный узел] N.D.G.B"},
        {server, R"({"Category":"Teg","NameInTree":"T"})", "[Тег] T"},
        {nullptr, R"({"Category":"Bus","NameInTree":"Top"})", "[Коммуникационный узел] Top"},
        {device, R"({"Category":"Teg","NameInTree":"T","n":{"Category":"Teg","NameInTree":"Inner"}})",
         "[Тег] N.D.T.Inner"},
    };
    for (const Case& c : cases) {
        const JsonPtr subtree = ParseJson(c.json);
        const std::string refusal = SubtreePlacementRefusal(Marked, c.parent, subtree.get());
        if (c.named.empty())
            EXPECT_EQ(refusal, "") << c.json;
        else
            EXPECT_EQ(refusal.substr(0, c.named.size() + 1), c.named + " ") << refusal;
    }
    // A chain one group deeper than the server builds, below a group at level 3.
    std::string json = R"({"Category":"Teg","NameInTree":"T"})";
    // Wraps the tag in groups g14, the innermost, up to g4, the outermost, which makes eleven
    // groups with the limit of 13.
    for (int level = kHighestSubLevel + 1; level > 3; --level)
        json = R"({"Category":"Group","NameInTree":"g)" + std::to_string(level) + R"(","n":)" + json + "}";
    const JsonPtr deep = ParseJson(json);
    // Under the device the outermost group stands at level 3, so g14 lands on 13 and the tag on
    // 14, both just within their limits.
    EXPECT_EQ(SubtreePlacementRefusal(Marked, device, deep.get()), "");
    // Under the group the same chain starts at level 4. Now g14 would stand at level 14, one too
    // deep, although its name then matches its level.
    const std::string refusal = SubtreePlacementRefusal(Marked, group, deep.get());
    EXPECT_NE(refusal.find("g13.g14 "), std::string::npos) << refusal;
}

TEST(TreePlacement, ANewElementIsRefusedUnderAParentThatCannotHoldIt) {
    ObjectTree tree;
    AddElement(tree, nullptr, Server({Node("N", {Device("D")})}));
    TreeNode* server = tree.GetFirst();
    TreeNode* device = server->Child(0)->Child(0);
    EXPECT_EQ(PlacementRefusal(Marked, device, "Group"), "");
    EXPECT_EQ(PlacementRefusal(Marked, server, "Bus"), "");
    // Without a name the text holds the category alone. With one, as in the next check, it holds
    // the path the element would get under that parent.
    EXPECT_EQ(PlacementRefusal(Marked, server, "Group"),
              "[Группа] [может стоять только] [под устройством, подустройством или группой до уровня дерева] 13");
    EXPECT_EQ(PlacementRefusal(Marked, device, "Bus", "Inner"),
              "[Коммуникационный узел] N.D.Inner [может стоять только] [прямо под сервером]");
}

}  // namespace
}  // namespace qrv::config
