// The choosers of plug-in elements on screen, driven through their modal
// runs; what they add is read from the tree afterwards.
#include "dialogs/ProtocolChoosers.h"

#include <QTest>

#include "core/DialogsFixture.h"
#include "dialogs/core/PluginDeviceAdd.h"
#include "dialogs/core/PluginElementAdd.h"
#include "server/app/ShellTestSupport.h"
#include "support/QtApplication.h"

namespace qrv::dialogs::testing {
namespace {

template <typename Form>
Form* ModalForm(QDialog* modal) {
    auto* form = dynamic_cast<Form*>(modal);
    EXPECT_NE(form, nullptr);
    return form;
}

class ProtocolChoosersTest : public DialogsFixture {
protected:
    ProtocolChoosersTest() { context.Choosers = &qtChoosers; }
    void LoadKinds() {
        AddProtocol("bitscom", "{}", 2);
        AddProtocol("bitsfive", "{}", 5);
        AddProtocol("bitsslave", "{}", 0x48);
        AddProtocol("bitsnone", "{}", 0);
        Load();
        BuildTree();
        host.selected = main;
    }
    // Runs the node chooser with the steps acting on its form.
    std::string RunNodeChooser(std::function<void(TAddNodeAndProtocol*)> act) {
        TUiSteps steps;
        steps.OnModal<QDialog>([&](QDialog* modal) {
            if (auto* form = ModalForm<TAddNodeAndProtocol>(modal)) act(form);
            if (modal->isVisible()) modal->reject();
        });
        return ShowAddNodeAndProtocol(context, "124");
    }
    static void SelectRow(TProtocolListForm* form, int row) {
        form->lvProtocol->setCurrentItem(form->lvProtocol->topLevelItem(row));
    }
    // The catalogue lists the packages in the order the folder gives them.
    static void SelectProtocol(TProtocolListForm* form, const QString& caption) {
        const QList<QTreeWidgetItem*> found = form->lvProtocol->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        form->lvProtocol->setCurrentItem(found.front());
    }
    static void ClickItem(QRadioButton* item) {
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    }

    QApplication& app = TestApplication();
    TQtPluginChoosers qtChoosers{context};
};

TEST_F(ProtocolChoosersTest, WithoutACatalogueTheListIsEmptyAndEnterAddsNothing) {
    BuildTree();
    host.selected = main;
    bool yesEnabled = true;
    int rows = -1;
    const std::string chosen = RunNodeChooser([&](TAddNodeAndProtocol* form) {
        rows = form->lvProtocol->topLevelItemCount();
        yesEnabled = form->btYes->isEnabled();
        QTest::keyClick(form->lvProtocol, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
    });
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(yesEnabled);
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(main->ChildCount(), 1u);
}

TEST_F(ProtocolChoosersTest, ASingleKindHidesTheKindsAndYesAddsAComNode) {
    LoadKinds();
    bool groupVisible = true;
    bool labelVisible = true;
    QString shortText;
    const std::string chosen = RunNodeChooser([&](TAddNodeAndProtocol* form) {
        EXPECT_EQ(form->windowTitle(), "[Выбор коммуникационного узла и протокола]");
        SelectProtocol(form, "BITSCOM");
        groupVisible = form->rgrNode->isVisible();
        labelVisible = form->lblNode->isVisible();
        shortText = form->lvProtocol->currentItem()->text(1);
        QTest::mouseClick(form->btYes, Qt::LeftButton);
    });
    EXPECT_FALSE(groupVisible);
    EXPECT_FALSE(labelVisible);
    EXPECT_EQ(shortText, "short");
    EXPECT_EQ(chosen, "BITSCOM");
    EXPECT_EQ(config::GetNodeValue(main->LastChild(), "TypeNode"), "COM");
    EXPECT_EQ(host.undoSteps, (std::vector<std::string>{"snapshot", "snapshot-after"}));
}

TEST_F(ProtocolChoosersTest, ProgramAndTcpIpAreOfferedWithProgramSelectedAndTcpIpCanBeChosen) {
    LoadKinds();
    std::vector<bool> enabled;
    bool programChecked = false;
    QString label;
    RunNodeChooser([&](TAddNodeAndProtocol* form) {
        SelectProtocol(form, "BITSFIVE");
        for (QRadioButton* item : form->rgrNodeItems) enabled.push_back(item->isEnabled());
        programChecked = form->rgrNodeItems[0]->isChecked();
        EXPECT_TRUE(form->rgrNode->isVisible());
        EXPECT_TRUE(form->rgrNode->isEnabled());
        label = form->lblNode->text();
        EXPECT_GE(form->lblNode->width(), form->lblNode->sizeHint().width()) << "the whole text is shown";
        app::testing::SaveScreenshot(*form, "TAddNodeAndProtocol-program-tcpip.png");
        ClickItem(form->rgrNodeItems[2]);
        EXPECT_EQ(form->lblNode->text(), "[Узел, связанный с TCPIP стеком]");
        QTest::keyClick(form->lvProtocol, Qt::Key_Enter);
    });
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, false, false, false, false}));
    EXPECT_TRUE(programChecked);
    EXPECT_EQ(label, "[Узел, не связанный с оборудованием]");
    EXPECT_EQ(config::GetNodeValue(main->LastChild(), "TypeNode"), "TCPIP");
    EXPECT_EQ(host.undoSteps.back(), "snapshot-after");
}

