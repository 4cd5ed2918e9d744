// The OPC HDA import's logic without a window: attribute texts, data-type
// names, the element list of item IDs, the tree built from it and the rows.
#include <gtest/gtest.h>

#include "HdaBrowse.h"
#include "HdaValues.h"
#include "com/Bstr.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::hdaimport;
using qrv::util::NodeValue;
using qrv::util::TImportNode;
using Strings = std::vector<std::string>;

// Fills the union member that belongs to the type. Integer types go through the 64-bit member,
// whose low bytes are what a narrower member reads on a little-endian machine: 4294967295 sets all
// 32 low bits, which read as a signed number are -1.
com::VARIANT Value(com::VARTYPE vt, double number) {
    com::VARIANT v;
    v.vt = vt;
    switch (vt) {
        case com::VT_R4: v.fltVal = float(number); break;
        case com::VT_R8: v.dblVal = number; break;
        case com::VT_BOOL: v.boolVal = number ? com::VARIANT_TRUE : com::VARIANT_FALSE; break;
        default: v.llVal = int64_t(number);
    }
    return v;
}

// Numbers end with a blank, booleans do not. VT_R4 takes two decimals in a width of five and VT_R8
// four decimals in a width of nine, which gives the leading blanks. VT_UI4 is printed as signed,
// so its largest value shows as -1, while VT_I1 is printed as unsigned and 200 stays 200. A type
// without a format is named by its number.
TEST(HdaValues, EachTypeHasItsFormat) {
    struct TCase {
        com::VARTYPE Vt;
        double Number;
        const char* Text;
    };
    const TCase cases[] = {
        {com::VT_I2, -5, "-5 "},     {com::VT_I4, 70000, "70000 "}, {com::VT_R4, 2.5, " 2.50 "},
        {com::VT_R8, 2.5, "   2.5000 "}, {com::VT_BOOL, 1, "TRUE"},  {com::VT_BOOL, 0, "FALSE"},
        {com::VT_I1, 200, "200 "},   {com::VT_UI2, 65535, "65535 "}, {com::VT_UI4, 4294967295.0, "-1 "},
        {com::VT_DATE, 1, " unknown type:7 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FormatAttributeValue(Value(c.Vt, c.Number), false), c.Text);
    }
    // The variant owns the string put into it, so VariantClear has to free it before the next one
    // is stored.
    com::VARIANT text;
    text.vt = com::VT_BSTR;
    text.bstrVal = com::SysAllocString(u"Насос 1");
    EXPECT_EQ(FormatAttributeValue(text, false), "Насос 1 ");
    com::VariantClear(&text);
    // A long text is taken whole.
    const std::u16string longText(3000, u'x');
    text.vt = com::VT_BSTR;
    text.bstrVal = com::SysAllocString(longText);
    // 3000 letters and the closing blank.
    EXPECT_EQ(FormatAttributeValue(text, false).size(), 3001u);
    com::VariantClear(&text);
}

// Only the leading number counts, with blanks before it skipped, so "  5x" is read as 5 and gives
// "double". A code without a name, or a text without a number, comes back unchanged, including its
// closing blank.
TEST(HdaValues, DataTypeNamesOfCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"2 ", "int16"},  {"3 ", "int32"},  {"4 ", "float"},   {"5 ", "double"}, {"8 ", "string"},
        {"11 ", "bool"},  {"18 ", "uint16"}, {"19 ", "uint32"}, {"20 ", "int64"}, {"7 ", "7 "},
        {"17 ", "17 "},   {"  5x", "double"}, {"abc", "abc"},   {"", ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(DataTypeNameOfCode(code), name) << code;
    // With true the value is taken as a type code: 5 is first formatted as "5 " and then named
    // "double". With 7 the formatted text is all that remains.
    EXPECT_EQ(FormatAttributeValue(Value(com::VT_I2, 5), true), "double");
    EXPECT_EQ(FormatAttributeValue(Value(com::VT_I2, 7), true), "7 ");
}

// Without a backslash the whole text is the ProgID and the host is "localhost". Further
// backslashes stay in the ProgID, as in P\C.
TEST(HdaServerText, HostAndProgIdSplitAtTheFirstBackslash) {
    EXPECT_EQ(SplitHdaServerText("Kavro.H"), std::make_pair(std::string("localhost"), std::string("Kavro.H")));
    EXPECT_EQ(SplitHdaServerText("box\\Kavro.H"), std::make_pair(std::string("box"), std::string("Kavro.H")));
    EXPECT_EQ(SplitHdaServerText("box\\P\\C"), std::make_pair(std::string("box"), std::string("P\\C")));
}

// Puts the level before each record, so "1:Object..." is a group one step below the top.
Strings Records(const std::vector<THdaElement>& elements) {
    Strings texts;
    for (const auto& e : elements) texts.push_back(std::to_string(e.level) + ":" + e.record);
    return texts;
}

// A.B.x opens A at level 0 and B at level 1 before its own entry at level 2. A.B.y has the same
// path and adds only itself; A.c shares just A and goes to level 1. Each of the five fields is
// closed by {###}, and the second, the item ID, is empty for a group.
TEST(HdaElements, GroupsAreAddedWhereThePathDiffersFromThePreviousItem) {
    THdaElementList list;
    for (const char* id : {"A.B.x", "A.B.y", "A.c"}) list.AddItem(id);
    EXPECT_EQ(Records(list.Elements()),
              (Strings{"0:Object{###}{###}A{###}A{###}none{###}", "1:Object{###}{###}B{###}B{###}none{###}",
                       "2:Variable{###}A.B.x{###}x{###}x{###}none{###}",
                       "2:Variable{###}A.B.y{###}y{###}y{###}none{###}",
                       "1:Variable{###}A.c{###}c{###}c{###}none{###}"}));
}

// The fixture is its own view: it hands itself to Browse and ignores whatever the browse wants to
// show, so only the tree and the collected tags are left to check.
class HdaTree : public ::testing::Test, protected qrv::util::ITagImportView {
protected:
    void SetEnabled(qrv::util::TImportControl, bool) override {}
    std::string ServerText() const override { return ""; }
    void SetStatusText(const std::string&) override {}
    void ShowProgressText(const std::string&) override {}
    void HideProgress() override {}
    void ProcessMessages() override {}
    void Wait(int) override {}
    void SetBusyCursor(bool) override {}

    void Build(std::initializer_list<const char*> ids) {
        THdaElementList list;
        // AddItem returns the position of the item itself, not of the groups placed before it.
        // Empty attributes leave the defaults, such as the data type "float".
        for (const char* id : ids) SetHdaItemAttributes(list.Elements()[list.AddItem(id)], {});
        Browse.BuildTree(std::move(list.Elements()));
    }
    // Names with "/" before children and ")" after them.
    static std::string Shape(const TImportNode* node) {
        // The slash comes from the node's category and the parentheses from its children, so a tag
        // that wrongly had children would show. Under group A, a group B with x and y followed by
        // a tag c reads "A/(B/(x y ) c ) ".
        std::string text;
        for (int i = 0; i < node->ChildCount(); ++i) {
            const TImportNode* c = node->Child(i);
            text += NodeValue(c, "NameInTree") + (NodeValue(c, "Category") == "Group" ? "/" : "");
            if (c->ChildCount()) text += "(" + Shape(c) + ")";
            text += " ";
        }
        return text;
    }

    THistLink unused;
    qrv::util::TUtilityContext Context{"qrvopchdaservice", "", {}, [](const std::string&) {}};
    THdaBrowse Browse{unused, Context, *this, [] { return uint64_t(0); }};
};

TEST_F(HdaTree, ItemsBecomeGroupsAndTags) {
    Build({"A.B.x", "A.B.y", "A.c"});
    EXPECT_EQ(Shape(Browse.RootNode()), "A/(B/(x y ) c ) ");
    // Only x, y and c count; the groups A and B do not.
    EXPECT_EQ(Browse.TagCount(), 3);
}

// A.y leaves B but not A. When A.B.z follows, A is still the current group and is used again,
// while B is opened a second time.
TEST_F(HdaTree, AGroupMergesOnlyWithThePathJustBeforeIt) {
    Build({"A.B.x", "A.y", "A.B.z"});
    EXPECT_EQ(Shape(Browse.RootNode()), "A/(B/(x ) y B/(z ) ) ");
}

// T arrives first as a tag of its own and is turned into a group by T.u. From then on it has a
// three-state box, ticking it ticks what lies below, and only T.u is collected.
TEST_F(HdaTree, ATagContinuedByAnotherIdBecomesAGroup) {
    Build({"T", "T.u"});
    EXPECT_EQ(Shape(Browse.RootNode()), "T/(u ) ");
    TImportNode* t = Browse.RootNode()->Child(0);
    EXPECT_EQ(t->CheckType(), qrv::util::TCheckType::TriState);
    Browse.Tree().Check(t, qrv::util::TCheckState::Checked);
    const auto tags = CollectCheckedHdaTags(Browse.Tree());
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].name, "T.u");
    EXPECT_EQ(tags[0].itemId, "T.u");
}

