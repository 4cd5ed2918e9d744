#pragma once
// The frame shared by the colour editor and the button editors of the
// property grid: a read-only inner edit from x = 18 and an 18-pixel "…"
// button at the right edge, a line along the top and the bottom.
#include <QToolButton>
#include <QWidget>

#include "config/widgets/PropertyEdit.h"

namespace qrv::config {

class TPropertyGridView;

class TVTPropertyButtonFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kButtonWidth = 18;
    static constexpr int kEditLeft = 18;

    TVTPropertyButtonFrame(TPropertyGridView& grid, QWidget* parent);

    void SetNode(const QModelIndex& node) { FEdit->SetNode(node); }
    QModelIndex Node() const { return FEdit->Node(); }
    // Over the value cell, one pixel higher at the top and wider at the right.
    void UpdateSize();

    TVTPropertyEdit* Edit() const { return FEdit; }
    QToolButton* Button() const { return FButton; }

protected:
    virtual void MyButtonClick() = 0;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    TPropertyGridView& grid_;
    QToolButton* FButton;
    TVTPropertyEdit* FEdit;
};

}  // namespace qrv::config
