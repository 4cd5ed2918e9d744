#pragma once
// TPropertyGridView: what every typed property grid of the system shares
// on screen: a two-column tree over a PropertyRowSource (bold category rows
// with their fields as children, names in the first column behind a
// 15-pixel gutter, value texts in the second), the line along the gutter, a
// click in the gutter opening or closing a row, and one in-place editor
// over the selected row's value cell kept in place while the grid scrolls
// or resizes: a text editor, a read-only choice box, the colour editor and
// the five button editors every grid has (a grid may add more). A grid says
// which editor a row gets and how an edited text is stored; the editors ask
// it through the functions here.
#include <QPersistentModelIndex>
#include <QTreeView>
#include <optional>
#include <string_view>
#include <vector>

#include "config/PropertyRowSource.h"
#include "config/widgets/PropertyGridCallbacks.h"

namespace qrv::config {

class TPropertyTreeModel;
class TVTPropertyButtonEdit;
class TVTPropertyCalcScale;
class TVTPropertyChangePassword;
class TVTPropertyColor;
class TVTPropertyCombo;
class TVTPropertyEdit;
class TVTPropertyEditFonts;
class TVTPropertyEditScript;
class TVTPropertyGetBytes;

// The editor of one field's row.
struct TFieldEditor {
    enum Kind { None, Text, Choice, Colour, Button };
    Kind kind = None;
    std::vector<std::string> items;           // Choice
    TVTPropertyButtonEdit* button = nullptr;  // Button
    std::string held;                         // Button: the field's text

    static TFieldEditor Of(Kind kind) {
        TFieldEditor editor;
        editor.kind = kind;
        return editor;
    }
    static TFieldEditor Choices(std::vector<std::string> items) {
        TFieldEditor editor = Of(Choice);
        editor.items = std::move(items);
        return editor;
    }
    // None without a button editor.
    static TFieldEditor ButtonOf(TVTPropertyButtonEdit* button, std::string held) {
        TFieldEditor editor = Of(button ? Button : None);
        editor.button = button;
        editor.held = std::move(held);
        return editor;
    }
};

class TPropertyGridView : public QTreeView {
    Q_OBJECT

public:
    // Width of the gutter left of the names; a click in it toggles the row.
    static constexpr int kGutter = 15;

    explicit TPropertyGridView(QWidget* parent);

    void SetEditScriptFunction(TOnGetScript callback);
    void SetGetBytesFunction(TOnGetBytes callback);
    void SetEditFontsFunction(TOnGetFonts callback);
    void SetChangePasswordFunction(TOnChangePassword callback);
    void SetCalcScaleFunction(TOnCalcScale callback);
    // The caption column's width, wider where a caption needs it.
    void SetCaptionColumnWidth(int width);

    TVTPropertyEdit* EditEditor() const { return FEdit; }
    TVTPropertyCombo* ComboEditor() const { return FCombo; }
    TVTPropertyColor* ColorEditor() const { return FTridot; }

    // The row of a field, column 0; invalid when it is not shown.
    QModelIndex FieldNode(size_t field) const;
    // The field of a field row (either column); none for a category row.
    std::optional<size_t> FieldIndex(const QModelIndex& node) const;
    // The value cell of a row in viewport coordinates.
    QRect ValueCell(const QModelIndex& node) const;
    QColor GridLineColor() const { return gridLineColor_; }
    // The swatch colour of a colour field's row.
    std::optional<QColor> NodeColor(const QModelIndex& node) const;
    // The value text of a field row; none for other rows.
    std::optional<QString> NodeValueText(const QModelIndex& node) const;

    // The commit of the text and button editors: a text that differs from
    // the value text is stored (or refused); answers the value text the
    // editor then shows.
    virtual QString CommitEditorText(const QPersistentModelIndex& node, const QString& text) = 0;
    // The commit of a picked choice.
    virtual QString CommitChoiceText(const QPersistentModelIndex& node, const QString& text) = 0;
    virtual QString Translate(std::string_view literal) const = 0;
    // Shows the editor of the row's field over its value cell.
    void MoveEditor(const QModelIndex& node);

protected:
    // Called once by the grid's constructor, when its rows exist.
    void ShowRows(PropertyRowSource& rows);
    // The categories were rebuilt: rows anew, editors hidden, all open.
    void RowsRefreshed();
    // A field's value changed: its row is drawn again.
    void RowChanged(const QModelIndex& node);
    void HideEditors();
    void FitEditors();
    // The keyboard to the editor shown, its text selected.
    void FocusShownEditor();
    // The caption column as wide as its widest caption.
    void FitCaptionColumn();
    // Editors hidden and the selection cleared.
    void HideRows();
    // A refusal in a warning box of the grid's window.
    void ShowWarning(const std::string& title, const std::string& text);
    // The editor the field gets; a grid may prepare it here.
    virtual TFieldEditor PrepareEditor(size_t field) = 0;
    virtual std::vector<QWidget*> Editors() const;
    // Grids call it from their destructors, while their fields still exist:
    // a focused editor then commits nothing later.
    void DeleteEditors();

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    // A new font (the window's grid font, chosen after the rows were made)
    // widens the captions: their column follows.
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    TVTPropertyEdit* FEdit;
    TVTPropertyEditScript* FEditScript;
    TVTPropertyGetBytes* FGetBytes;
    TVTPropertyEditFonts* FEditFonts;
    TVTPropertyChangePassword* FChangePassword;
    TVTPropertyCalcScale* FCalcScale;
    TVTPropertyCombo* FCombo;
    TVTPropertyColor* FTridot;

private:
    PropertyRowSource* rows_ = nullptr;
    TPropertyTreeModel* model_ = nullptr;
    QColor gridLineColor_{192, 192, 192};
    int captionWidth_ = 0;
};

}  // namespace qrv::config
