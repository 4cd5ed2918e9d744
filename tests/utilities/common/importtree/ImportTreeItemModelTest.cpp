// The Qt item model over an import tree, checked by Qt's model tester while
// the tree changes.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "ImportTreeItemModel.h"
#include "support/QtApplication.h"

namespace {

using namespace qrv::util;

class ItemModel : public ::testing::Test {
protected:
    ItemModel()
        : model_(tree_, {"Name", "Type"},
                 [](const TImportNode* n, int column) {
                     return QString::fromStdString(NodeValue(n, column == 0 ? "NameInTree" : "DataType"));
                 },
                 nullptr),
          tester_(&model_, QAbstractItemModelTester::FailureReportingMode::Fatal) {
        TestApplication();
    }
    TImportNode* Add(TImportNode* parent, const std::string& name, TCheckType type) {
        TImportNode* n = tree_.AddChild(parent, records_.Add({"NameInTree=" + name, "DataType=double"}, 20));
        tree_.SetCheckType(n, type);
        return n;
    }
    TImportRecordList records_;
    TImportTree tree_;
    TImportTreeItemModel model_;
    QAbstractItemModelTester tester_;
};

TEST_F(ItemModel, FollowsInsertsRemovalsAndSorting) {
    TImportNode* root = Add(nullptr, "Root", TCheckType::None);
    TImportNode* b = Add(root, "b", TCheckType::CheckBox);
    Add(root, "a", TCheckType::CheckBox);
    const QModelIndex rootIndex = model_.index(0, 0);
    EXPECT_EQ(model_.rowCount(rootIndex), 2);
    EXPECT_EQ(model_.data(model_.index(0, 1, rootIndex), Qt::DisplayRole).toString(), "double");
    QPersistentModelIndex kept(model_.IndexOf(b));
    tree_.Sort([](const TImportNode* l, const TImportNode* r) { return NodeValue(l, "NameInTree") < NodeValue(r, "NameInTree"); },
               false);
    EXPECT_EQ(kept.row(), 1);
    EXPECT_EQ(model_.data(model_.index(0, 0, rootIndex), Qt::DisplayRole).toString(), "a");
    tree_.DeleteNode(b);
    EXPECT_EQ(model_.rowCount(rootIndex), 1);
    tree_.Clear();
    EXPECT_EQ(model_.rowCount(), 0);
}

TEST_F(ItemModel, TicksFromTheViewPropagateAndTheHasChildrenMarkShowsAnExpander) {
    TImportNode* folder = Add(nullptr, "Folder", TCheckType::TriState);
    TImportNode* a = Add(folder, "a", TCheckType::CheckBox);
    Add(folder, "b", TCheckType::CheckBox);
    TImportNode* lazy = Add(nullptr, "Lazy", TCheckType::None);
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model_.setData(model_.IndexOf(a), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model_.data(model_.IndexOf(folder), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::PartiallyChecked);
    EXPECT_GE(changed.count(), 2);
    EXPECT_TRUE(model_.flags(model_.IndexOf(a)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model_.flags(model_.IndexOf(lazy)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model_.data(model_.IndexOf(lazy), Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model_.hasChildren(model_.IndexOf(lazy)));
    tree_.SetHasChildren(lazy, true);
    EXPECT_TRUE(model_.hasChildren(model_.IndexOf(lazy)));
    EXPECT_EQ(model_.rowCount(model_.IndexOf(lazy)), 0);

    QSignalSpy expansion(&model_, &TImportTreeItemModel::expansionChanged);
    tree_.SetExpanded(folder, true);
    ASSERT_EQ(expansion.count(), 1);
    EXPECT_EQ(expansion[0][0].value<QModelIndex>(), model_.IndexOf(folder));
    EXPECT_TRUE(expansion[0][1].toBool());
}

}  // namespace
