#pragma once
// The actions of the main window, each with the ribbon button that mirrors
// it (one record per pair), in the state the window is created with.
#include <array>
#include <vector>

#include "app/core/UiCommand.h"

namespace qrv::app {

struct TMainActions {
    TMainActions();
    TMainActions(const TMainActions&) = delete;
    TMainActions& operator=(const TMainActions&) = delete;

    // File
    TUiCommand acNewConfig{"acNewConfig", "Создать"};
    TUiCommand acLoadConfig{"acLoadConfig", "Oткрыть"};
    TUiCommand acSaveConfig{"acSaveConfig", "Сохранить "};
    TUiCommand acSaveConfigAs{"acSaveConfigAs", "Сохранить как ...", false};
    TUiCommand acCopyConfigAs{"acCopyConfigAs", "Копировать как...", false};
    TUiCommand acMakeConfigAsStart{"acMakeConfigAsStart", "Сделать стартовым", false};
    // Server, node and device
    TUiCommand acAddNode{"acAddNode", "Добавить протокол", false};
    TUiCommand acAddDevice{"acAddDevice", "Добавить устройство", false, false};
    TUiCommand acAddGroup{"acAddGroup", "Добавить группу", false};
    TUiCommand acAddTeg{"acAddTeg", "Добавить тег", false, false};
    // Edit
    TUiCommand acEditRename{"acEditRename", "Переименовать", false};
    TUiCommand acCopy{"acCopy", "Копировать", false};
    TUiCommand acPaste{"acPaste", "Вставить", false};
    TUiCommand acDelete{"acDelete", "Удалить", false};
    TUiCommand acUndo{"acUndo", "Отменить", false};
    TUiCommand acRedo{"acRedo", "Вернуть", false};
    TUiCommand acMoveUp{"acMoveUp", "Переместить вверх", false};
    TUiCommand acMoveDown{"acMoveDown", "Переместить вниз", false};
    // Run-time mode
    TUiCommand acStart{"acStart", "Старт     "};
    TUiCommand acStop{"acStop", "Стоп      ", false};
    TUiCommand acExitFromProgram{"acExitFromProgram", "Выход   "};
    // Without a category
    TUiCommand acSetFonts{"acSetFonts", "Настройка шрифтов"};
    TUiCommand acHelp{"acHelp", "Вызов справки"};
    TUiCommand acAbout{"acAbout", "О программе"};
    TUiCommand acDriverConstructor{"acDriverConstructor", "Конструктор свойств"};
    // Kept without a handler.
    TUiCommand acDelNode{"acDelNode", "Удалить узел"};
    TUiCommand acDelDevice{"acDelDevice", "Удалить устройство"};

    // Every action, in the order above.
    std::vector<TUiCommand*> All();
};

}  // namespace qrv::app
