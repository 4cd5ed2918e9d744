#include "config/widgets/PropertyCombo.h"

#include <QSignalBlocker>

#include "config/widgets/PropertyGridView.h"

namespace qrv::config {

TVTPropertyCombo::TVTPropertyCombo(TPropertyGridView& grid, QWidget* parent)
    : QComboBox(parent), grid_(grid) {
    setEditable(false);
    hide();
    connect(this, &QComboBox::activated, this, [this] { Change(); });
}

void TVTPropertyCombo::SetNode(const QModelIndex& node, const std::vector<std::string>& items) {
    FNode = node;
    const QSignalBlocker quiet(this);
    clear();
    for (const std::string& item : items) addItem(QString::fromStdString(item));
    ShowText(grid_.NodeValueText(node).value_or(QString()));
}

void TVTPropertyCombo::UpdateSize() {
    const QRect bounds = grid_.ValueCell(FNode).adjusted(-2, -3, 4, 0);
    setGeometry(bounds);
    setMask(QRegion(QRect(QPoint(2, 3), QPoint(bounds.width() - 4, bounds.height() - 4))));
}

void TVTPropertyCombo::Change() {
    if (!FNode.isValid()) return;
    ShowText(grid_.CommitChoiceText(FNode, currentText()));
}

void TVTPropertyCombo::ShowText(const QString& text) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

}  // namespace qrv::config