// Item ids of 64 dot segments and of 200,000 (s1.s2. ...): the tree holds
// 64 levels; the first id is built whole and collected, the deeper one is
// cut below s64, which is named, and the item after it is placed again.
TEST_F(HdaTree, AnItemIdDeeperThanTheImportTreeHoldsIsCutAndNamed) {
    // 64 segments fill the tree exactly; with 200,000 everything below s64 is left out.
    for (const int segments : {64, 200000}) {
        std::string id = "s1";
        for (int i = 2; i <= segments; ++i) id += ".s" + std::to_string(i);
        Build({id.c_str(), "t"});
        const TImportNode* node = Browse.RootNode();
        int depth = 0;
        // Following the first child stays on the long id, because "t" is the second child of the
        // root.
        while (node->ChildCount() > 0) {
            node = node->Child(0);
            ++depth;
        }
        EXPECT_EQ(depth, 64) << segments;
        EXPECT_EQ(NodeValue(node, "NameInTree"), "s64");
        EXPECT_EQ(NodeValue(Browse.RootNode()->Child(1), "NameInTree"), "t");
        const bool whole = segments == 64;
        EXPECT_EQ(Browse.LeftOut(), whole ? "" : "s64");
        // The walk used const pointers, but the node belongs to a tree that may be changed, so the
        // cast is allowed. In the cut case s64 stands for no item, and ticking it collects
        // nothing.
        Browse.Tree().SetCheckState(const_cast<TImportNode*>(node), qrv::util::TCheckState::Checked);
        const auto tags = CollectCheckedHdaTags(Browse.Tree());
        ASSERT_EQ(tags.size(), whole ? 1u : 0u);
        if (whole) {
            EXPECT_EQ(tags[0].name, id);
        }
        // The second pass looks at fixed child positions under the root, so the first tree must be
        // gone before it builds its own.
        Browse.ResetSourceTree();
    }
}

