#include "editors/core/TagTreeItems.h"

#include <gtest/gtest.h>

#include "server/config/TreeBuilder.h"

namespace {

using namespace qrv::editors;
using namespace qrv::config::testing;

std::vector<std::string> Texts(const std::vector<TTagTreeItem>& items) {
    std::vector<std::string> texts;
    for (const TTagTreeItem& item : items) texts.push_back(std::to_string(item.Parent) + ":" + item.Text);
    return texts;
}

int IndexOf(const std::vector<TTagTreeItem>& items, const std::string& text) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Text == text) return int(i);
    return -1;
}

TEST(TagTreeItems, ElementsBelowTheServerRootWithTheirReferences) {
    qrv::config::ObjectTree tree;
    AddElement(tree, nullptr,
               Server({Node("Line1", {Device("PLC1", {Group("Boiler", {Tag("Temp")}), Tag("Давление", "ReadOnly"),
                                                       SubDevice("Sub", {Tag("S1", "WriteOnly")})}),
                                      Element{{"Category=Other", "NameInTree=Hidden"}, {Tag("Lost")}}}),
                       Node("Net", {}, "TCPIP"), Node("Prog", {}, "PROGRAM")}));
    const std::vector<TTagTreeItem> items = BuildTagTreeItems(tree, "Теги");
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"-1:Теги", "0:Line1", "1:PLC1", "2:Boiler", "3:Temp",
                                                      "2:Давление", "2:Sub", "6:S1", "0:Net", "0:Prog"}));
    ASSERT_NE(items[0].Properties, nullptr);
    EXPECT_EQ(items[0].Properties->Value("Category"), "Main");

    EXPECT_EQ(TagReferenceText(items, IndexOf(items, "Temp")), "\"Line1.PLC1.Boiler.Temp\"");
    EXPECT_EQ(TagReferenceText(items, IndexOf(items, "Давление")), "\"Line1.PLC1.Давление\"");
    EXPECT_EQ(TagReferenceText(items, IndexOf(items, "S1")), "\"Line1.PLC1.Sub.S1\"");
    for (const char* other : {"Теги", "Line1", "PLC1", "Boiler", "Sub"})
        EXPECT_EQ(TagReferenceText(items, IndexOf(items, other)), "") << other;
}

TEST(TagTreeItems, PicturesByKind) {
    struct Case {
        std::vector<std::string> lines;
        int image, selected;
    };
    const Case cases[] = {
        {{"Category=Bus", "TypeNode=COM"}, 8, 8},       {{"Category=Bus", "TypeNode=TCPIP"}, 9, 9},
        {{"Category=Bus", "TypeNode=UDP"}, 1, 1},       {{"Category=Bus", "TypeNode=COMSLAVE"}, 1, 1},
        {{"Category=Device"}, 2, 2},                    {{"Category=SubDevice"}, 16, 17},
        {{"Category=Group"}, 3, 3},                     {{"Category=Teg", "Access=ReadWrite"}, 12, 12},
        {{"Category=Teg", "Access=ReadOnly"}, 11, 11},  {{"Category=Teg", "Access=WriteOnly"}, 10, 10},
    };
    for (const Case& c : cases) {
        const TTagTreeImages images = TagTreeImages(qrv::config::TPropertyList(c.lines));
        EXPECT_EQ(images.Image, c.image) << c.lines[0] << " " << c.lines.back();
        EXPECT_EQ(images.SelectedImage, c.selected) << c.lines[0];
    }
}

TEST(TagTreeItems, CsvFieldTree) {
    const std::vector<std::string> fields{"DATATYPE  ", "bool", "float"};
    EXPECT_EQ(ConversionPropertyName(fields), "DATATYPE");
    const std::vector<TTagTreeItem> items = BuildCsvFieldTreeItems("Поле", fields, "Type");
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"-1:Поле DATATYPE-Type", "0:bool", "0:float"}));
    EXPECT_EQ(items[1].Image, 3);
    EXPECT_EQ(items[0].Image, 0);
    EXPECT_EQ(CsvFieldValueText(items, 2), "\"float\"");
    EXPECT_EQ(CsvFieldValueText(items, 0), "");
    EXPECT_EQ(Texts(BuildCsvFieldTreeItems("Поле", {}, "Type")), std::vector<std::string>{"-1:Поле -Type"});
}

}  // namespace
