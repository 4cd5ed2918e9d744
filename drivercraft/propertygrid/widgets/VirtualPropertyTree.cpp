/*
 * Connects the on-screen tree to the PropertyGrid it owns. The tree registers itself as the grid's
 * view and notifier, so refreshes, hiding and refusal messages come back to it as calls. In the
 * other direction it maps a row to a field index, picks the editor for that field's kind, and
 * hands committed text to the grid, then repaints the row with the result.
 */
#include "propertygrid/widgets/VirtualPropertyTree.h"

#include "config/widgets/PropertyButtonEditors.h"

namespace qrv::drivercraft {

using config::TFieldEditor;

TVirtualPropertyTree::TVirtualPropertyTree(QWidget* parent, PropertyGridGlobals& globals,
                                           const ProgramServices& services)
    : TPropertyGridView(parent), grid_(globals, services) {
    grid_.SetView(this);
    grid_.SetNotifier(this);
    ShowRows(grid_);
    // Names and values speak for themselves; the columns have no titles.
    setHeaderHidden(true);
}

TVirtualPropertyTree::~TVirtualPropertyTree() {
    // The grid is a member and outlives this body, so it's detached first and can't call into a
    // tree that is being taken apart.
    grid_.SetView(nullptr);
    grid_.SetNotifier(nullptr);
    DeleteEditors();
}

// Writing through this pointer bypasses the checks of SetFieldValue and raises no change flag.
TField* TVirtualPropertyTree::GetNodeField(const QModelIndex& node) {
    const auto field = FieldIndex(node);
    return field ? &grid_.Fields[*field] : nullptr;
}

int TVirtualPropertyTree::GetButtonIndex(const QModelIndex& node) const {
    const auto field = FieldIndex(node);
    if (!field) return -2;
    const TDataType type = grid_.Fields[*field].DataType;
    return type == dtCombo || type == dtColor ? 0 : -1;
}

config::TVTPropertyButtonEdit* TVirtualPropertyTree::ButtonEditor(TDataType type) const {
    switch (type) {
        case dtEditScript:
            return FEditScript;
        case dtGetBytes:
            return FGetBytes;
        case dtEditFonts:
            return FEditFonts;
        case dtChangePassword:
            return FChangePassword;
        case dtCalcScale:
            return FCalcScale;
        default:
            return nullptr;
    }
}

TFieldEditor TVirtualPropertyTree::PrepareEditor(size_t index) {
    const TField& field = grid_.Fields[index];
    switch (field.DataType) {
        case dtInteger:
        case dtString:
        case dtExtended:
            return TFieldEditor::Of(TFieldEditor::Text);
        case dtCombo:
            return TFieldEditor::Choices(field.ComboData);
        case dtColor:
            return TFieldEditor::Of(TFieldEditor::Colour);
        default:
            break;
    }
    // A button editor gets the stored string, not the fixed caption the row displays; data of
    // another type is passed as empty text.
    const std::string* held = std::get_if<std::string>(&field.Data);
    return TFieldEditor::ButtonOf(ButtonEditor(field.DataType), held ? *held : std::string());
}

QString TVirtualPropertyTree::Committed(const QPersistentModelIndex& node, const std::string& shown) {
    // A persistent index turns invalid when its row goes away, so the row may no longer be there
    // to repaint.
    if (node.isValid()) RowChanged(node);
    return QString::fromStdString(shown);
}

QString TVirtualPropertyTree::CommitEditorText(const QPersistentModelIndex& node, const QString& text) {
    const auto field = FieldIndex(node);
    if (!field) return text;
    // The tree itself, not the PropertyGrid inside it, is recorded as the last changed grid, so
    // owners compare against the tree's address.
    return Committed(node, grid_.CommitText(*field, text.toStdString(), this));
}

QString TVirtualPropertyTree::CommitChoiceText(const QPersistentModelIndex& node, const QString& text) {
    const auto field = FieldIndex(node);
    if (!field) return text;
    return Committed(node, grid_.CommitChoice(*field, text.toStdString(), this));
}

QString TVirtualPropertyTree::Translate(std::string_view literal) const {
    return QString::fromStdString(grid_.Services().TranslateText(literal));
}

}  // namespace qrv::drivercraft
