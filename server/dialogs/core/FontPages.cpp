/*
 * Supplies one constant table that ties each font page to its setting, its store action and its
 * window nudges.
 */
#include "dialogs/core/FontPages.h"

namespace qrv::dialogs {

const std::array<TFontPage, FontPageCount>& FontPages() {
    using F = config::InterfaceFonts;
    // Built on the first call and shared by later ones. FontPageCount must equal the number of
    // rows: more would not compile, fewer would leave rows with a null caption and setting.
    static const std::array<TFontPage, FontPageCount> pages{{
        {"Дерево обьектов", TFontStore::ApplyTreeViewFont, &F::TreeView, false, false},
        {"Cписок", TFontStore::ApplyListViewFont, &F::ListView, false, false},
        {"Редактор свойств", TFontStore::SetPropertyTreeFont, &F::Propertys, false, false},
        {"Редактор скриптов", TFontStore::StoreScriptsFont, &F::Scripts, true, false},
        {"Контекстные меню", TFontStore::StoreContextMenuFont, &F::ContextMenu, true, false},
        {"Заголовки страниц", TFontStore::ApplyTabSheetFont, &F::TabSheet, true, false},
        {"Строки состояния", TFontStore::ApplyStatusBarFont, &F::StatusBar, true, true},
        {"Ленточный интерфейс (Ribbon)", TFontStore::ApplyRibbonMenuFont, &F::RibbonMenu, true, false},
    }};
    return pages;
}

}  // namespace qrv::dialogs
