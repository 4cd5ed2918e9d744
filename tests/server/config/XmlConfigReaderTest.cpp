/*
 * Checks how an XML configuration becomes a tree of elements with property lists. Load passes the
 * bytes to LoadXmlConfigBytes together with the fixture's tree, collection, translator and window,
 * and the tests then read the results from these. The cases cover the order of attributes, the
 * nesting of elements, text encoding, values that the loader derives, and input that does not
 * parse. Loads within one test share the same tree, which shows what a later load replaces or
 * keeps.
 */
#include "config/XmlConfigReader.h"

#include <gtest/gtest.h>

#include "FakeHooks.h"
#include "TreeBuilder.h"
#include "config/JsonDocument.h"
#include "config/TreeAccess.h"

namespace qrv::config {
namespace {

using namespace testing;

class XmlReader : public ::testing::Test {
protected:
    bool Load(const std::string& xml) {
        return LoadXmlConfigBytes(xml, tree, collection, translator, window);
    }
    ObjectTree tree;
    std::vector<TPropertyList*> collection;
    FakeTranslator translator;
    RecordingWindow window;
};

TEST_F(XmlReader, ValueBeforeNameAndRepeatedValues) {
    // An entry is written when its name attribute is reached, with the last value seen so far.
    // Copy has no value and takes S from the property before it; Late names itself before its own
    // value and so gets S too.
    ASSERT_TRUE(Load(R"(<?xml version="1.0" encoding="Windows-1251"?><Root><Element>
        <Property value="Main" name="Category"/><Property value="S" name="NameInTree"/>
        <Property name="Copy"/><Property name="Late" value="ignored"/></Element></Root>)"));
    ASSERT_EQ(collection.size(), 1u);
    EXPECT_EQ(collection[0]->Lines(),
              (std::vector<std::string>{"Category=Main", "NameInTree=S", "Copy=S", "Late=S"}));
    EXPECT_EQ(window.calls, std::vector<std::string>{"ResetSelectionCache"});
}

TEST_F(XmlReader, OnlyTheFirstElementAndNestingByNameInTree) {
    // An element enters the tree when its NameInTree is read. Early is complete before its parent
    // has a name, so it lands at the top level ahead of Root, while Child comes later and goes
    // under Root. The element without NameInTree is left out, and so is Second, which stands
    // outside the first element.
    ASSERT_TRUE(Load(R"(<Root>
        <Element><Property value="Main" name="Category"/>
          <Element><Property value="Bus" name="Category"/><Property value="Early" name="NameInTree"/></Element>
          <Property value="Root" name="NameInTree"/>
          <Element><Property value="Bus" name="Category"/><Property value="Child" name="NameInTree"/></Element>
          <Element><Property value="NoName" name="Comment"/></Element>
        </Element>
        <Element><Property value="Second" name="NameInTree"/></Element></Root>)"));
    EXPECT_EQ(ChildNames(tree, nullptr), (std::vector<std::string>{"Early", "Root"}));
    EXPECT_EQ(ChildNames(tree, tree.TopLevel(1)), std::vector<std::string>{"Child"});
    EXPECT_EQ(collection.size(), 3u);
}

TEST_F(XmlReader, ModemStringsAndWindows1251Text) {
    // The literal is UTF-8 and is converted first so that its bytes match the declared encoding;
    // the loaded values are UTF-8 again.
    ASSERT_TRUE(Load(Utf8ToAnsi(R"(<?xml version="1.0" encoding="Windows-1251"?><Root><Element>
        <Property value="Узел" name="NameInTree"/><Property value="AT&amp;amp;F&amp;AMP;W" name="ModemInitString"/>
        <Property value="a&amp;amp;b" name="Other"/></Element></Root>)")));
    EXPECT_EQ(collection[0]->Value("NameInTree"), "Узел");
    // Modem strings are unescaped twice, in either letter case: parsing gives AT&amp;F&AMP;W and
    // the second pass AT&F&W. Other properties keep the result of parsing, as the next check
    // shows.
    EXPECT_EQ(collection[0]->Value("ModemInitString"), "AT&F&W");
    EXPECT_EQ(collection[0]->Value("Other"), "a&amp;b");
}

TEST_F(XmlReader, TagAccessFromModbusRegionAndImages) {
    ASSERT_TRUE(Load(R"(<Root><Element><Property value="Main" name="Category"/><Property value="S" name="NameInTree"/>
        <Element><Property value="Bus" name="Category"/><Property value="Slave" name="NameInTree"/>
          <Property value="true" name="ConnectOfSlave"/>
          <Element><Property value="Teg" name="Category"/><Property value="T1" name="NameInTree"/>
            <Property value="HOLDING_REGISTERS" name="Region"/><Property value="ReadOnly" name="Access"/></Element></Element>
        <Element><Property value="Bus" name="Category"/><Property value="Master" name="NameInTree"/>
          <Property value="TCPIP" name="TypeNode"/>
          <Element><Property value="Teg" name="Category"/><Property value="T2" name="NameInTree"/>
            <Property value="HOLDING_REGISTERS" name="Region"/><Property value="WriteOnly" name="Access"/></Element>
          <Element><Property value="Teg" name="Category"/><Property value="T3" name="NameInTree"/>
            <Property value="INPUT_REGISTERS" name="Region"/></Element>
          <Element><Property value="SubDevice" name="Category"/><Property value="SD" name="NameInTree"/></Element>
        </Element></Element></Root>)"));
    TreeNode* slave = tree.GetFirst()->Child(0);
    TreeNode* master = tree.GetFirst()->Child(1);
    // Under a node with ConnectOfSlave=true a holding register becomes ReadWrite, although the
    // file says ReadOnly. Under the master the WriteOnly of T2 stays.
    EXPECT_EQ(slave->Child(0)->Properties().Value("Access"), "ReadWrite");
    EXPECT_EQ(slave->Child(0)->Data().IconIndex, 12);
    EXPECT_EQ(master->Data().IconIndex, 9);
    EXPECT_EQ(master->Child(0)->Properties().Value("Access"), "WriteOnly");
    EXPECT_EQ(master->Child(0)->Data().IconIndex, 10);
    // T3 has no Access in the file; ReadOnly is derived from its INPUT_REGISTERS region.
    EXPECT_EQ(master->Child(1)->Properties().Value("Access"), "ReadOnly");
    EXPECT_EQ(master->Child(1)->Data().IconIndex, 11);
    EXPECT_EQ(master->Child(2)->Data().IconIndex, 16);
    EXPECT_EQ(master->Child(2)->Data().SelectedIconIndex, 17);
}

TEST_F(XmlReader, MalformedDocumentsChangeNothing) {
    // A good load comes first, so that a failed one has something it could damage.
    ASSERT_TRUE(Load(R"(<Root><Element><Property value="x" name="NameInTree"/></Element></Root>)"));
    const std::string cases[] = {"", "not xml", "<Root><Element>", "<Root></Wrong>", "<Root><Element><Property value=\"x"};
    for (const std::string& xml : cases) {
        // Cleared in each pass, so the check below demands exactly one box per failed load.
        window.messageBoxes.clear();
        EXPECT_FALSE(Load(xml)) << xml;
        EXPECT_EQ(window.messageBoxes, std::vector<std::string>{"[Ошибка загрузки конфигурации]"});
        EXPECT_EQ(tree.TotalCount(), 1) << xml;
        EXPECT_EQ(collection.size(), 1u);
    }
    // Well-formed XML without an Element counts as a success and empties the tree, unlike the
    // malformed texts above.
    EXPECT_TRUE(Load("<Root><Other/></Root>"));
    EXPECT_EQ(tree.TotalCount(), 0);
}

}  // namespace
}  // namespace qrv::config
