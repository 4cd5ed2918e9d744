#pragma once
// The popup menus of the main window as data: every item with its caption,
// dispatch tag and state, the layout of each menu (submenus and
// separators), and the one entry that a property page adds to the "Add"
// submenu. The window builds its menus from the layouts and rebuilds them
// when the layout changes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/UiCommand.h"

struct cJSON;

namespace qrv::app {

// One line of a menu: an item, a submenu with its entries, or a separator
// (no item).
struct TMenuEntry {
    TUiCommand* Item = nullptr;
    std::vector<TMenuEntry> Entries;
    bool Submenu = false;
};

struct TWindowMenus {
    TWindowMenus();
    TWindowMenus(const TWindowMenus&) = delete;
    TWindowMenus& operator=(const TWindowMenus&) = delete;

    // pupmAllOperation: the element menu of the design tree.
    TUiCommand pmiAddPluginDevice{"pmiAddPluginDevice", "Добавить устройство"};
    TUiCommand pmiAddPluginSubDevice{"pmiAddPluginSubDevice", "Добавить подустройство"};
    TUiCommand pmiAllAdd{"pmiAllAdd", "Добавить"};
    TUiCommand pmiAllAddTagsFromServer{"pmiAllAddTagsFromServer", "Теги протокола (импорт)"};
    TUiCommand pmiAllAddNode{"pmiAllAddNode", "Коммуникационный узел"};
    TUiCommand pmiAllAddDevice{"pmiAllAddDevice", "Устройство"};
    TUiCommand pmiAllAddSubDevice{"pmiAllAddSubDevice", "Подустройство"};
    TUiCommand pmiAllAddGroup{"pmiAllAddGroup", "Группу"};
    TUiCommand pmiAllAddTag{"pmiAllAddTag", "Тег скрипт"};
    TUiCommand pmiAllAddPlugin{"pmiAllAddPlugin", "Плагин", false};
    TUiCommand pmiAllAddPluginDevice{"pmiAllAddPluginDevice", "Устройство "};
    TUiCommand pmiAllAddDynamicGroup{"pmiAllAddDynamicGroup", "Добавить группу", true, false};
    TUiCommand pmiAllRename{"pmiAllRename", "Переименовать"};
    TUiCommand pmiAllDouble{"pmiAllDouble", "Дублировать"};
    TUiCommand pmiAllDelete{"pmiAllDelete", "Удалить"};
    TUiCommand pmiAllDeleteMany{"pmiAllDeleteMany", "Удалить несколько..."};
    TUiCommand pmiAllCat{"pmiAllCat", "Вырезать"};
    TUiCommand pmiAllCatMany{"pmiAllCatMany", "Вырезать несколько..."};
    TUiCommand pmiAllCopy{"pmiAllCopy", "Копировать"};
    TUiCommand pmiAllCopyMany{"pmiAllCopyMany", "Копировать несколько..."};
    TUiCommand pmiAllPaste{"pmiAllPaste", "Вставить"};
    TUiCommand pmiAllImportNode{"pmiAllImportNode", "Импорт узла"};
    TUiCommand pmiAllExportNode{"pmiAllExportNode", "Экспорт узла"};
    TUiCommand pmiAllImportDevice{"pmiAllImportDevice", "Импорт устройства"};
    TUiCommand pmiAllExportDevice{"pmiAllExportDevice", "Экспорт устройства"};
    TUiCommand pmiAllVisibleTegs{"pmiAllVisibleTegs", "Видимость тегов"};
    TUiCommand pmiAllTagsInWork{"pmiAllTagsInWork", "Теги в работе"};
    TUiCommand pmiAllDevicesInWork{"pmiAllDevicesInWork", "Устройства в работе"};
    TUiCommand pmiAllTagsHDA{"pmiAllTagsHDA", "Настройки HDA"};
    TUiCommand pmiAllTagsIEC104{"pmiAllTagsIEC104", "Настройки IEC104"};
    TUiCommand pmiAllTagsMQTT{"pmiAllTagsMQTT", "Настройки MQTT"};
    TUiCommand pmiExtOprionForDevice{"pmiExtOprionForDevice", "Дополнительные свойства "};
    TUiCommand pmiAllExportTags{"pmiAllExportTags", "Экспорт тегов"};
    TUiCommand pmiAllImportTags{"pmiAllImportTags", "Импорт тегов"};
    TUiCommand pmiDriverHelp{"pmiDriverHelp", "Описание драйвера"};
    TUiCommand pmiProtocolHelp{"pmiProtocolHelp", "Описание протокола"};

