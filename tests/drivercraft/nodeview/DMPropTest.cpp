// TDMProp's pages driven through the nodeview page, as the nodeview's
// editors would.
#include "nodeview/DMProp.h"

#include <gtest/gtest.h>

#include "DrivercraftTestSupport.h"
#include "nodeview/NodeViewEnums.h"

namespace qrv::drivercraft::testing {
namespace {

// Holds the values that the pages edit in place. They are members, so they outlive the page items
// bound to them, and a test can read them back after an edit through the page.
class DMPropTest : public ::testing::Test {
protected:
    DMPropTest() { nodeview.CreateNodeView([this] { ++changes; }); }

    NodeViewItem& Item(const char* caption) {
        NodeViewItem* item = nodeview.Page().Find(caption);
        EXPECT_NE(item, nullptr) << caption;
        // EXPECT_NE does not stop the test, so a missing caption needs some item to return. It is
        // static because the reference must stay valid after the call.
        static NodeViewItem none;
        return item ? *item : none;
    }
    bool Shows(const char* caption) { return nodeview.Page().Find(caption) != nullptr; }
    // Captions of the children of an item, in the order shown.
    static std::vector<std::string> Children(const NodeViewItem& item) {
        // Hidden children stay in the item's list, so visibility is checked here to get what a
        // user would see.
        std::vector<std::string> captions;
        for (const auto& child : item.Children)
            if (child->Visible) captions.push_back(child->Caption);
        return captions;
    }
    // On a miss the set itself is returned after the failure is recorded, which keeps the
    // reference valid.
    NodeViewItem& Member(NodeViewItem& set, const std::string& name) {
        for (auto& child : set.Children)
            if (child->Caption == name) return *child;
        ADD_FAILURE() << name;
        return set;
    }
    // The mask is copied into the member because the page writes edits back to the variable it was
    // given; a parameter would be gone by then.
    void ShowProtocol(uint32_t mask) {
        nodeKinds = mask;
        nodeview.ShowProtocolPage(name, comment, nodeKinds, defaults);
    }

    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
    PropertyPageState state;
    // Declared after state and services, since members are constructed in order of declaration and
    // the nodeview is built from both.
    TDMProp nodeview{state, services};
    int changes = 0;
    std::string name = "N", comment = "C";
    uint32_t nodeKinds = 0;
    ProtocolConnectionDefaults defaults;
};

TEST_F(DMPropTest, ProtocolPageShowsTheConnectionCategoriesOfItsNodeKinds) {
    // A slave kind has the bit of its master shifted left by four: COM 0x2 and 0x20, TCP/IP 0x4
    // and 0x40, UDP 0x8 and 0x80. Either one brings up the shared category, so 0x46, with COM,
    // TCP/IP and the TCP/IP slave, gives two categories. The program kind, 0x1, has none.
    const std::pair<uint32_t, std::vector<std::string>> cases[] = {
        {0x1, {}},
        {0x88, {"Cвойства UDP по умолчанию"}},
        {0x22, {"Cвойства COM по умолчанию"}},
        {0x46, {"Cвойства COM по умолчанию", "Cвойства TCP/IP по умолчанию"}},
    };
    for (const auto& [mask, categories] : cases) {
        ShowProtocol(mask);
        const NodeViewItem& root = *nodeview.Page().Root().Children.at(0);
        EXPECT_EQ(root.Caption, "Cвойства протокола");
        std::vector<std::string> shown;
        for (const auto& child : root.Children)
            if (child->Kind == NodeViewItemKind::Category) shown.push_back(child->Caption);
        EXPECT_EQ(shown, categories) << mask;
    }
    // The checks from here on read the page of the last case, mask 0x46. The members are listed by
    // name and not by bit.
    EXPECT_EQ(Children(Item("Коммуникационный узел")),
              (std::vector<std::string>{"tnCOM", "tnCOMSLAVE", "tnPROGRAM", "tnTCPIP", "tnTCPIPSLAVE", "tnUDP",
                                        "tnUDPSLAVE"}));
    EXPECT_EQ(Children(Item("Cвойства TCP/IP по умолчанию")),
              (std::vector<std::string>{"IP адрес", "IP порт", "Meжсимвольный таймаут (мс)",
                                        "Время ожидания соединения (с)"}));
    EXPECT_EQ(Item("Коммуникационный узел").DisplayValue(), "[tnCOM,tnTCPIP,tnTCPIPSLAVE]");
}

TEST_F(DMPropTest, NodeKindsAndConnectionDefaultsAreEditedInPlace) {
    ShowProtocol(0x1);
    NodeViewPage& page = nodeview.Page();
    NodeViewItem& kinds = Item("Коммуникационный узел");
    // The mask starts as 0x1. Adding 0x20 gives 0x21, adding 0x8 gives 0x29, and clearing 0x1
    // leaves 0x28. The edits go straight into the caller's variable.
    page.SetCheck(Member(kinds, "tnCOMSLAVE"), true);
    EXPECT_EQ(nodeKinds, 0x21u);
    page.SetCheck(Member(kinds, "tnUDP"), true);
    EXPECT_EQ(nodeKinds, 0x29u);
    page.SetCheck(Member(kinds, "tnPROGRAM"), false);
    EXPECT_EQ(nodeKinds, 0x28u);
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(Shows("Cвойства UDP по умолчанию")) << "shown only when the page is built again";

    // Building again with 0x28, the COM slave and UDP, creates both the speed and the UDP items
    // that the next lines look up.
    ShowProtocol(nodeKinds);
    // The value is above the int32 maximum of 2147483647 and is kept as the same 32 bits:
    // 4000000000 - 4294967296 = -294967296, the number that appears in the text at the end.
    page.SetUnsigned(Item("UDP порт"), 4000000000u);
    EXPECT_EQ(defaults.NetPort, int32_t(4000000000u));
    // What is stored is the position in the speed list, not the speed itself.
    page.SetChoice(Item("Скорость"), 8);
    EXPECT_EQ(defaults.ComSpeedIndex, 8);
    EXPECT_EQ(Item("Скорость").DisplayValue(), "Speed115200");
    page.SetText(Item("UDP адрес"), "10.0.0.1");
    EXPECT_EQ(defaults.NetAddress, "10.0.0.1");
    // The semicolon separates the fields of the defaults text, so it may not occur in an address,
    // and neither may a line break. A refused text leaves the old address and shows one message.
    for (const char* refused : {"10.0.0.1;2", "10.0.0.1\n"}) {
        page.SetText(Item("UDP адрес"), refused);
        EXPECT_EQ(defaults.NetAddress, "10.0.0.1");
    }
    EXPECT_EQ(messages.shown.size(), 2u);
    // The address and port were edited as UDP values, yet they appear in the TCP text: both
    // categories share the same two fields.
    EXPECT_EQ(defaults.GetTcpDefaultsText(), "10.0.0.1;-294967296;10;100");
}

TEST_F(DMPropTest, TagIndexesFromMasksAndMasksFromChoices) {
    TagPageValues values;
    // A mask with several bits comes down to one shown choice. 0x1002 also holds 0x2, the bit of
    // tdInt32, but shows tdByteString; access 0x6 holds the bit of taRead, 0x2, but shows taWrite.
    // An empty mask falls back to tdBool and taRead.
    const std::tuple<uint32_t, uint32_t, std::string, std::string> cases[] = {
        {0x1002, 0x6, "tdByteString", "taWrite"},
        {0, 0, "tdBool", "taRead"},
        {0x2001, 0x1, "tdInt16", "taReadWrite"},
    };
    for (const auto& [type, access, typeShown, accessShown] : cases) {
        values.DataType = type;
        values.Access = access;
        nodeview.ShowTagPage(values);
        EXPECT_EQ(Item("Тип данных").DisplayValue(), typeShown);
        EXPECT_EQ(Item("Тип доступа").DisplayValue(), accessShown);
    }
    // A list position is not a bit number: position 12 writes 0x800, which is bit 11. The choice
    // replaces the whole mask, so the bits of 0x2001 are gone afterwards.
    nodeview.Page().SetChoice(Item("Тип данных"), 12);
    EXPECT_EQ(values.DataType, 0x800u);
    nodeview.Page().SetChoice(Item("Тип доступа"), 2);
    EXPECT_EQ(values.Access, 0x4u);
    EXPECT_EQ(Children(Item("Тип редактирования")),
              (std::vector<std::string>{"enDelete", "enCopy", "enRename", "enMove"}));
}

TEST_F(DMPropTest, HdaCountAndSection) {
    TagPageValues values;
    values.HdaEnabled = 1;
    values.HdaCount = 10;
    nodeview.ShowTagPage(values);
    NodeViewItem& hda = Item("HDA Свойства");
    EXPECT_EQ(Children(hda), (std::vector<std::string>{"Tип (Каждый цикл,По изменению)", "Количество записей (1-4080)",
                                                       "Режим (Aвтоматический,Из драйвера)"}));
    // Both 0 and 5000 lie outside 1 to 4080 and become 4080, so a zero goes to the upper end and
    // not to 1. The two ends themselves are kept as typed.
    for (const auto& [typed, kept] : {std::pair{0u, 4080u}, {5000u, 4080u}, {100u, 100u}, {4080u, 4080u}, {1u, 1u}}) {
        nodeview.Page().SetUnsigned(Item("Количество записей (1-4080)"), typed);
        EXPECT_EQ(values.HdaCount, kept) << typed;
    }
    nodeview.Page().SetCheck(Item("Режим (Aвтоматический,Из драйвера)"), true);
    EXPECT_EQ(values.HdaMode, 1);

    // Switching HDA off hides the section without destroying it. Switching it on again brings back
    // the same item, with the mode check made before.
    nodeview.Page().SetCheck(Item("Разрешение HDA"), false);
    EXPECT_FALSE(Shows("HDA Свойства"));
    nodeview.Page().SetCheck(Item("Разрешение HDA"), true);
    EXPECT_EQ(nodeview.Page().Find("HDA Свойства"), &hda);
    EXPECT_TRUE(Item("Режим (Aвтоматический,Из драйвера)").IsChecked());

    // A page built with HDA off still has the section, just hidden, so the check can reveal it
    // without another build.
    values.HdaEnabled = 0;
    nodeview.ShowTagPage(values);
    EXPECT_FALSE(Shows("HDA Свойства"));
    nodeview.Page().SetCheck(Item("Разрешение HDA"), true);
    EXPECT_TRUE(Shows("Количество записей (1-4080)"));
}

TEST_F(DMPropTest, DynamicTagSetsAndTheirEmptyDefaults) {
    TagPageValues values;
    // 0x2 is tdInt32 in the type set and taRead in the access set, so each set starts with a
    // single member that can be cleared.
    values.DataType = 0x2;
    values.Access = 0x2;
    nodeview.ShowDynamicTagPage(values);
    EXPECT_EQ(nodeview.Page().Root().Children[0]->Caption, "Cвойства динамического тега");
    NodeViewItem& types = Item("Тип данных");
    EXPECT_EQ(Children(types).front(), "tdBool");
    EXPECT_EQ(Children(types).back(), "tdByteString");
    EXPECT_EQ(Children(Item("Тип доступа")), (std::vector<std::string>{"taRead", "taReadWrite", "taWrite"}));

    // Clearing the last member does not reach the value yet, which stays 0x2. The type set below
    // behaves the same way.
    nodeview.Page().SetCheck(Member(Item("Тип доступа"), "taRead"), false);
    EXPECT_EQ(values.Access, 0x2u);
    nodeview.Page().SetCheck(Member(types, "tdInt32"), false);
    EXPECT_EQ(values.DataType, 0x2u);
    // This text edit is what writes the emptied sets: access falls back to 0x1, which is
    // taReadWrite, and the data type becomes 0.
    nodeview.Page().SetText(Item("Идентификатор тега"), "T1");
    EXPECT_EQ(values.Access, 0x1u);
    EXPECT_EQ(values.DataType, 0u);
    EXPECT_EQ(values.TagId, "T1");

    // Sets with members are written at once, without a further edit: the two checks give two bits,
    // 0x4020.
    nodeview.Page().SetCheck(Member(types, "tdString"), true);
    nodeview.Page().SetCheck(Member(types, "tdUInt16"), true);
    EXPECT_EQ(values.DataType, 0x4020u);
}

TEST_F(DMPropTest, ChecksAreDataChangesOnlyAndEditsBothInOrder) {
    std::string n, c, id;
    uint32_t edit = 0x3;
    uint8_t many = 0;
    nodeview.ShowSubDevicePage(n, c, edit, id, many);
    // This page lists the edit kinds by name, while the tag page begins with enDelete.
    EXPECT_EQ(Children(Item("Тип редактирования")),
              (std::vector<std::string>{"enCopy", "enDelete", "enMove", "enRename"}));
    // enMove is bit 0x8, so 0x3 becomes 0xB and the bits already set survive.
    nodeview.Page().SetCheck(Member(Item("Тип редактирования"), "enMove"), true);
    EXPECT_EQ(edit, 0xBu);
    nodeview.Page().SetCheck(Item("Разрешение нескольких экземпляров"), true);
    EXPECT_EQ(many, 1);
    EXPECT_EQ(changes, 2);
    // The two checks above counted once each; this edit adds two and brings the counter to 4.
    nodeview.Page().SetText(Item("Идентификатор подустройства"), "S");
    EXPECT_EQ(id, "S");
    EXPECT_EQ(changes, 4) << "a text edit is a data and an item change";

    std::string gid;
    nodeview.ShowGroupPage(n, c, edit, gid, many);
    // The group page receives the same flag as the subdevice page but offers no item for it.
    EXPECT_FALSE(Shows("Разрешение нескольких экземпляров"));
    nodeview.ShowDevicePage(n, c, id);
    EXPECT_EQ(nodeview.Page().Root().Children.size(), 2u);
    nodeview.Page().SetCheck(Item("Использовать только в редакторе"), true);
    // The editor-only flag lives in the shared page state and is not among the arguments of
    // ShowDevicePage.
    EXPECT_EQ(state.EditorOnly, 1);
    nodeview.ShowEmptyPage();
    EXPECT_EQ(Children(nodeview.Page().Root()), (std::vector<std::string>{"Свойств нет"}));
}

TEST_F(DMPropTest, PropertyPageByTypeAndItsRebuild) {
    PropertySettings settings;
    // With type 1 the three texts are read as numbers. Those that do not parse are shown as
    // defaults, "abc" as 0 and "x" as 100, while "-2" is kept.
    settings.Type = 1;
    settings.Value = "abc";
    settings.Minimum = "-2";
    settings.Maximum = "x";
    // The category decides whether the runtime visibility item is present: it is missing for
    // "Device" and shown for "Tag" further down.
    state.CurrentNodeCategory = "Device";
    nodeview.ShowPropertyPage(settings);
    EXPECT_FALSE(Shows("Видимость в рантайме"));
    EXPECT_EQ(Item("Начальное значение").DisplayValue(), "0");
    EXPECT_EQ(Item("Минимальное значение").DisplayValue(), "-2");
    EXPECT_EQ(Item("Максимальное значение").DisplayValue(), "100");
    // One edit writes the three number fields together, which is why Maximum changes from "x" to
    // "100" although just the initial value was typed.
    nodeview.Page().SetNumber(Item("Начальное значение"), 1e20);
    EXPECT_EQ(settings.Value, "1E20");
    EXPECT_EQ(settings.Minimum, "-2");
    EXPECT_EQ(settings.Maximum, "100");

    // Set before the type changes, because the choice of type 6 rebuilds the page and Minimum is
    // then read as the choice string.
    settings.Minimum = "a,b";
    nodeview.Page().SetChoice(Item("Тип данных свойства"), 6);
    EXPECT_EQ(nodeview.Page().Root().Children[0]->Caption, "Настройки дополнительного свойства");
    EXPECT_EQ(Children(*nodeview.Page().Root().Children[0]),
              (std::vector<std::string>{"Название", "Комментарий", "Разрешение редактирования",
                                        "Тип данных свойства", "Начальное значение", "Строка выбора"}));
    EXPECT_EQ(settings.Type, 6);
    EXPECT_FALSE(Item("Строка выбора").MultiLine);
    // Type 6 has a choice string but no synchronisation list, so the text read from state is
    // empty.
    EXPECT_EQ(state.GetComboDataItemText(), "");

    state.CurrentNodeCategory = "Tag";
    // Type 7 adds the synchronisation string, taken from Maximum, and makes the choice string
    // multi-line.
    settings.Type = 7;
    settings.Value = "b";
    settings.Minimum = "a,b";
    settings.Maximum = "bool$none$none,none$none$none";
    nodeview.ShowPropertyPage(settings);
    EXPECT_TRUE(Shows("Видимость в рантайме"));
    EXPECT_EQ(Item("Строка выбора").DisplayValue(), "a,b");
    EXPECT_TRUE(Item("Строка выбора").MultiLine);
    EXPECT_EQ(Item("Строка синхронизации").DisplayValue(), "bool$none$none,none$none$none");
    EXPECT_EQ(state.GetComboItemText(), "a,b");
    EXPECT_EQ(state.GetComboDataItemText(), "bool$none$none,none$none$none");
    nodeview.Page().SetText(Item("Начальное значение"), "a");
    EXPECT_EQ(settings.Value, "a");

    settings.Type = 0;
    settings.Value = "0";
    nodeview.ShowPropertyPage(settings);
    EXPECT_EQ(Item("Начальное значение").DisplayValue(), "False");
    // A boolean is stored as the position in its list, so "0" reads False and choosing position 1
    // stores "1".
    nodeview.Page().SetChoice(Item("Начальное значение"), 1);
    EXPECT_EQ(settings.Value, "1");
    nodeview.Page().SetChoice(Item("Разрешение редактирования"), 1);
    EXPECT_EQ(settings.Editable, 1);
}

TEST_F(DMPropTest, ChoiceListsShowTheirLineAndKeepTheirTextWhenCancelled) {
    state.ChoiceList = std::make_unique<ComboItemList>(ComboItemList{{"1", "3", "v", "a,b"}});
    EXPECT_EQ(state.GetComboItemText(), "a,b");
    state.ChoiceList->Lines.pop_back();
    EXPECT_EQ(state.GetComboItemText(), "");
    state.SyncList = std::make_unique<ComboItemList>(ComboItemList{{"2", "4", "v", "a", "s"}});
    EXPECT_EQ(state.GetComboDataItemText(), "s");
    state.SyncList->Lines.pop_back();
    EXPECT_EQ(state.GetComboDataItemText(), "");

    // The first line is the handle of the routine behind the button, the second the index of the
    // line to show: "3" shows "a,b" and "4" shows "s".
    ComboItemList list{{"99", "3", "v", "a,b", "s"}};
    NodeViewItem item;
    item.Kind = NodeViewItemKind::ComboData;
    item.List = &list;
    EXPECT_EQ(item.DisplayValue(), "a,b");
    list.Lines[1] = "4";
    EXPECT_EQ(item.DisplayValue(), "s");
    nodeview.Page().PressButton(item);
    EXPECT_EQ(list.Lines, (std::vector<std::string>{"99", "4", "v", "a,b", "s"})) << "no routine of that handle";
}

}  // namespace
}  // namespace qrv::drivercraft::testing
