// The Qt item model over an import tree, checked by Qt's model tester while
// the tree changes.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <memory>

#include "ImportTreeItemModel.h"
#include "support/QtApplication.h"

namespace {

using namespace qrv::util;

// A two-column model over a live tree. The tester listens to the model's signals and, in Fatal
// mode, aborts the run on an inconsistency, so tree changes are checked even where a test expects
// nothing itself. Members are destroyed in reverse order: tester, model, tree, then records. Keep
// that order, as each one works on those declared before it.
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
    // The persistent index is taken while b is in row 0. Sorting puts a first, so it must move to
    // row 1 with its node; a view's selection and current item rely on the same update.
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
    // One tick changes two nodes, a itself and the folder, which becomes partly checked because b
    // is still clear. More signals than two are allowed.
    EXPECT_GE(changed.count(), 2);
    EXPECT_TRUE(model_.flags(model_.IndexOf(a)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model_.flags(model_.IndexOf(lazy)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model_.data(model_.IndexOf(lazy), Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model_.hasChildren(model_.IndexOf(lazy)));
    // The mark lets a node show an expander before its children have been added: hasChildren turns
    // true while rowCount stays 0.
    tree_.SetHasChildren(lazy, true);
    EXPECT_TRUE(model_.hasChildren(model_.IndexOf(lazy)));
    EXPECT_EQ(model_.rowCount(model_.IndexOf(lazy)), 0);

    QSignalSpy expansion(&model_, &TImportTreeItemModel::expansionChanged);
    // Expansion is set on the tree, not in the view, so the model has to pass it on, once, with
    // the node's index and the new state.
    tree_.SetExpanded(folder, true);
    ASSERT_EQ(expansion.count(), 1);
    EXPECT_EQ(expansion[0][0].value<QModelIndex>(), model_.IndexOf(folder));
    EXPECT_TRUE(expansion[0][1].toBool());
}

TEST_F(ItemModel, InsertionAtAPositionIsFollowed) {
    TImportNode* root = Add(nullptr, "Root", TCheckType::None);
    Add(root, "last", TCheckType::None);
    tree_.InsertChild(root, 0, records_.Add({"NameInTree=first"}, 3));
    // A position past the last child, here 99 with two children present, appends the node.
    tree_.InsertChild(root, 99, records_.Add({"NameInTree=end"}, 3));
    const QModelIndex rootIndex = model_.IndexOf(root);
    ASSERT_EQ(model_.rowCount(rootIndex), 3);
    EXPECT_EQ(model_.data(model_.index(0, 0, rootIndex), Qt::DisplayRole).toString(), "first");
    EXPECT_EQ(model_.data(model_.index(2, 0, rootIndex), Qt::DisplayRole).toString(), "end");
}

TEST_F(ItemModel, DragsTravelAsTreeAndPositionOnlyUnderTheFormsRules) {
    TImportNode* root = Add(nullptr, "Root", TCheckType::None);
    TImportNode* a = Add(root, "a", TCheckType::CheckBox);
    // Without rules the model offers neither dragging nor dropping, and mimeData returns null.
    EXPECT_FALSE(model_.flags(model_.IndexOf(a)) & (Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    EXPECT_EQ(model_.mimeData({model_.IndexOf(a)}), nullptr);
    std::vector<std::pair<const TImportTree*, int>> dropped;
    TImportTreeItemModel::TDragRules rules;
    rules.canDrag = [a](const TImportNode* n) { return n == a; };
    rules.canDrop = [root](const TImportTree*, int, TImportNode* target) { return target == root; };
    // The list is captured by reference to record the drops that were carried out, so it must
    // outlive the model's use of these rules.
    rules.drop = [&dropped](const TImportTree* from, int position, TImportNode*) {
        dropped.emplace_back(from, position);
        return true;
    };
    model_.SetDragRules(rules);
    EXPECT_TRUE(model_.flags(model_.IndexOf(a)) & Qt::ItemIsDragEnabled);
    // Only the first column can start a drag; the same node's second column refuses.
    EXPECT_FALSE(model_.flags(model_.IndexOf(a, 1)) & Qt::ItemIsDragEnabled);
    EXPECT_EQ(model_.mimeData({model_.IndexOf(root)}), nullptr);
    std::unique_ptr<QMimeData> data(model_.mimeData({model_.IndexOf(a)}));
    ASSERT_NE(data, nullptr);
    // The target a fails canDrop, so the drop rule must not run. The list checked below therefore
    // holds just the drop on the root.
    EXPECT_FALSE(model_.dropMimeData(data.get(), Qt::CopyAction, -1, 0, model_.IndexOf(a)));
    EXPECT_TRUE(model_.dropMimeData(data.get(), Qt::CopyAction, -1, 0, model_.IndexOf(root)));
    // The position is the node's index in a walk of the whole tree, not among its siblings: the
    // root is 0 and a is 1, though a is the first child.
    EXPECT_EQ(dropped, (std::vector<std::pair<const TImportTree*, int>>{{&tree_, 1}}));
    // canDrop accepts the root whatever the source, so these refusals must come from reading the
    // dragged data itself.
    for (const char* bad : {"", "x y z", "1 2", "-5 1 1"}) {
        QMimeData other;
        other.setData("application/x-qrv-import-node", bad);
        EXPECT_FALSE(model_.canDropMimeData(&other, Qt::CopyAction, -1, 0, model_.IndexOf(root))) << bad;
    }
}

}  // namespace
