#include "nodeview/widgets/NodeViewDelegate.h"

#include <QColorDialog>
#include <QComboBox>
#include <QPainter>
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

QColor ToQColor(uint32_t color) { return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF)); }

uint32_t FromQColor(const QColor& color) {
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}

// The value of a colour item in the cell: a square swatch the cell's height
// less 2, set in by 1, framed; none for no colour; the text one cell height
// and 1 from the left.
void PaintColorValue(QPainter& painter, const QRect& cell, const QPalette& palette, uint32_t color) {
    painter.save();
    const int side = cell.height() - 2;
    if (color != kColorNone) {
        painter.setPen(palette.color(QPalette::Text));
        painter.setBrush(ToQColor(color));
        painter.drawRect(QRect(cell.left() + 1, cell.top() + 1, side - 1, side - 1));
    }
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(cell.adjusted(cell.height() + 1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(ColorDisplayText(color)));
    painter.restore();
}

// A colour item being edited: its swatch and text with the button that
// opens the colour dialog.
class ColorEditor : public QWidget {
public:
    ColorEditor(NodeViewPage& page, NodeViewItem& item, QWidget* parent) : QWidget(parent), item_(item) {
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addStretch(1);
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8("…"));
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, &page, &item] {
            const QPointer<ColorEditor> self(this);
            QColorDialog dialog(item.Color && *item.Color != kColorNone ? ToQColor(*item.Color) : QColor(Qt::white),
                                window());
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            if (dialog.exec() == QDialog::Accepted) page.SetColor(item, FromQColor(dialog.currentColor()));
            if (self) update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (item_.Color) PaintColorValue(painter, rect(), palette(), *item_.Color);
    }

private:
    NodeViewItem& item_;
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
        case NodeViewItemKind::Color:
            return new ColorEditor(page_, *item, parent);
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

void TNodeViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const NodeViewItem* item = TNodeViewModel::ItemOf(index);
    if (!item || item->Kind != NodeViewItemKind::Color || index.column() != 1 || !item->Color) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    PaintColorValue(*painter, option.rect, option.palette, *item->Color);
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
