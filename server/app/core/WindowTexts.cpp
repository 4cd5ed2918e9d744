/*
 * Keeps the main window's captions in the source language, Russian, and works out two texts that
 * depend on measuring. The list functions only pair each text with a command or a control name;
 * the controller translates the pairs and hands them to the view. The run-mode captions are shared
 * between the ribbon list and SeparatorModeCaption, so the heading's width follows any change to
 * them. Nothing here keeps state between calls, and translation and measuring come in as
 * functions, so no window is needed.
 */
#include "app/core/WindowTexts.h"

#include "win/TextCodec.h"

namespace qrv::app {

namespace {

// The trailing blanks are part of the text: they go to the translator with the word and they count
// when SeparatorModeCaption measures it. Trimming them changes the text looked up and narrows the
// heading.
constexpr const char* StartCaption = "Старт          ";
constexpr const char* StopCaption = "Стоп          ";
constexpr const char* ExitCaption = "Выход          ";

}  // namespace

// Captions are handed to the view in this order, so an entry put in the middle moves all captions
// after it by one column.
const std::vector<const char*> TagListColumns = {"Имя", "Регион", "Адрес в регионе", "Тип в сервере", "Доступ",
                                                 "Комментарий"};
const std::vector<const char*> RunTimeListColumns = {"Идентификатор", "Регион",  "Адрес в регионе",
                                                     "Значение",      "Качество", "Время",
                                                     "Тип в сервере", "Доступ",   "Комментарий"};

// The pairs hold addresses of the members of the given object, which must outlive the list. The
// texts are literals and stay valid for the whole run.
std::vector<std::pair<TUiCommand*, const char*>> RibbonActionTexts(TMainActions& a) {
    return {
        {&a.acNewConfig, "Создать"},
        {&a.acLoadConfig, "Загрузить"},
        {&a.acSaveConfig, "Сохранить"},
        {&a.acSaveConfigAs, "Сохранить как..."},
        {&a.acCopyConfigAs, "Копировать как..."},
        {&a.acMakeConfigAsStart, "Сделать стартовым"},
        {&a.acEditRename, "Переименовать"},
        {&a.acCopy, "Копировать"},
        {&a.acPaste, "Вставить"},
        {&a.acDelete, "Удалить"},
        {&a.acRedo, "Вернуть"},
        {&a.acUndo, "Отменить"},
        {&a.acMoveUp, "Переместить вверх"},
        {&a.acMoveDown, "Переместить вниз"},
        {&a.acAddNode, "Добавить протокол"},
        {&a.acAddDevice, "Добавить устройство"},
        {&a.acAddGroup, "Добавить группу"},
        {&a.acAddTeg, "Добавить тег"},
        {&a.acSetFonts, "Шрифты"},
        {&a.acHelp, "Справка"},
        {&a.acAbout, "Информация"},
        {&a.acStart, StartCaption},
        {&a.acStop, StopCaption},
        {&a.acExitFromProgram, ExitCaption},
    };
}

// Entries are told apart by their command, not by their text: "Импорт узла" stands here for two
// items. Three dots at the end of a text also matter to the caller, which cuts them off before
// translation.
std::vector<std::pair<TUiCommand*, const char*>> MenuItemTexts(TWindowMenus& m) {
    return {
        {&m.pmiAllAdd, "Добавить"},
        {&m.pmiAllCopy, "Копировать"},
        {&m.pmiAllPaste, "Вставить"},
        {&m.pmiAllCopyMany, "Копировать несколько..."},
        {&m.pmiAllDeleteMany, "Удалить несколько..."},
        {&m.pmiAllCatMany, "Вырезать несколько..."},
        {&m.pmiAllCopyGroup, "Групповые операции"},
        {&m.pmiAllCat, "Вырезать"},
        {&m.pmiAllDelete, "Удалить"},
        {&m.pmiAllRename, "Переименовать"},
        {&m.pmiAllAddPlugin, "Плагин"},
        {&m.pmiAllAddDevice, "Устройство"},
        {&m.pmiAllAddSubDevice, "Подустройство"},
        {&m.pmiAllAddGroup, "Группу"},
        {&m.pmiAllAddTag, "Тег скрипт"},
        {&m.pmiExtOprionForDevice, "Дополнительные свойства"},
        {&m.pmiAllImportNode, "Импорт узла"},
        {&m.pmiAllExportNode, "Экспорт узла"},
        {&m.pmiAllImportDevice, "Импорт устройства"},
        {&m.pmiAllExportDevice, "Экспорт устройства"},
        {&m.pmiAllVisibleTegs, "Видимость тегов"},
        {&m.pmiAllTagsInWork, "Теги в работе"},
        {&m.pmiAllDevicesInWork, "Устройства в работе"},
        {&m.pmiAllTagsHDA, "Настройки HDA"},
        {&m.pmiAllTagsIEC104, "Настройки IEC104"},
        {&m.pmiAllTagsMQTT, "Настройки MQTT"},
        {&m.pmiAllImportTags, "Импорт тегов из CSV"},
        {&m.pmiAllDouble, "Дублировать"},
        {&m.pmiDriverHelp, "Описание драйвера"},
        {&m.pmiProtocolHelp, "Описание протокола"},
        {&m.pmiAllAddTagsFromServer, "Теги протокола (импорт)"},
        {&m.pupmNodesInWork, "Узлы в работе"},
        {&m.pupmAddNodeAndProtocol, "Добавить протокол"},
        {&m.pupmImportNode, "Импорт узла"},
        {&m.pupmClear, "Очистить"},
        {&m.pupmCopyMesToClipboard, "Копировать в буфер обмена"},
    };
}

// Controls are named by strings here, so a misspelt name still compiles, unlike a wrong member in
// the two lists above. One text may serve several controls, as "Объекты" does.
std::vector<std::pair<const char*, const char*>> ControlTexts() {
    return {
        {"rpOptions", "Общие настройки"},
        {"rpHelp", "Помощь"},
        {"rpConfig", "Конфигурация"},
        {"rgStartStop", "Файл конфигурации"},
        {"rgServer", "Сервер"},
        {"rgEdit", "Правка"},
        {"StatusBar1.0", "Режим"},
        {"tshDesignTime", "Объекты"},
        {"tshRunTime", "Объекты"},
        {"tshPropInPCProp", "Свойства объекта"},
        {"tshTegsInPCProp", "Таблица тегов"},
        {"tshTegs", "Теги"},
        {"grbGroupBoxTegs", "Теги"},
        {"tshMessages", "Системные сообщения"},
        {"tshTrace", "Трассировка ввода-вывода"},
        {"tshMesScripts", "Сообщения протоколов и скриптов"},
    };
}

std::string SeparatorModeCaption(const TTranslate& translate,
                                 const std::function<int(const std::string&)>& width) {
    const int blank = width(" ");
    // The translated captions are measured, so the heading fits the language shown. With widths
    // 90, 85 and 95 and a blank of 4, wanted is 270 + 40 = 310.
    const int wanted = width(translate(StartCaption)) + width(translate(StopCaption)) +
                       width(translate(ExitCaption)) + 10 * blank;
    // Rounds up: (310 + 3) / 4 gives 78 blanks, 312 wide, where 77 would reach only 308. A blank
    // measured as 0 gives no blanks instead of a division by zero. The heading's own width is not
    // taken off, so the whole text comes out wider than wanted.
    const int blanks = blank > 0 ? (wanted + blank - 1) / blank : 0;
    // The heading the window is made with, whole: "Режим" alone reads as
    // a cut "Режимы работы".
    return translate("Режимы работы") + std::string(size_t(blanks), ' ');
}

std::string MeasuredMenuCaption(std::string caption, std::string_view uiLanguage) {
    // Counted in characters, as the toolkit's texts are.
    std::u16string text = win::Utf8ToUtf16(caption);
    // Both brackets must be present, but their order is not checked. With "ch", "Open(&O)" becomes
    // "Open"; with another language it keeps the brackets and ends as "Open(O)".
    if (uiLanguage == "ch" && text.find(u'(') != std::u16string::npos &&
        text.find(u')') != std::u16string::npos)
        text.erase(text.find(u'('), 256);
    // Runs after the cut, so an "&" inside the removed part is already gone. One "&" is taken out
    // at most: "A&&B" becomes "A&B".
    if (const size_t amp = text.find(u'&'); amp != std::u16string::npos) text.erase(amp, 1);
    return win::Utf16ToUtf8(text);
}

}  // namespace qrv::app
