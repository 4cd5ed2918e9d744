#pragma once
// TVTPropertyCombo: the editor of choice fields. Its items cannot be typed
// over; picking one commits at once.
#include <QComboBox>
#include <QPersistentModelIndex>

#include "config/FieldSet.h"

namespace qrv::config {

class TVirtualPropertyTree;

class TVTPropertyCombo : public QComboBox {
    Q_OBJECT

public:
    TVTPropertyCombo(TVirtualPropertyTree& grid, QWidget* parent);

    // Takes the row with the field's items, showing its value text.
    void SetNode(const QModelIndex& node, const TField& field);
    QModelIndex Node() const { return FNode; }
    // Over the value cell widened so that the combo's own frame is clipped.
    void UpdateSize();

private:
    void Change();
    void ShowText(const QString& text);

    TVirtualPropertyTree& grid_;
    QPersistentModelIndex FNode;
};

}  // namespace qrv::config
