/*
 * Joins the shared grid view to a FieldSet: it picks the editor for a field's type and carries
 * edited texts back into the set. An editor commits through CommitEditorText, which compares,
 * stores by way of DoNewText and answers the text to show. The set reaches the grid through the
 * view and notifier interfaces for refreshing, hiding and refusals. Those links are made before
 * the rows are shown and cut before the members go.
 */
#include "config/widgets/VirtualPropertyTree.h"

#include "config/widgets/PropertyButtonEditors.h"
#include "config/widgets/PropertyColor.h"
#include "config/widgets/PropertyCombo.h"
#include "config/widgets/PropertyEdit.h"

namespace qrv::config {

TVirtualPropertyTree::TVirtualPropertyTree(QWidget* parent, TPropertyGridGlobals& globals,
                                           const TextTranslator& translator)
    : TPropertyGridView(parent),
      fields_(globals, translator),
      FGetString(new TVTPropertyGetString(*this, viewport())),
      FPassword(new TVTPropertyPassword(*this, viewport())) {
    fields_.SetView(this);
    fields_.SetNotifier(this);
    // Called here and not by the base constructor, because fields_ does not exist until the base
    // is built.
    ShowRows(fields_);
}

TVirtualPropertyTree::~TVirtualPropertyTree() {
    // Unlinked first, so the field set cannot call into a grid being destroyed. The editors go
    // here too, since fields_ is already gone when the base destructor runs.
    fields_.SetView(nullptr);
    fields_.SetNotifier(nullptr);
    DeleteEditors();
}

void TVirtualPropertyTree::SetGetStringFunction(TOnGetString callback) {
    FGetString->SetGetStringCallback(std::move(callback));
}
void TVirtualPropertyTree::SetPasswordFunction(TOnPassword callback) {
    FPassword->SetCallback(std::move(callback));
}

// The pointer leads into the field vector and lasts only until that is refilled or resized; fetch
// it again after anything that may do so.
TField* TVirtualPropertyTree::GetNodeField(const QModelIndex& node) {
    const auto field = FieldIndex(node);
    return field ? &fields_.Fields[*field] : nullptr;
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
    std::vector<QWidget*> editors = TPropertyGridView::Editors();
    editors.push_back(FGetString);
    editors.push_back(FPassword);
    return editors;
}

TFieldEditor TVirtualPropertyTree::PrepareEditor(size_t index) {
    const TField& field = fields_.Fields[index];
    switch (field.DataType) {
        case dtInteger:
        case dtString:
        case dtIPAddress:
        case dtExtended:
            return TFieldEditor::Of(TFieldEditor::Text);
        case dtCombo:
            return TFieldEditor::Choices(field.ComboData);
        case dtColor:
            return TFieldEditor::Of(TFieldEditor::Colour);
        // Types without a button editor also come this way; ButtonEditor answers null for them and
        // the row gets no editor.
        default:
            break;
    }
    // One editor serves all fields of this type, so it takes over the parameters of the row's
    // field each time.
    if (field.DataType == dtGetString) FGetString->SetParams(field);
    // Null when the field's data holds another type than a string; the button editor then starts
    // with an empty text.
    const std::string* held = std::get_if<std::string>(&field.Data);
    return TFieldEditor::ButtonOf(ButtonEditor(field.DataType), held ? *held : std::string());
}

void TVirtualPropertyTree::DoNewText(const QPersistentModelIndex& node, int,
                                     const QString& text) {
    const auto field = FieldIndex(node);
    if (!field) return;
    fields_.SetFieldValue(*field, text.toStdString());
    // Storing may have rebuilt the rows, which leaves the node invalid.
    if (node.isValid()) RowChanged(node);
}

QString TVirtualPropertyTree::CommitEditorText(const QPersistentModelIndex& node,
                                               const QString& text) {
    const TField* field = GetNodeField(node);
    // The row is already gone: nothing is stored, the flag stays as it is and the editor keeps its
    // text.
    if (!field) return text;
    if (text != FieldValueText(*field)) DoNewText(node, 1, text);
    Globals().WasPropertyChange = 1;
    // Looked up anew, as storing can replace the fields and leave the earlier pointer dangling.
    // After a refusal this yields the value still held, which replaces the typed text.
    field = GetNodeField(node);
    return field ? FieldValueText(*field) : text;
}

// Hiding comes before clearing, while the rows still have their fields. The caller's pointer is
// set to null, so a second call does nothing.
void FreePropertyFields(TVirtualPropertyTree*& grid) {
    if (!grid) return;
    grid->setParent(nullptr);
    grid->HideFields();
    grid->FieldList().clear();
    delete grid;
    grid = nullptr;
}

}  // namespace qrv::config
