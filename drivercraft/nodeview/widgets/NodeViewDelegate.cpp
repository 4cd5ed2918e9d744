#include "nodeview/widgets/NodeViewDelegate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "core/NumberParsing.h"
#include "nodeview/NodeViewEnums.h"
#include "nodeview/widgets/NodeViewModel.h"

namespace qrv::drivercraft {
namespace {

constexpr int kRowHeight = 20;

// The read-only text of a choice item with the button that edits it.
class ComboDataEditor : public QWidget {
public:
    ComboDataEditor(NodeViewPage& page, NodeViewItem& item, QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        text_ = new QLineEdit(this);
        text_->setReadOnly(true);
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8("…"));
        layout->addWidget(text_);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, &page, &item] {
            // The editor's dialog takes the focus, which may close this editor meanwhile.
            const QPointer<ComboDataEditor> self(this);
            page.PressButton(item);
            if (self) text_->setText(QString::fromStdString(item.DisplayValue()));
        });
    }
    QLineEdit* text_;
};

QLineEdit* NumberEdit(QWidget* parent, const char* pattern) {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

}  // namespace

QWidget* TNodeViewDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    NodeViewItem* item = TNodeViewModel::ItemOf(index);
    if (!item || index.column() != 1) return nullptr;
    switch (item->Kind) {
        case NodeViewItemKind::Text: {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            return edit;
        }
        case NodeViewItemKind::UnsignedInt:
            return NumberEdit(parent, "[0-9]{1,10}");
        case NodeViewItemKind::Double:
            return NumberEdit(parent, "[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?");
        case NodeViewItemKind::Choice: {
            auto* list = new QComboBox(parent);
            for (const std::string& member : EnumMembers(item->TypeName)) list->addItem(QString::fromStdString(member));
            connect(list, &QComboBox::activated, this, [this, list] {
                emit const_cast<TNodeViewDelegate*>(this)->commitData(list);
            });
            return list;
        }
        case NodeViewItemKind::ComboData:
            return new ComboDataEditor(page_, *item, parent);
        default:
            return nullptr;
    }
}

void TNodeViewDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    NodeViewItem* item = TNodeViewModel::ItemOf(index);
    if (!item) return;
    const QString shown = QString::fromStdString(item->DisplayValue());
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        list->setCurrentIndex(item->Index ? *item->Index : -1);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(shown);
    } else if (auto* choice = dynamic_cast<ComboDataEditor*>(editor)) {
        choice->text_->setText(shown);
    }
}

void TNodeViewDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    NodeViewItem* item = TNodeViewModel::ItemOf(index);
    if (!item) return;
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        if (list->currentIndex() != (item->Index ? *item->Index : -1)) model->setData(index, list->currentIndex());
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit || edit->text() == QString::fromStdString(item->DisplayValue())) return;
    const std::string text = edit->text().toStdString();
    if (item->Kind == NodeViewItemKind::UnsignedInt) {
        const auto value = ParseWholeInteger(text, 0, UINT32_MAX);
        if (value) model->setData(index, uint32_t(*value));
    } else if (item->Kind == NodeViewItemKind::Double) {
        const auto value = ParseDecimalNumber(text);
        if (value) model->setData(index, *value);
    } else {
        model->setData(index, edit->text());
    }
}

QSize TNodeViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const NodeViewItem* item = TNodeViewModel::ItemOf(index);
    size.setHeight(kRowHeight);
    if (item && item->MultiLine && index.column() == 1) {
        const QRect bounds = option.fontMetrics.boundingRect(QRect(0, 0, option.rect.width(), 0),
                                                             Qt::TextWrapAnywhere,
                                                             QString::fromStdString(item->DisplayValue()));
        size.setHeight(std::max(kRowHeight, bounds.height() + 4));
    }
    return size;
}

}  // namespace qrv::drivercraft
