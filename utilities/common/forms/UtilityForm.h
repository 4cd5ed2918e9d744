#pragma once
// TUtilityForm: what every form of the utilities shares. Its panels are part
// of it: whatever ends the form (its close box, Esc, a button) first ends a
// panel that waits, with the answer "Нет" gives, so the form's modal run
// returns and the utility ends as on cancel. It also ties import trees to
// the views that show them.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "FormPanels.h"
#include "ImportTreeItemModel.h"

class QMouseEvent;
class QTreeView;

namespace qrv::util {

class TUtilityForm : public QDialog {
    Q_OBJECT
public:
    TFormPanels& Panels() { return panels_; }
    void done(int result) override;

protected:
    TUtilityForm(QWidget* parent, Qt::WindowFlags flags);

    using TTreePress = std::function<void(TImportNode* node, const QMouseEvent& press)>;
    // The view shows the tree through the model: expansion and the focused
    // node follow each other both ways, and a mouse press on the view is
    // handed on with the node under it (null: none). A view shown again
    // leaves its earlier model.
    void ShowImportTree(QTreeView& view, TImportTree& tree, TImportTreeItemModel& model, TTreePress press);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TFormPanels panels_;

private:
    struct TShownTree {
        QTreeView* view;
        QPointer<TImportTreeItemModel> model;
        TTreePress press;
    };
    std::vector<TShownTree> shownTrees_;
};

}  // namespace qrv::util
