#pragma once
// The texts the main window shows after it is created, in the source
// language, and the rules by which popup menu items and the run-mode
// heading are sized.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/MainActions.h"
#include "app/core/WindowMenus.h"

namespace qrv::app {

using TTranslate = std::function<std::string(std::string_view)>;

// Every ribbon action with its caption.
std::vector<std::pair<TUiCommand*, const char*>> RibbonActionTexts(TMainActions& actions);
// Items of the element, server and message menus with their captions; a
// caption ending in "..." gets it after translation.
std::vector<std::pair<TUiCommand*, const char*>> MenuItemTexts(TWindowMenus& menus);
// Tabs, ribbon tabs and groups, the group box and the first status panel,
// by control name.
std::vector<std::pair<const char*, const char*>> ControlTexts();
extern const std::vector<const char*> TagListColumns;
extern const std::vector<const char*> RunTimeListColumns;

// "Режимы работы" (translated) followed by the least number of blanks whose width
// reaches the widths of the three run-mode captions and ten blanks.
std::string SeparatorModeCaption(const TTranslate& translate,
                                 const std::function<int(const std::string&)>& width);

// The caption a popup item is measured and shown with: with the language
// "ch", a caption holding "(" and ")" is cut at its first "(" (up to 256
// characters go); then its first "&" is removed.
std::string MeasuredMenuCaption(std::string caption, std::string_view uiLanguage);

}  // namespace qrv::app
