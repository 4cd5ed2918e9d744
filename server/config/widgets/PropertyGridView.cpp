#include "config/widgets/PropertyGridView.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <functional>

#include "config/widgets/PropertyButtonEditors.h"
#include "config/widgets/PropertyButtonFrame.h"
#include "config/widgets/PropertyColor.h"
#include "config/widgets/PropertyCombo.h"
#include "config/widgets/PropertyEdit.h"
#include "config/widgets/PropertyTreeDelegate.h"
#include "config/widgets/PropertyTreeModel.h"

namespace qrv::config {

TPropertyGridView::TPropertyGridView(QWidget* parent)
    : QTreeView(parent),
      FEdit(new TVTPropertyEdit(*this, viewport())),
      FEditScript(new TVTPropertyEditScript(*this, viewport())),
      FGetBytes(new TVTPropertyGetBytes(*this, viewport())),
      FEditFonts(new TVTPropertyEditFonts(*this, viewport())),
      FChangePassword(new TVTPropertyChangePassword(*this, viewport())),
      FCalcScale(new TVTPropertyCalcScale(*this, viewport())),
      FCombo(new TVTPropertyCombo(*this, viewport())),
      FTridot(new TVTPropertyColor(*this, viewport())) {
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
}

void TPropertyGridView::ShowRows(PropertyRowSource& rows) {
    rows_ = &rows;
    model_ = new TPropertyTreeModel(rows, this);
    setModel(model_);
    setItemDelegate(new TPropertyTreeDelegate(*this));
    // The grid's two columns (captions, values) have no header of their own.
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    header()->resizeSection(0, 80);
    // Rows move when others open or close, cells when columns are resized.
    connect(this, &QTreeView::expanded, this, [this] { FitEditors(); });
    connect(this, &QTreeView::collapsed, this, [this] { FitEditors(); });
    connect(header(), &QHeaderView::sectionResized, this, [this] { FitEditors(); });
}

void TPropertyGridView::SetEditScriptFunction(TOnGetScript callback) {
    FEditScript->SetCallback(std::move(callback));
}
void TPropertyGridView::SetGetBytesFunction(TOnGetBytes callback) {
    FGetBytes->SetCallback(std::move(callback));
}
void TPropertyGridView::SetEditFontsFunction(TOnGetFonts callback) {
    FEditFonts->SetCallback(std::move(callback));
}
void TPropertyGridView::SetChangePasswordFunction(TOnChangePassword callback) {
    FChangePassword->SetCallback(std::move(callback));
}
void TPropertyGridView::SetCalcScaleFunction(TOnCalcScale callback) {
    FCalcScale->SetCallback(std::move(callback));
}

std::vector<QWidget*> TPropertyGridView::Editors() const {
    return {FEdit, FCombo, FTridot, FEditScript, FGetBytes, FEditFonts, FChangePassword, FCalcScale};
}

void TPropertyGridView::DeleteEditors() {
    for (QWidget* editor : Editors()) delete editor;
}

void TPropertyGridView::MoveEditor(const QModelIndex& node) {
    HideEditors();
    const auto field = FieldIndex(node);
    if (!field) return;
    const QModelIndex row = node.siblingAtColumn(0);
    const QString shown = NodeValueText(row).value_or(QString());
    const TFieldEditor editor = PrepareEditor(*field);
    QWidget* placed = nullptr;
    switch (editor.kind) {
        case TFieldEditor::Text:
            FEdit->SetNode(row);
            FEdit->setText(shown);
            FEdit->UpdateSize();
            placed = FEdit;
            break;
        case TFieldEditor::Choice:
            FCombo->SetNode(row, editor.items);
            FCombo->UpdateSize();
            placed = FCombo;
            break;
        case TFieldEditor::Colour:
            FTridot->SetNode(row);
            FTridot->SetColor(NodeColor(row).value_or(QColor(Qt::black)));
            FTridot->Edit()->setText(shown);
            FTridot->UpdateSize();
            placed = FTridot;
            break;
        case TFieldEditor::Button:
            editor.button->SetField(row, editor.held);
            editor.button->UpdateSize();
            placed = editor.button;
            break;
        case TFieldEditor::None:
            break;
    }
    if (placed) placed->show();
}

void TPropertyGridView::HideRows() {
    HideEditors();
    clearSelection();
}

void TPropertyGridView::ShowWarning(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

QModelIndex TPropertyGridView::FieldNode(size_t field) const { return model_->IndexOfField(field); }

std::optional<size_t> TPropertyGridView::FieldIndex(const QModelIndex& node) const {
    return model_->FieldIndexOf(node);
}

QRect TPropertyGridView::ValueCell(const QModelIndex& node) const {
    return visualRect(node.siblingAtColumn(1));
}

std::optional<QColor> TPropertyGridView::NodeColor(const QModelIndex& node) const {
    const auto field = FieldIndex(node);
    const std::optional<int64_t> color = field ? rows_->FieldColor(*field) : std::nullopt;
    if (!color) return std::nullopt;
    return QColor(int(*color & 0xFF), int((*color >> 8) & 0xFF), int((*color >> 16) & 0xFF));
}

std::optional<QString> TPropertyGridView::NodeValueText(const QModelIndex& node) const {
    const auto field = FieldIndex(node);
    if (!field) return std::nullopt;
    return QString::fromStdString(rows_->FieldText(*field));
}

void TPropertyGridView::RowsRefreshed() {
    HideEditors();
    model_->Reset();
    expandAll();
    FitCaptionColumn();
}

void TPropertyGridView::FitCaptionColumn() {
    // Every row counts, not only those the viewport shows (a grid is often
    // filled before it is shown).
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    const std::function<void(const QModelIndex&)> measure = [&](const QModelIndex& parent) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex caption = model_->index(row, 0, parent);
            widest = std::max(widest, itemDelegateForIndex(caption)->sizeHint(option, caption).width());
            measure(caption);
        }
    };
    measure(QModelIndex());
    header()->resizeSection(0, std::max(captionWidth_, widest));
}

