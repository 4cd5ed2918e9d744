#pragma once
// TVTPropertyCombo: the editor of choice fields. Its items cannot be typed
// over; picking one commits at once.
#include <QComboBox>
#include <QPersistentModelIndex>

#include <string>
#include <vector>

namespace qrv::config {

class TPropertyGridView;

class TVTPropertyCombo : public QComboBox {
    Q_OBJECT

public:
    TVTPropertyCombo(TPropertyGridView& grid, QWidget* parent);

    // Takes the row with its field's items, showing its value text.
    void SetNode(const QModelIndex& node, const std::vector<std::string>& items);
    QModelIndex Node() const { return FNode; }
    // Over the value cell widened so that the combo's own frame is clipped.
    void UpdateSize();

private:
    void Change();
    void ShowText(const QString& text);

    TPropertyGridView& grid_;
    QPersistentModelIndex FNode;
};

}  // namespace qrv::config
