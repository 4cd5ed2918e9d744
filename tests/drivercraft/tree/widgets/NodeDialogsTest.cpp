// The node dialogs on screen: the duplicate count, the several-nodes check
// tree and the group operations, each driven through its own controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <filesystem>

#include "DrivercraftTestSupport.h"
#include "model/NewProtocolTree.h"
#include "support/QtApplication.h"
#include "support/WidgetScreenshot.h"
#include "tree/ProtocolNodeFactories.h"
#include "tree/widgets/CopyGroupDialog.h"
#include "tree/widgets/NodeDialogs.h"

namespace qrv::drivercraft::testing {
namespace {

class NodeDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        BuildNewProtocolTree(tree, services);
        statics = tree.Tree.GetFirst()->FirstChild()->FirstChild()->LastChild();
        group = AddProtocolGroupNode(tree, statics);
        for (int i = 0; i < 3; ++i) AddProtocolTagNode(tree, group);
    }
    static void Press(QWidget* widget, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
    ProgramServices services;
    ProtocolTree tree;
    TreeNode *statics = nullptr, *group = nullptr;
};

TEST_F(NodeDialogs, DuplicateCountTakesEnterAndEscape) {
    TUiSteps steps;
    steps.OnModal<TDOUBLETEGFRM>([](TDOUBLETEGFRM* form) {
        EXPECT_EQ(form->windowTitle(), "Дублирование тега");
        EXPECT_EQ(form->cspeCountCopy->minimum(), 1);
        EXPECT_EQ(form->cspeCountCopy->maximum(), 999);
        EXPECT_EQ(form->cspeCountCopy->value(), 1);
        form->cspeCountCopy->setValue(3);
        Press(form, Qt::Key_Return);
    });
    EXPECT_EQ(AskDuplicateCount(services, nullptr), 3);
    steps.OnModal<TDOUBLETEGFRM>([](TDOUBLETEGFRM* form) {
        form->cspeCountCopy->setValue(5);
        Press(form, Qt::Key_Escape);
    });
    EXPECT_EQ(AskDuplicateCount(services, nullptr), 0);
    steps.OnModal<TDOUBLETEGFRM>([](TDOUBLETEGFRM* form) { form->btNo->click(); });
    EXPECT_EQ(AskDuplicateCount(services, nullptr), 0);
    EXPECT_TRUE(steps.Done());
}

TEST_F(NodeDialogs, SeveralNodesTickSubtreesAndYesLeavesTheTopOut) {
    TUiSteps steps;
    steps.OnModal<TfrmAddDelTegsFromWork>([](TfrmAddDelTegsFromWork* form) {
        EXPECT_EQ(form->windowTitle(), "Удаление");
        QTreeWidgetItem* top = form->tvTegs->topLevelItem(0);
        ASSERT_EQ(top->childCount(), 3);
        top->setCheckState(0, Qt::Checked);
        EXPECT_EQ(top->child(2)->checkState(0), Qt::Checked);
        top->child(1)->setCheckState(0, Qt::Unchecked);
        form->btnYes->click();
    });
    const std::vector<TreeNode*> chosen = ShowNodesOperationDialog(group, 2, services, nullptr);
    EXPECT_EQ(chosen, (std::vector<TreeNode*>{group->Child(0), group->Child(2)}));
    steps.OnModal<TfrmAddDelTegsFromWork>([](TfrmAddDelTegsFromWork* form) {
        form->tvTegs->topLevelItem(0)->setCheckState(0, Qt::Checked);
        form->btnNo->click();
    });
    EXPECT_TRUE(ShowNodesOperationDialog(group, 0, services, nullptr).empty());
}

TEST_F(NodeDialogs, GroupOperationsRenameOnDoneAndNothingOnCancel) {
    TUiSteps steps;
    steps.OnModal<TfrmCopyGroup>([](TfrmCopyGroup* form) {
        form->tvTags->topLevelItem(0)->setCheckState(0, Qt::Checked);
        form->rgrProp->button(2)->click();
        form->cbDataType->setCurrentIndex(6);
        form->btnApply->click();
        form->btnNo->click();
    });
    EXPECT_FALSE(ShowCopyGroupDialog(tree, statics, services, nullptr));
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Tag1", "Tag2", "Tag3"}));
    EXPECT_EQ(group->Child(0)->Properties().Value("DataType"), "2");

    steps.OnModal<TfrmCopyGroup>([](TfrmCopyGroup* form) {
        EXPECT_TRUE(form->rgrProp->button(2)->isChecked());
        form->rgrProp->button(0)->click();
        QTreeWidgetItem* top = form->tvTags->topLevelItem(0);
        top->setCheckState(0, Qt::Checked);
        EXPECT_EQ(top->child(1)->checkState(0), Qt::Checked);
        form->edRenameSearch->setText("Tag");
        form->edRenameReplace->setText("Sensor");
        form->btnApply->click();
        EXPECT_EQ(top->child(0)->text(1).toStdString(), "Sensor1");
        const QAbstractItemModel* rows = form->tvTags->model();
        const QModelIndex full = rows->index(0, 0, rows->index(0, 0));
        EXPECT_LT(form->tvTags->fontMetrics().horizontalAdvance(top->child(0)->text(0)),
                  form->tvTags->visualRect(full).width())
            << "the whole full name, the tag's own name at its end";
        EXPECT_GE(form->tvTags->columnWidth(0), 300);
        qrvtest::SaveScreenshot(*form, "TfrmCopyGroup.png");
        form->btnYes->click();
    });
    EXPECT_TRUE(ShowCopyGroupDialog(tree, statics, services, nullptr));
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Sensor1", "Sensor2", "Sensor3"}));
    EXPECT_EQ(group->Child(0)->Properties().Value("DataType"), "2");
    EXPECT_TRUE(steps.Done());
}

}  // namespace
}  // namespace qrv::drivercraft::testing
