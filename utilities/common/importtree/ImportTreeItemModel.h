#pragma once
// The Qt item model over an import tree. Column texts and pictures come
// from the form; check boxes sit in column 0; a tick from the view goes
// through TImportTree::Check (propagation and the checking hook). The view
// follows expansion and focus of the tree through the two signals.
//
// Dragging is off unless a form gives drag rules. A dragged node travels as
// its tree (an identity, never dereferenced by the receiver) and its
// pre-order position, within this process only; the form that accepts the
// drop finds the node again in a tree it owns.
#include <QAbstractItemModel>
#include <QIcon>
#include <QStringList>
#include <functional>

#include "ImportTree.h"

namespace qrv::util {

class TImportTreeItemModel : public QAbstractItemModel, private TImportTreeObserver {
    Q_OBJECT
public:
    using TextOf = std::function<QString(const TImportNode*, int column)>;
    using IconOf = std::function<QIcon(int32_t imageIndex)>;

    struct TDragRules {
        // This tree's nodes that may be dragged (none when unset).
        std::function<bool(const TImportNode*)> canDrag;
        // A node of the tree `from` at the position, dragged over the target.
        std::function<bool(const TImportTree* from, int position, TImportNode* target)> canDrop;
        std::function<bool(const TImportTree* from, int position, TImportNode* target)> drop;
    };

    TImportTreeItemModel(TImportTree& tree, QStringList captions, TextOf text, IconOf icon,
                         QObject* parent = nullptr);
    ~TImportTreeItemModel() override;

    TImportNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TImportNode* node, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetDragRules(TDragRules rules) { drag_ = std::move(rules); }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

signals:
    void expansionChanged(const QModelIndex& index, bool expanded);
    void focusChanged(const QModelIndex& index);

private:
    void BeforeInsert(TImportNode* parent, int row) override;
    void AfterInsert() override;
    void BeforeRemove(TImportNode* parent, int first, int last) override;
    void AfterRemove() override;
    void BeforeReorder() override;
    void AfterReorder() override;
    void Changed(TImportNode* node) override;
    void ExpansionChanged(TImportNode* node) override;
    void FocusChanged(TImportNode* node) override;

    // The node a drop lands on: the one dropped onto, or the row dropped at.
    TImportNode* DropTarget(int row, const QModelIndex& parent) const;

    TImportTree& tree_;
    TDragRules drag_;
    QStringList captions_;
    TextOf text_;
    IconOf icon_;
    QModelIndexList reordered_;
    std::vector<TImportNode*> reorderedNodes_;
};

}  // namespace qrv::util
