#include "nodeview/widgets/CheckedComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStandardItemModel>

namespace qrv::drivercraft {

TCheckedComboBox::TCheckedComboBox(CheckedList& list, QWidget* parent)
    : QComboBox(parent), list_(list), items_(new QStandardItemModel(this)) {
    setEditable(true);
    lineEdit()->setReadOnly(true);
    setModel(items_);
    for (const std::string& value : list_.Offered()) {
        auto* item = new QStandardItem(QString::fromStdString(value));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        items_->appendRow(item);
    }
    connect(view(), &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        keepOpen_ = true;
        Toggle(index.row());
    });
    Refill();
}

void TCheckedComboBox::Refill() {
    for (int row = 0; row < items_->rowCount(); ++row) {
        QStandardItem* item = items_->item(row);
        item->setCheckState(list_.IsChecked(item->text().toStdString()) ? Qt::Checked : Qt::Unchecked);
    }
    lineEdit()->setText(ShownText());
}

void TCheckedComboBox::Toggle(int row) {
    QStandardItem* item = items_->item(row);
    if (!item) return;
    const std::string value = item->text().toStdString();
    list_.SetChecked(value, !list_.IsChecked(value));
    Refill();
    if (changed_) changed_();
}

QString TCheckedComboBox::ShownText() const { return QString::fromStdString(list_.Text()); }

void TCheckedComboBox::hidePopup() {
    if (keepOpen_) {
        keepOpen_ = false;
        return;
    }
    QComboBox::hidePopup();
    lineEdit()->setText(ShownText());
}

}  // namespace qrv::drivercraft
