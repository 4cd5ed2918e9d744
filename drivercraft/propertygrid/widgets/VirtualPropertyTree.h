#pragma once
// TVirtualPropertyTree: the tool's property grid on screen, over a
// PropertyGrid. It is the server grid's view with its editors: a text
// editor for integer, text and extended fields, a read-only choice box, the
// colour editor, and one button editor per dialog kind calling the owner's
// callback.
#include "config/widgets/PropertyGridView.h"
#include "propertygrid/PropertyGrid.h"

namespace qrv::drivercraft {

class TVirtualPropertyTree : public config::TPropertyGridView,
                             private config::FieldSetView,
                             private config::FieldNotifier {
    Q_OBJECT

public:
    TVirtualPropertyTree(QWidget* parent, PropertyGridGlobals& globals, const ProgramServices& services);
    ~TVirtualPropertyTree() override;

    PropertyGrid& Grid() { return grid_; }
    TFieldList& Fields() { return grid_.Fields; }
    void RefreshFields() { grid_.RefreshFields(); }
    void HideFields() { grid_.HideFields(); }
    config::TPropertyTreeOptions& PropertyTreeOptions() { return grid_.PropertyTreeOptions(); }
    void SetPropertyTreeOptions(const config::TPropertyTreeOptions& options) { grid_.SetPropertyTreeOptions(options); }

    // The field of a field row; null for a category row.
    TField* GetNodeField(const QModelIndex& node);
    // -2 for a category row, 0 for a choice or colour row, -1 otherwise.
    int GetButtonIndex(const QModelIndex& node) const;
    // The editor of a dialog kind; null for the others.
    config::TVTPropertyButtonEdit* ButtonEditor(TDataType type) const;

    QString CommitEditorText(const QPersistentModelIndex& node, const QString& text) override;
    QString CommitChoiceText(const QPersistentModelIndex& node, const QString& text) override;
    QString Translate(std::string_view literal) const override;

protected:
    config::TFieldEditor PrepareEditor(size_t field) override;

private:
    void FieldsRefreshed() override { RowsRefreshed(); }
    void FieldsHidden() override { HideRows(); }
    void ShowFieldMessage(const std::string& title, const std::string& text) override { ShowWarning(title, text); }
    QString Committed(const QPersistentModelIndex& node, const std::string& shown);

    PropertyGrid grid_;
};

}  // namespace qrv::drivercraft
