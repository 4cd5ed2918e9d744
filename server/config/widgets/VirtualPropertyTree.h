#pragma once
// TVirtualPropertyTree: the typed two-column property grid. Category rows
// are the top-level rows (bold), field rows their children, with the
// field's name in the first column and its value text in the second. One
// in-place editor, chosen by the field's type, stands over the selected
// row's value cell. The fields live in a FieldSet that whoever fills the
// grid works on; the grid never reads configuration keys.
#include <QPersistentModelIndex>
#include <QTreeView>
#include <memory>
#include <string>

#include "config/FieldSet.h"
#include "config/widgets/PropertyGridCallbacks.h"

namespace qrv::config {

class TPropertyTreeModel;
class TVTPropertyEdit;
class TVTPropertyCombo;
class TVTPropertyColor;
class TVTPropertyButtonEdit;
class TVTPropertyGetString;
class TVTPropertyEditScript;
class TVTPropertyGetBytes;
class TVTPropertyEditFonts;
class TVTPropertyChangePassword;
class TVTPropertyPassword;
class TVTPropertyCalcScale;

class TVirtualPropertyTree : public QTreeView, private FieldSetView, private FieldNotifier {
    Q_OBJECT

public:
    // Width of the gutter left of the names; a click in it toggles the row.
    static constexpr int kGutter = 15;

    TVirtualPropertyTree(QWidget* parent, TPropertyGridGlobals& globals,
                         const TextTranslator& translator);
    ~TVirtualPropertyTree() override;

    FieldSet& Fields() { return fields_; }
    std::vector<TField>& FieldList() { return fields_.Fields; }
    TPropertyTreeOptions& PropertyTreeOptions() { return fields_.PropertyTreeOptions(); }
    TPropertyGridGlobals& Globals() { return fields_.Globals(); }

    void SetGetStringFunction(TOnGetString callback);
    void SetEditScriptFunction(TOnGetScript callback);
    void SetGetBytesFunction(TOnGetBytes callback);
    void SetEditFontsFunction(TOnGetFonts callback);
    void SetChangePasswordFunction(TOnChangePassword callback);
    void SetPasswordFunction(TOnPassword callback);
    void SetCalcScaleFunction(TOnCalcScale callback);

    void RefreshFields() { fields_.RefreshFields(); }
    void HideFields() { fields_.HideFields(); }
    int IndexOf(const std::string& name) const { return fields_.IndexOf(name); }

    // The field of a field row (either column); null for a category row.
    TField* GetNodeField(const QModelIndex& node);
    // The row of a field, column 0; invalid when it is not shown.
    QModelIndex FieldNode(size_t field) const;
    // Shows the editor of the row's field over its value cell.
    void MoveEditor(const QModelIndex& node);
    // Stores an edited text into the row's field. A refusal's message box
    // lets other events run, which may show another page meanwhile: the row
    // is followed as a persistent index.
    void DoNewText(const QPersistentModelIndex& node, int column, const QString& text);
    QString FieldValueText(const TField& field) const;
    // The commit of an editor: a text that differs from the value text is
    // stored (or refused); the change flag is raised either way. Answers the
    // value text the editor then shows.
    QString CommitEditorText(const QPersistentModelIndex& node, const QString& text);

    // The value cell of a row in viewport coordinates.
    QRect ValueCell(const QModelIndex& node) const;
    QColor GridLineColor() const { return gridLineColor_; }

    TVTPropertyEdit* EditEditor() const { return FEdit; }
    TVTPropertyCombo* ComboEditor() const { return FCombo; }
    TVTPropertyColor* ColorEditor() const { return FTridot; }
    // The editor of a button type; null for the others.
    TVTPropertyButtonEdit* ButtonEditor(TDataType type) const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FieldsRefreshed() override;
    void FieldsHidden() override;
    void ShowFieldMessage(const std::string& title, const std::string& text) override;
    void HideEditors();
    void FitEditors();
    std::vector<QWidget*> Editors() const;
    size_t FieldIndex(const QModelIndex& node) const;

    FieldSet fields_;
    TPropertyTreeModel* model_;
    QColor gridLineColor_{192, 192, 192};
    TVTPropertyEdit* FEdit;
    TVTPropertyCombo* FCombo;
    TVTPropertyColor* FTridot;
    TVTPropertyGetString* FGetString;
    TVTPropertyEditScript* FEditScript;
    TVTPropertyGetBytes* FGetBytes;
    TVTPropertyEditFonts* FEditFonts;
    TVTPropertyChangePassword* FChangePassword;
    TVTPropertyPassword* FPassword;
    TVTPropertyCalcScale* FCalcScale;
};

// Empties and frees the main window's grid at program end.
void FreePropertyFields(TVirtualPropertyTree*& grid);

}  // namespace qrv::config
