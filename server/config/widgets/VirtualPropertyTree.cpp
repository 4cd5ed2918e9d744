#include "config/widgets/VirtualPropertyTree.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include "config/widgets/PropertyButtonEditors.h"
#include "config/widgets/PropertyColor.h"
#include "config/widgets/PropertyCombo.h"
#include "config/widgets/PropertyEdit.h"
#include "config/widgets/PropertyTreeDelegate.h"
#include "config/widgets/PropertyTreeModel.h"

namespace qrv::config {

namespace {

QColor ColorOf(const TField& field) {
    const int64_t* value = std::get_if<int64_t>(&field.Data);
    const int64_t color = value ? *value : 0;
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

bool IsTextEditorType(TDataType type) {
    return type == dtInteger || type == dtString || type == dtExtended;
}

}  // namespace

TVirtualPropertyTree::TVirtualPropertyTree(QWidget* parent, TPropertyGridGlobals& globals,
                                           const TextTranslator& translator)
    : QTreeView(parent),
      fields_(globals, translator),
      model_(new TPropertyTreeModel(fields_, this)),
      FEdit(new TVTPropertyEdit(*this, viewport())),
      FCombo(new TVTPropertyCombo(*this, viewport())),
      FTridot(new TVTPropertyColor(*this, viewport())),
      FGetString(new TVTPropertyGetString(*this, viewport())),
      FEditScript(new TVTPropertyEditScript(*this, viewport())),
      FGetBytes(new TVTPropertyGetBytes(*this, viewport())),
      FEditFonts(new TVTPropertyEditFonts(*this, viewport())),
      FChangePassword(new TVTPropertyChangePassword(*this, viewport())),
      FPassword(new TVTPropertyPassword(*this, viewport())),
      FCalcScale(new TVTPropertyCalcScale(*this, viewport())) {
    fields_.SetView(this);
    fields_.SetNotifier(this);
    setModel(model_);
    setItemDelegate(new TPropertyTreeDelegate(*this));
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(true);
    header()->resizeSection(0, 80);
    // Rows move when others open or close, cells when columns are resized.
    connect(this, &QTreeView::expanded, this, [this] { FitEditors(); });
    connect(this, &QTreeView::collapsed, this, [this] { FitEditors(); });
    connect(header(), &QHeaderView::sectionResized, this, [this] { FitEditors(); });
}

TVirtualPropertyTree::~TVirtualPropertyTree() {
    fields_.SetView(nullptr);
    fields_.SetNotifier(nullptr);
    // While the fields still exist: a focused editor commits nothing later.
    for (QWidget* editor : Editors()) delete editor;
}

void TVirtualPropertyTree::SetGetStringFunction(TOnGetString callback) {
    FGetString->SetGetStringCallback(std::move(callback));
}
void TVirtualPropertyTree::SetEditScriptFunction(TOnGetScript callback) {
    FEditScript->SetCallback(std::move(callback));
}
void TVirtualPropertyTree::SetGetBytesFunction(TOnGetBytes callback) {
    FGetBytes->SetCallback(std::move(callback));
}
void TVirtualPropertyTree::SetEditFontsFunction(TOnGetFonts callback) {
    FEditFonts->SetCallback(std::move(callback));
}
void TVirtualPropertyTree::SetChangePasswordFunction(TOnChangePassword callback) {
    FChangePassword->SetCallback(std::move(callback));
}
void TVirtualPropertyTree::SetPasswordFunction(TOnPassword callback) {
    FPassword->SetCallback(std::move(callback));
}
void TVirtualPropertyTree::SetCalcScaleFunction(TOnCalcScale callback) {
    FCalcScale->SetCallback(std::move(callback));
}

TField* TVirtualPropertyTree::GetNodeField(const QModelIndex& node) {
    const auto field = model_->FieldIndexOf(node);
    return field ? &fields_.Fields[*field] : nullptr;
}

QModelIndex TVirtualPropertyTree::FieldNode(size_t field) const {
    return model_->IndexOfField(field);
}

QString TVirtualPropertyTree::FieldValueText(const TField& field) const {
    return QString::fromStdString(fields_.FieldValueText(field));
}

TVTPropertyButtonEdit* TVirtualPropertyTree::ButtonEditor(TDataType type) const {
    switch (type) {
        case dtGetString:
            return FGetString;
        case dtEditScript:
            return FEditScript;
        case dtGetBytes:
            return FGetBytes;
        case dtEditFonts:
            return FEditFonts;
        case dtChangePassword:
            return FChangePassword;
        case dtPassword:
            return FPassword;
        case dtCalcScale:
            return FCalcScale;
        default:
            return nullptr;
    }
}

std::vector<QWidget*> TVirtualPropertyTree::Editors() const {
    return {FEdit,     FCombo,     FTridot,         FGetString, FEditScript,
            FGetBytes, FEditFonts, FChangePassword, FPassword,  FCalcScale};
}

void TVirtualPropertyTree::HideEditors() {
    for (QWidget* editor : Editors()) editor->hide();
}

void TVirtualPropertyTree::MoveEditor(const QModelIndex& node) {
    HideEditors();
    const TField* field = GetNodeField(node);
    if (!field) return;
    const QModelIndex row = node.siblingAtColumn(0);
    QWidget* shown = nullptr;
    if (IsTextEditorType(field->DataType)) {
        FEdit->SetNode(row);
        FEdit->setText(FieldValueText(*field));
        FEdit->UpdateSize();
        shown = FEdit;
    } else if (field->DataType == dtCombo) {
        FCombo->SetNode(row, *field);
        FCombo->UpdateSize();
        shown = FCombo;
    } else if (field->DataType == dtColor) {
        FTridot->SetNode(row);
        FTridot->SetColor(ColorOf(*field));
        FTridot->Edit()->setText(FieldValueText(*field));
        FTridot->UpdateSize();
        shown = FTridot;
    } else if (TVTPropertyButtonEdit* editor = ButtonEditor(field->DataType)) {
        editor->SetField(row, *field);
        editor->UpdateSize();
        shown = editor;
    }
    if (shown) shown->show();
}

void TVirtualPropertyTree::DoNewText(const QPersistentModelIndex& node, int,
                                     const QString& text) {
    const auto field = model_->FieldIndexOf(node);
    if (!field) return;
    fields_.SetFieldValue(*field, text.toStdString());
    if (node.isValid()) model_->FieldChanged(node);
}

QString TVirtualPropertyTree::CommitEditorText(const QPersistentModelIndex& node,
                                               const QString& text) {
    const TField* field = GetNodeField(node);
    if (!field) return text;
    if (text != FieldValueText(*field)) DoNewText(node, 1, text);
    Globals().WasPropertyChange = 1;
    field = GetNodeField(node);
    return field ? FieldValueText(*field) : text;
}

QRect TVirtualPropertyTree::ValueCell(const QModelIndex& node) const {
    return visualRect(node.siblingAtColumn(1));
}

void TVirtualPropertyTree::FitEditors() {
    if (ValueCell(currentIndex()).isEmpty()) return HideEditors();
    if (FEdit->isVisible()) FEdit->UpdateSize();
    if (FCombo->isVisible()) FCombo->UpdateSize();
    for (QWidget* editor : Editors()) {
        auto* frame = dynamic_cast<TVTPropertyButtonFrame*>(editor);
        if (frame && frame->isVisible()) frame->UpdateSize();
    }
}

void TVirtualPropertyTree::FieldsRefreshed() {
    HideEditors();
    model_->Reset();
    expandAll();
    resizeColumnToContents(0);
}

void TVirtualPropertyTree::FieldsHidden() {
    HideEditors();
    clearSelection();
}

void TVirtualPropertyTree::ShowFieldMessage(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

void TVirtualPropertyTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    MoveEditor(current);
}

void TVirtualPropertyTree::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    FitEditors();
}

void TVirtualPropertyTree::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    FitEditors();
}

void TVirtualPropertyTree::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(gridLineColor_);
    const int x = header()->sectionViewportPosition(0) + kGutter;
    painter.drawLine(x, 0, x, viewport()->height());
}

void TVirtualPropertyTree::mousePressEvent(QMouseEvent* event) {
    const QModelIndex node = indexAt(event->position().toPoint());
    const bool inGutter = node.isValid() && node.column() == 0 &&
                          event->position().x() - visualRect(node).left() < kGutter;
    if (!inGutter) return QTreeView::mousePressEvent(event);
    setFocus();
    if (model_->rowCount(node) > 0) setExpanded(node, !isExpanded(node));
    setCurrentIndex(node);
}

void FreePropertyFields(TVirtualPropertyTree*& grid) {
    if (!grid) return;
    grid->setParent(nullptr);
    grid->HideFields();
    grid->FieldList().clear();
    delete grid;
    grid = nullptr;
}

}  // namespace qrv::config
