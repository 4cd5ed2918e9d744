#pragma once
// TMDMDC_: the data module of the subdevice and template commands: the
// add-subdevice-and-group menu, whose first item it draws itself (in the
// menu font of the window settings, engraved when disabled), and the file
// dialogs of the import templates and CSV files (DataModules.h).
#include <QAction>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <memory>
#include <optional>

#include "config/WindowSettings.h"
#include "core/TextCatalogue.h"

namespace qrv::app {

class TMDMDC_;

// Hands the drawing and measuring of one menu item to the data module.
class TOwnerDrawnItemStyle : public QProxyStyle {
public:
    explicit TOwnerDrawnItemStyle(TMDMDC_& module) : module_(module) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

private:
    TMDMDC_& module_;
};

class TMDMDC_ {
public:
    TMDMDC_(const config::FontSetting& menuFont, const TTextCatalogue& texts);
    TMDMDC_(const TMDMDC_&) = delete;
    TMDMDC_& operator=(const TMDMDC_&) = delete;

    QMenu* pupmAddSubAndGroup() const { return menu_.get(); }
    QAction* pupmiAddSubdevice = nullptr;
    QAction* pupmiAddGroup = nullptr;
    QAction* pupmiRename = nullptr;
    QAction* pupmiDelete = nullptr;

    // True for the item the module draws.
    bool DrawsItem(const QStyleOptionMenuItem& item) const;
    void pupmiAddSubdeviceDrawItem(QPainter& canvas, const QStyleOptionMenuItem& item);
    QSize pupmiAddSubdeviceMeasureItem(const QStyleOptionMenuItem& item) const;

private:
    QFont font_;
    // The menu's colours, taken from the first drawing.
    std::optional<QColor> menuBackground_;
    std::optional<QColor> menuText_;
    TOwnerDrawnItemStyle style_{*this};
    std::unique_ptr<QMenu> menu_;
};

}  // namespace qrv::app