TEST_F(HdaTree, RowsOfTheTickedTagsAndTheirFile) {
    THdaElementList list;
    // Attributes arrive as "Name=text". Data Type and Description fill their columns, and an item
    // without them, like A.z, gets "float" and an empty comment.
    SetHdaItemAttributes(list.Elements()[list.AddItem("A.B.x")], {"Data Type=double", "Description=Pump; 1 "});
    SetHdaItemAttributes(list.Elements()[list.AddItem("A.Ω")], {"Description=x", "Data Type=int16", "Data Type=bool"});
    SetHdaItemAttributes(list.Elements()[list.AddItem("A.z")], {});
    Browse.BuildTree(std::move(list.Elements()));
    qrv::util::CheckAllTags(Browse.Tree(), *this, qrv::util::TImportControl::AddAll, true);
    const auto rows = BuildHdaImportRows(CollectCheckedHdaTags(Browse.Tree()));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0], (Strings{"A.B.x", "double", "ReadOnly", "Pump; 1 ", "A.B.x"}));
    EXPECT_EQ(rows.rows[1], (Strings{"A.z", "float", "ReadOnly", "", "A.z"}));
    // The ticked item that did not become a row is reported by name instead of vanishing silently.
    EXPECT_EQ(rows.leftOut, Strings{"A.Ω"});

    TTempFolder dir;
    std::vector<std::string> shown;
    qrv::util::TUtilityContext context{"qrvopchdaservice", "", {}, [&](const std::string& t) { shown.push_back(t); }};
    EXPECT_EQ(WriteHdaImportCsv(dir / "r.csv", rows.rows, context), qrv::util::TResultWrite::Written);
    // The semicolon inside the comment would start a new column, so that field is put in quotes;
    // fields without one stay bare.
    EXPECT_EQ(ReadWholeFile(dir / "r.csv"),
              "Name;DataType;Access;Comment;NameOpcTag\r\nA.B.x;double;ReadOnly;\"Pump; 1 \";A.B.x;\r\n"
              "A.z;float;ReadOnly;;A.z;\r\n");
    // An empty path is told apart from a failed write by its own result and message. The single
    // entry in shown also proves that the successful write before it said nothing.
    EXPECT_EQ(WriteHdaImportCsv("", rows.rows, context), qrv::util::TResultWrite::NoPath);
    EXPECT_EQ(shown, Strings{"Не определен файл для сохранения"});
}

}  // namespace