void TPropertyGridView::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange && model_) FitCaptionColumn();
}

void TPropertyGridView::SetCaptionColumnWidth(int width) {
    captionWidth_ = width;
    FitCaptionColumn();
}

void TPropertyGridView::RowChanged(const QModelIndex& node) { model_->FieldChanged(node); }

void TPropertyGridView::HideEditors() {
    for (QWidget* editor : Editors()) editor->hide();
}

void TPropertyGridView::FitEditors() {
    if (ValueCell(currentIndex()).isEmpty()) return HideEditors();
    for (QWidget* editor : Editors()) {
        if (!editor->isVisible()) continue;
        if (auto* edit = dynamic_cast<TVTPropertyEdit*>(editor)) edit->UpdateSize();
        if (auto* combo = dynamic_cast<TVTPropertyCombo*>(editor)) combo->UpdateSize();
        if (auto* frame = dynamic_cast<TVTPropertyButtonFrame*>(editor)) frame->UpdateSize();
    }
}

void TPropertyGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    MoveEditor(current);
}

void TPropertyGridView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    FitEditors();
}

void TPropertyGridView::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    FitEditors();
}

void TPropertyGridView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(gridLineColor_);
    const int x = header()->sectionViewportPosition(0) + kGutter;
    painter.drawLine(x, 0, x, viewport()->height());
}

void TPropertyGridView::FocusShownEditor() {
    for (QWidget* editor : Editors()) {
        if (!editor->isVisible()) continue;
        auto* frame = dynamic_cast<TVTPropertyButtonFrame*>(editor);
        QWidget* target = frame ? frame->Edit() : editor;
        target->setFocus(Qt::MouseFocusReason);
        // Typing replaces the value, as it does in a field the user tabbed into.
        if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
        return;
    }
}

void TPropertyGridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex node = indexAt(event->position().toPoint());
    const bool inGutter = node.isValid() && node.column() == 0 &&
                          event->position().x() - visualRect(node).left() < kGutter;
    if (!inGutter) {
        QTreeView::mousePressEvent(event);
        // A click on a field hands the keyboard to its editor: typed text
        // goes into the value, not to the grid.
        if (event->button() == Qt::LeftButton) FocusShownEditor();
        return;
    }
    setFocus();
    if (model_->rowCount(node) > 0) setExpanded(node, !isExpanded(node));
    setCurrentIndex(node);
}

}  // namespace qrv::config
