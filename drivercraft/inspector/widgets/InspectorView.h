#pragma once
// The property inspector's window: a two-column tree over a TDMProp's page,
// names 250 pixels wide, rows 20 pixels high, in the tool's dialog font.
// Categories and sets open as their page marks them.
#include <QTreeView>

#include "inspector/DMProp.h"
#include "model/ToolFonts.h"

namespace qrv::drivercraft {

class TInspectorModel;

class TInspectorView : public QTreeView {
    Q_OBJECT

public:
    // Fills `panel` (the view is its child, laid out to fill it).
    TInspectorView(TDMProp& inspector, const ToolFonts& fonts, QWidget* panel);

    TInspectorModel* InspectorModel() const { return model_; }

private:
    void ApplyExpansion(const QModelIndex& parent);

    TInspectorModel* model_;
};

}  // namespace qrv::drivercraft
