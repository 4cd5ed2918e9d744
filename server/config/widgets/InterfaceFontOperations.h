#pragma once
// The interface font settings taken from a chosen font (its face name and
// size only) and given to the main window's controls, found by their
// object names below `window`. A control that does not exist is passed
// over; a control keeps its own style.
#include <QFont>
#include <QWidget>

#include "config/WindowSettings.h"

namespace qrv::config {

// The main configuration tree "MainTree".
void ApplyTreeViewFont(InterfaceFonts& fonts, QWidget& window, const QFont& font);
// lvTegs, lvRunTime, LVMessages, LVTrace, LVMesScripts and lvHDA.
void ApplyListViewFont(InterfaceFonts& fonts, QWidget& window, const QFont& font);
// PageControl1, PageControl2, pcTags, pcMessage and pcPCProp.
void ApplyTabSheetFont(InterfaceFonts& fonts, QWidget& window, const QFont& font);
// StatusBar1 and Header1, repainted at once.
void ApplyStatusBarFont(InterfaceFonts& fonts, QWidget& window, const QFont& font);
// Ribbon1.
void ApplyRibbonMenuFont(InterfaceFonts& fonts, QWidget& window, const QFont& font);
// Settings only: the context menus and the script editors read them.
void StoreContextMenuFont(InterfaceFonts& fonts, const QFont& font);
void StoreScriptsFont(InterfaceFonts& fonts, const QFont& font);

}  // namespace qrv::config