    // pupmServer: the menu of the server element.
    TUiCommand pupmAddNodeAndProtocol{"pupmAddNodeAndProtocol", "Добавить коммуникационный узел и протокол"};
    TUiCommand pupmNodesInWork{"pupmNodesInWork", "Узлы в работе"};
    TUiCommand pupmImportNode{"pupmImportNode", "Импорт узла"};

    // pupmlvTegs: the menu of the tag list; Tag 1 selects all rows, 2 clears.
    TUiCommand pupmmiSelectAll{"pupmmiSelectAll", "Выделить все"};
    TUiCommand pmiAllCopyGroup{"pmiAllCopyGroup", "Групповые операции"};

    // pupmAPI: the menu of the message lists.
    TUiCommand pupmTempStop{"pupmTempStop", "Приостановить"};
    TUiCommand pupmClear{"pupmClear", "Очистить"};
    TUiCommand pupmCopyMesToClipboard{"pupmCopyMesToClipboard", "Копировать в буфер обмена"};

    // The edit-lock menus and the notification-area menu.
    TUiCommand pmiEnableCfgEdit{"pmiEnableCfgEdit", "Разрешить редактирование"};
    TUiCommand pmiHacking{"pmiHacking", "Попытка взлома пароля конфигурации. Редактирование запрещено!", false};
    TUiCommand Sh{"Sh", "Показать"};

    // "Тег протокола" in the "Add" submenu while a page of a protocol with
    // single tags is shown: at position 0 (Tag: the "singletags" object,
    // owned by the catalogue) or 1.
    std::unique_ptr<TUiCommand> ProtocolTagEntry;
    size_t ProtocolTagPosition = 0;
    void AddProtocolTagEntry(size_t position, intptr_t tag, TUiCommand::Handler handler);
    void RemoveProtocolTagEntry();

    // The add submenu's plug-in entries, one of each family per protocol
    // of the catalogue: a protocol with its heading and node-kind entries,
    // and a protocol device entry.
    struct TPluginProtocolEntries {
        std::unique_ptr<TUiCommand> Protocol;
        std::unique_ptr<TUiCommand> Heading;
        std::vector<std::unique_ptr<TUiCommand>> Kinds;
    };
    std::vector<TPluginProtocolEntries> PluginNodeEntries;
    std::vector<std::unique_ptr<TUiCommand>> PluginDeviceItems;
    bool PluginMenusBuilt = false;
    // Gives an item made after the observer was set the same observer.
    void Observe(TUiCommand& item) { item.SetObserver(observer_); }

    // The menus' entries, in order.
    std::vector<TMenuEntry> pupmAllOperation();
    std::vector<TMenuEntry> pupmServer();
    std::vector<TMenuEntry> pupmlvTegs();
    std::vector<TMenuEntry> pupmAPI();
    std::vector<TMenuEntry> pupmCfgPsw();
    std::vector<TMenuEntry> pupmHacking();
    std::vector<TMenuEntry> PopupMenu1();

    // Every item of the menus above, the protocol-tag entry excluded.
    std::vector<TUiCommand*> All();

    // Heard when an entry comes or goes.
    std::function<void()> LayoutChanged;
    // Set on every item, and on the protocol-tag entry when it is made.
    void SetObserver(TUiCommand::Observer observer);

private:
    TUiCommand::Observer observer_;
};

}  // namespace qrv::app
