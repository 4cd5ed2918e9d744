#pragma once
// TVirtualPropertyTree: the typed two-column property grid. Category rows
// are the top-level rows (bold), field rows their children, with the
// field's name in the first column and its value text in the second. One
// in-place editor, chosen by the field's type, stands over the selected
// row's value cell. The fields live in a FieldSet that whoever fills the
// grid works on; the grid never reads configuration keys.
#include <functional>
#include <QPersistentModelIndex>
#include <memory>
#include <string>

#include "config/FieldSet.h"
#include "config/widgets/PropertyGridCallbacks.h"
#include "config/widgets/PropertyGridView.h"

namespace qrv::config {

class TVTPropertyButtonEdit;
class TVTPropertyGetString;
class TVTPropertyPassword;

class TVirtualPropertyTree : public TPropertyGridView, private FieldSetView, private FieldNotifier {
    Q_OBJECT

public:
    TVirtualPropertyTree(QWidget* parent, TPropertyGridGlobals& globals,
                         const TextTranslator& translator);
    ~TVirtualPropertyTree() override;

    FieldSet& Fields() { return fields_; }
    std::vector<TField>& FieldList() { return fields_.Fields; }
    TPropertyTreeOptions& PropertyTreeOptions() { return fields_.PropertyTreeOptions(); }
    TPropertyGridGlobals& Globals() { return fields_.Globals(); }

    void SetGetStringFunction(TOnGetString callback);
    void SetPasswordFunction(TOnPassword callback);

    void RefreshFields() { fields_.RefreshFields(); }
    void HideFields() { fields_.HideFields(); }
    int IndexOf(const std::string& name) const { return fields_.IndexOf(name); }

    // The field of a field row (either column); null for a category row.
    TField* GetNodeField(const QModelIndex& node);
    // Stores an edited text into the row's field. A refusal's message box
    // lets other events run, which may show another page meanwhile: the row
    // is followed as a persistent index.
    void DoNewText(const QPersistentModelIndex& node, int column, const QString& text);
    QString FieldValueText(const TField& field) const;
    // The commit of an editor: a text that differs from the value text is
    // stored (or refused); the change flag is raised either way. Answers the
    // value text the editor then shows.
    QString CommitEditorText(const QPersistentModelIndex& node, const QString& text) override;
    // A picked choice is committed as an edited text.
    QString CommitChoiceText(const QPersistentModelIndex& node, const QString& text) override {
        return CommitEditorText(node, text);
    }
    QString Translate(std::string_view literal) const override {
        return QString::fromStdString(fields_.Translate(literal));
    }

    // Given a refusal's title and text first; true when it was reported
    // there and the grid shows no box of its own.
    std::function<bool(const std::string& title, const std::string& text)> TakeWarning;

    // The editor of a button type; null for the others.
    TVTPropertyButtonEdit* ButtonEditor(TDataType type) const;

protected:
    TFieldEditor PrepareEditor(size_t field) override;
    std::vector<QWidget*> Editors() const override;

private:
    void FieldsRefreshed() override { RowsRefreshed(); }
    void FieldsHidden() override { HideRows(); }
    void ShowFieldMessage(const std::string& title, const std::string& text) override {
        if (!TakeWarning || !TakeWarning(title, text)) ShowWarning(title, text);
    }

    FieldSet fields_;
    TVTPropertyGetString* FGetString;
    TVTPropertyPassword* FPassword;
};

// Empties and frees the main window's grid at program end.
void FreePropertyFields(TVirtualPropertyTree*& grid);

}  // namespace qrv::config