TEST_F(ProtocolChoosersTest, ArrowKeysMoveTheKindsAsClicksAndASlaveKindComesFirstInItemOrder) {
    LoadKinds();
    int afterDown = -1;
    bool yesForNone = true;
    RunNodeChooser([&](TAddNodeAndProtocol* form) {
        // One arrow key onto the slave entry's row, from the row above or below it.
        const int slave = form->lvProtocol->indexOfTopLevelItem(
            form->lvProtocol->findItems("BITSSLAVE", Qt::MatchExactly).front());
        form->lvProtocol->setFocus();
        SelectRow(form, slave > 0 ? slave - 1 : slave + 1);
        QTest::keyClick(form->lvProtocol, slave > 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(form->SelectedRow(), slave);
        afterDown = form->Chooser.SelectedKind();
        EXPECT_TRUE(form->rgrNodeItems[4]->isChecked());
        EXPECT_TRUE(form->rgrNodeItems[5]->isEnabled());
        SelectProtocol(form, "BITSNONE");
        yesForNone = form->btYes->isEnabled();
        QTest::keyClick(form->lvProtocol, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
    });
    EXPECT_EQ(afterDown, 4);
    EXPECT_FALSE(yesForNone);
    EXPECT_EQ(main->ChildCount(), 1u);
}

TEST_F(ProtocolChoosersTest, TheSecondOpeningKeepsTheFirstOnesPlaceAndF1ShowsTheTopic) {
    LoadKinds();
    RunNodeChooser([&](TAddNodeAndProtocol* form) {
        form->move(33, 44);
        QTest::keyClick(form->lvProtocol, Qt::Key_F1);
    });
    QPoint second;
    RunNodeChooser([&](TAddNodeAndProtocol* form) { second = form->pos(); });
    EXPECT_EQ(second, QPoint(33, 44));
    EXPECT_EQ(host.helpTopics, std::vector<std::string>{"HELP/tandil.chm::/Komanda__Dobavit__protokol_.htm"});
}

TEST_F(ProtocolChoosersTest, TheDeviceChooserListsTypesInUpperCaseAndReturnsTheChosenEntry) {
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"meter","description":"m"},
                                                               "device":{"name":"pump","description":"p"}}})");
    Load();
    BuildTree();
    QString first;
    TUiSteps steps;
    steps.OnModal<QDialog>([&](QDialog* modal) {
        auto* form = ModalForm<TAddProtocolDevice>(modal);
        first = form->lvProtocol->topLevelItem(0)->text(0);
        EXPECT_EQ(form->SelectedRow(), 0);
        QTest::keyClick(form->lvProtocol, Qt::Key_Return);
    });
    config::TreeNode* added = AddPluginDevice(context, 0, host.tree, node);
    EXPECT_EQ(first, "METER");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(config::GetNodeName(added), "meter");
}

