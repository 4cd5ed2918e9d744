#pragma once
// The property nodeview's window: a two-column tree over a TDMProp's page,
// names 250 pixels wide, rows 20 pixels high, in the tool's dialog font.
// Categories and sets open as their page marks them.
#include <QTreeView>

#include "nodeview/DMProp.h"
#include "model/ToolFonts.h"

namespace qrv::drivercraft {

class TNodeViewModel;

class TNodeViewView : public QTreeView {
    Q_OBJECT

public:
    // Fills `panel` (the view is its child, laid out to fill it).
    TNodeViewView(TDMProp& nodeview, const ToolFonts& fonts, QWidget* panel);

    TNodeViewModel* NodeViewModel() const { return model_; }

private:
    static constexpr int kCaptionWidth = 250;
    void ApplyExpansion(const QModelIndex& parent);
    void FitCaptions();

    TNodeViewModel* model_;
};

}  // namespace qrv::drivercraft
