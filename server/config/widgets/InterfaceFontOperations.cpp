#include "config/widgets/InterfaceFontOperations.h"

#include <initializer_list>

namespace qrv::config {

namespace {

void Take(FontSetting& setting, const QFont& font) {
    setting.Name = font.family().toStdString();
    setting.Size = font.pointSize();
}

void Give(QWidget& window, std::initializer_list<const char*> names, const FontSetting& setting,
          bool repaint = false) {
    for (const char* name : names) {
        QWidget* control = window.objectName() == name ? &window : window.findChild<QWidget*>(name);
        if (!control) continue;
        QFont font = control->font();
        font.setFamily(QString::fromStdString(setting.Name));
        if (setting.Size > 0) font.setPointSize(setting.Size);
        control->setFont(font);
        if (repaint) control->repaint();
    }
}

}  // namespace

void ApplyTreeViewFont(InterfaceFonts& fonts, QWidget& window, const QFont& font) {
    Take(fonts.TreeView, font);
    Give(window, {"MainTree"}, fonts.TreeView);
}

void ApplyListViewFont(InterfaceFonts& fonts, QWidget& window, const QFont& font) {
    Take(fonts.ListView, font);
    Give(window, {"lvTegs", "lvRunTime", "LVMessages", "LVTrace", "LVMesScripts", "lvHDA"},
         fonts.ListView);
}

void ApplyTabSheetFont(InterfaceFonts& fonts, QWidget& window, const QFont& font) {
    Take(fonts.TabSheet, font);
    Give(window, {"PageControl1", "PageControl2", "pcTags", "pcMessage", "pcPCProp"},
         fonts.TabSheet);
}

void ApplyStatusBarFont(InterfaceFonts& fonts, QWidget& window, const QFont& font) {
    Take(fonts.StatusBar, font);
    Give(window, {"StatusBar1", "Header1"}, fonts.StatusBar, true);
}

void ApplyRibbonMenuFont(InterfaceFonts& fonts, QWidget& window, const QFont& font) {
    Take(fonts.RibbonMenu, font);
    Give(window, {"Ribbon1"}, fonts.RibbonMenu);
}

void StoreContextMenuFont(InterfaceFonts& fonts, const QFont& font) {
    Take(fonts.ContextMenu, font);
}

void StoreScriptsFont(InterfaceFonts& fonts, const QFont& font) { Take(fonts.Scripts, font); }

}  // namespace qrv::config
