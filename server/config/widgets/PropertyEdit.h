#pragma once
// TVTPropertyEdit: the text editor of integer, text and float fields, and
// read-only the inner edit of every button editor. Enter and Tab commit,
// Escape restores the field's value text, leaving the editor commits.
#include <QLineEdit>
#include <QPersistentModelIndex>

namespace qrv::config {

class TPropertyGridView;

class TVTPropertyEdit : public QLineEdit {
    Q_OBJECT

public:
    TVTPropertyEdit(TPropertyGridView& grid, QWidget* parent);

    void SetNode(const QModelIndex& node) { FNode = node; }
    QModelIndex Node() const { return FNode; }

    // Commits and gives the focus back to the grid.
    void EndEdit();
    // Gives the focus back to the grid and shows the value text again.
    void CancelEdit();
    void UpdateParent();
    // Over the value cell, one pixel in at the top and the bottom.
    void UpdateSize();

    // Cleared while the editor hands the focus back itself, so that this
    // focus change commits nothing a second time.
    bool ExecuteKillFocus = true;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TPropertyGridView& grid_;
    QPersistentModelIndex FNode;
};

}  // namespace qrv::config