TEST_F(ProtocolChoosersTest, TheDeviceChooserWithoutARowOrCancelledGivesNoDevice) {
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"a"},"device":{"name":"b"}}})");
    Load();
    BuildTree();
    bool yesAfterDeselect = true;
    TUiSteps steps;
    steps.OnModal<QDialog>([&](QDialog* modal) {
        auto* form = ModalForm<TAddProtocolDevice>(modal);
        QTreeWidgetItem* first = form->lvProtocol->topLevelItem(0);
        QTest::mouseClick(form->lvProtocol->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          form->lvProtocol->visualItemRect(first).center());
        yesAfterDeselect = form->btYes->isEnabled();
        QTest::keyClick(form->lvProtocol, Qt::Key_Return);
    });
    steps.OnModal<QDialog>([&](QDialog* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(AddPluginDevice(context, 0, host.tree, node), nullptr);
    EXPECT_EQ(AddPluginDevice(context, 0, host.tree, node), nullptr);
    EXPECT_FALSE(yesAfterDeselect);
    EXPECT_EQ(node->ChildCount(), 1u);
}

TEST_F(ProtocolChoosersTest, TheSubDeviceChooserAddsWhatIsTickedAndGotovoWaitsForATick) {
    AddProtocol("modbus", "{}");
    Load();
    BuildTree();
    host.selected = device;
    const config::JsonPtr subDevices = config::ParseJson(R"({
      "subdevice":{"name":"Base","description":"always","en_del":"false","en_many":"false"},
      "subdevice":{"name":"Extra","description":"optional","en_del":"true","en_many":"false"},
      "subdevice":{"name":"Slot","description":"repeatable","en_del":"true","en_many":"true"}})");
    bool enabledAtFirst = true;
    TUiSteps steps;
    steps.OnModal<QDialog>([&](QDialog* modal) {
        auto* form = ModalForm<TAddProtocolSubDevice>(modal);
        EXPECT_EQ(form->windowTitle(), "[Выбор подустройства]");
        EXPECT_EQ(form->btYes->text(), "[Готово]");
        EXPECT_EQ(form->lvProtocol->topLevelItemCount(), 2);
        enabledAtFirst = form->btYes->isEnabled();
        // The selected row is drawn on the highlight its text is made for.
        QTreeWidget* list = form->lvProtocol;
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        const QImage shown = list->viewport()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(row.right() - 3, row.center().y()), list->palette().color(QPalette::Highlight));
        form->lvProtocol->topLevelItem(1)->setCheckState(0, Qt::Checked);
    });
    steps.When([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
        auto* form = ModalForm<TAddProtocolSubDevice>(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
        QTRY_VERIFY(form->btYes->isEnabled());
        QTest::mouseClick(form->btYes, Qt::LeftButton);
    });
    EXPECT_TRUE(AddPluginSubDevice(context, "modbus", "METER", subDevices.get(), host.tree, device, false));
    EXPECT_FALSE(enabledAtFirst);
    EXPECT_EQ(ChildNames(device), std::vector<std::string>{"Slot"});
    EXPECT_EQ(host.undoSteps, (std::vector<std::string>{"before-change", "after-change"}));
}

TEST_F(ProtocolChoosersTest, TheTagChooserAddsThePreselectedOrChosenRowAndNothingWithoutARow) {
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"METER","singletags":{
        "tag":{"name":"a"},"tag":{"name":"b"},"tag":{"name":"c","description":"third"}}}}})");
    Load();
    BuildTree("modbus");
    host.selected = device;
    const cJSON* singles = cJSON_GetObjectItem(
        reinterpret_cast<const cJSON*>(catalogue.FindPluginDeviceDescription("modbus", "METER")), "singletags");
    auto run = [&](std::function<void(TAddProtocolTeg*)> act) {
        TUiSteps steps;
        steps.OnModal<QDialog>([&](QDialog* modal) { act(ModalForm<TAddProtocolTeg>(modal)); });
        // Each add selects the new tag; the next one goes below the device again.
        host.selected = device;
        return ShowAddProtocolTeg(context, singles);
    };
    run([](TAddProtocolTeg* form) { QTest::keyClick(form->lvProtocol, Qt::Key_Return); });
    run([](TAddProtocolTeg* form) {
        SelectRow(form, 2);
        QTest::mouseClick(form->btYes, Qt::LeftButton);
    });
    run([](TAddProtocolTeg* form) {
        SelectRow(form, 2);
        QTest::keyClick(form->lvProtocol, Qt::Key_Enter);
    });
    const cJSON* none = run([](TAddProtocolTeg* form) {
        form->lvProtocol->clearSelection();
        EXPECT_FALSE(form->btYes->isEnabled());
        QTest::keyClick(form->lvProtocol, Qt::Key_Return);
    });
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ChildNames(device), (std::vector<std::string>{"a", "c", "c1"}));
    device->Properties().SetValue("NameDevice", "PROGRAM");
    run([](TAddProtocolTeg* form) { QTest::keyClick(form->lvProtocol, Qt::Key_Return); });
    EXPECT_EQ(device->ChildCount(), 3u);
}

TEST(TreeNodeLacksChildText, OnlyDirectChildrenWithTheExactCaptionCount) {
    QTreeWidgetItem root(QStringList{"root"});
    auto* child = new QTreeWidgetItem(&root, QStringList{"Pump"});
    new QTreeWidgetItem(child, QStringList{"Deep"});
    EXPECT_FALSE(TreeNodeLacksChildText(&root, "Pump"));
    EXPECT_TRUE(TreeNodeLacksChildText(&root, "pump"));
    EXPECT_TRUE(TreeNodeLacksChildText(&root, "Deep"));
    EXPECT_FALSE(TreeNodeLacksChildText(nullptr, "x"));
}

}  // namespace
}  // namespace qrv::dialogs::testing
