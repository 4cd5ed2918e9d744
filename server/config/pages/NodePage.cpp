/*
 * Lays a node's settings out as a flat run of grid fields and reads them back by position: a show
 * moves one counter i through the grid, and the store moves its own through the same sequence.
 * Some values decide which fields follow, so a show records them in context.State. The store
 * writes such a value to the list, compares it with the recorded one and, on a difference, shows
 * the page again instead of reading on. A field added, removed or moved in a Show function
 * therefore needs the same change in its Store counterpart.
 */
#include "config/pages/NodePage.h"

#include "config/FieldSetters.h"
#include "config/pages/PageFields.h"
#include "config/pages/PropertyPages.h"
#include "runtime/KeyReaders.h"

namespace qrv::config {

namespace {

constexpr const char* kBool = "false,true";
// The order matters: SetTranslatedChoice finds a stored text by its position here, so "Чет" stays
// item 2, counted from 0, in whatever language the page is shown.
constexpr const char* kParity = "Не используется,Нечет,Чет,Марк,Пробел";

// The match is exact and case-sensitive. A kind that is neither of these nor "COM", such as
// "PROGRAM", gets no connection fields.
bool IsNetworkKind(std::string_view kind) { return kind == "TCPIP" || kind == "UDP"; }
bool IsScriptNode(const TPropertyList& list) {
    // The plugin name is folded first, so "Script" and "SCRIPT" count as well.
    return LowerText(list.Value("TypePlugin")) == "script";
}

// Double quotes are kept as "&quot;"; an empty comment as one blank.
std::string StoredNodeComment(std::string_view text) {
    // ShowHead puts the same single blank in the field of an empty comment, so showing and storing
    // one settles on " ".
    if (text.empty()) return " ";
    std::string stored;
    // ShownComment undoes this on the next show: a "b" is kept as a &quot;b&quot; and comes back
    // with its quotes.
    for (char c : text) stored += c == '"' ? std::string("&quot;") : std::string(1, c);
    return stored;
}

void ShowHead(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string general = context.T("Общие настройки");
    const std::string comment = ShownComment(list.Value("Comment"));
    SetStringField(grid, i++, general, context.T("Комментарий"), comment.empty() ? " " : comment);
    SetBoolField(grid, i++, general, context.T("Включен в работу"), kBool, list.Value("Enabled"));
    // Takes the counter itself rather than one position. StoreHead calls StoreLogFileField at the
    // same point with the same host flag, and both must move the counter equally or the later
    // fields are misread.
    SetLogFileField(i, list, grid, context.Host.ServerLogEnabled());
    // The kind is a field only while a node is being added. StoreHead tests the same flag, so it
    // must not change between a show and its store.
    if (context.AddingNode)
        SetBoolField(grid, i++, general, context.T("Тип узла"), "PROGRAM,COM,TCPIP",
                     list.Value("TypeNode"));
}

void ShowNetwork(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string category = context.T("Настройки TCP/IP");
    SetIPAddressField(grid, i++, category, context.T("IP адрес"), list.Value("IPAddress"));
    // IPPort gets no SetDefault, so a missing port is noted as unread and shown as 502 while the
    // list stays as it was; the next store then writes the 502 from the field.
    SetIntegerField(grid, i++, category, context.T("IP порт"), 1, 65535,
                    ShowIntegerKey(context, list, "IPPort", 502));
    // This field's presence is not remembered in State: StoreNetwork asks the list again.
    // ConnectOfSlave must therefore keep its value from show to store, or the timeout and the
    // character interval trade positions.
    if (!GetBoolValue("ConnectOfSlave", list)) {
        // Writes to the list during a show, so an empty key becomes "10" and is not noted as
        // unread. A text such as "abc" is kept by SetDefault, and ShowIntegerKey then shows 10 and
        // notes it.
        SetDefault(list, "TimeOutConnection", "10");
        SetIntegerField(grid, i++, category, context.T("Время ожидания соединения (с)"), 1, 300,
                        ShowIntegerKey(context, list, "TimeOutConnection", 10));
    }
    SetDefault(list, "CharacterInterval", "100");
    SetIntegerField(grid, i++, category, context.T("Межсимвольный таймаут (мс)"), 0, 100000,
                    ShowIntegerKey(context, list, "CharacterInterval", 100));
}

void ShowModem(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string category = context.T("Настройки модема");
    SetStringField(grid, i++, category, context.T("Номер телефона"),
                   list.Value("ModemPhoneNumber"));
    SetStringField(grid, i++, category, context.T("Строка инициализации"),
                   list.Value("ModemInitString"));
    SetIntegerField(grid, i++, category, context.T("Время ожидания соединения (с)"), 0, 600,
                    ShowIntegerKey(context, list, "ModemWaitConnect", 60));
    SetDefault(list, "ModemBreakTimeOutEnable", "false");
    SetBoolField(grid, i++, category, context.T("Удерживать соединение при отсутствии данных"),
                 kBool, list.Value("ModemBreakTimeOutEnable"));
    const bool hold = GetBoolValue("ModemBreakTimeOutEnable", list);
    // StoreModem compares the switch with this value to learn whether the hold time field stands
    // in the grid.
    context.State.ModemBreakTimeOutShown = hold;
    if (hold)
        SetIntegerField(grid, i++, category, context.T("Время удержания соединения (с)"), 0, 600000,
                        ShowIntegerKey(context, list, "ModemBreakTimeOut", 1000));
    SetListComboField(grid, i++, category, context.T("Подключение"), "rs232,rs485", list,
                      "ModemConnectionMode");
}

void ShowSerial(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string category = context.T("Настройки COM");
    SetIntegerField(grid, i++, category, context.T("Порт"), 1, 255,
                    ShowIntegerKey(context, list, "COMPort", 1));
    SetBoolField(grid, i++, category, context.T("Скорость"),
                 "1200,1800,2400,4800,9600,19200,38400,57600,115200", list.Value("COMSpeed"));
    SetBoolField(grid, i++, category, context.T("Данные"), "5,6,7,8", list.Value("COMData"));
    // Parity is the one COM choice with translated items; the empty alias list means that only the
    // translated and the source texts are recognised.
    SetTranslatedChoice(context, grid, i++, category, context.T("Контроль четности"), kParity, {},
                        list.Value("COMParitet"));
    SetBoolField(grid, i++, category, context.T("Стоп биты"), "1,1.5,2", list.Value("COMStop"));
    SetDefault(list, "CharacterInterval", "100");
    SetIntegerField(grid, i++, category, context.T("Межсимвольный таймаут (мс)"), 0, 100000,
                    ShowIntegerKey(context, list, "CharacterInterval", 100));
    SetDefault(list, "SupportEchoMode", "false");
    SetBoolField(grid, i++, category, context.T("Поддержка режима эхо"), kBool,
                 list.Value("SupportEchoMode"));
    SetBoolField(grid, i++, category, context.T("Использовать модем"), kBool,
                 list.Value("GSMModem"));
    const bool modem = GetBoolValue("GSMModem", list);
    // Remembered for StoreSerial: it tells whether the modem fields stand between this switch and
    // the last field of the page part.
    context.State.GSMModemShown = modem;
    if (modem) ShowModem(context, list, grid, i);
    SetListComboField(grid, i++, context.T("Дополнительные настройки"),
                      context.T("Принудительный разрыв соединения в каждом цикле"), kBool, list,
                      "EnableBreakingConnection");
}

void ShowScript(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string category = context.T("Скрипт");
    SetBoolField(grid, i++, category, context.T("Выполнение скрипта"), kBool,
                 list.Value("EnableScript"));
    const bool on = GetBoolValue("EnableScript", list);
    context.State.NodeScriptShown = on;
    if (on)
        SetEditScriptField(grid, i++, category, context.T("Редактирование кода скрипта"),
                           list.Value("SourceCodeScript"));
}

// Reads in the order of ShowNetwork. It catches nothing itself: an exception from a field reading
// ends in StoreHead, with the keys before it already written.
void StoreNetwork(TPropertyList& list, const FieldSet& grid, size_t& i) {
    list.SetValue("IPAddress", FieldText(grid, i++));
    list.SetValue("IPPort", std::to_string(FieldInteger(grid, i++)));
    if (!GetBoolValue("ConnectOfSlave", list))
        list.SetValue("TimeOutConnection", std::to_string(FieldInteger(grid, i++)));
    list.SetValue("CharacterInterval", std::to_string(FieldInteger(grid, i++)));
}

// True when a modem switch changed: the page has been shown again.
bool StoreModem(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    list.SetValue("ModemPhoneNumber", FieldText(grid, i++));
    list.SetValue("ModemInitString", FieldText(grid, i++));
    list.SetValue("ModemWaitConnect", std::to_string(FieldInteger(grid, i++)));
    list.SetValue("ModemBreakTimeOutEnable", FieldItem(grid, i++));
    const bool hold = GetBoolValue("ModemBreakTimeOutEnable", list);
    // The grid still has the layout of the old switch value. If hold was shown off and is now on,
    // the next position holds the connection mode, not a number of seconds. The new show lays out
    // the right fields and updates the State value; fields after the switch are not stored in this
    // pass.
    if (hold != context.State.ModemBreakTimeOutShown) {
        ShowObjectProperties(context, list, grid);
        return true;
    }
    if (hold) list.SetValue("ModemBreakTimeOut", std::to_string(FieldInteger(grid, i++)));
    list.SetValue("ModemConnectionMode", FieldItem(grid, i++));
    return false;
}

// True when the modem switch changed: the page has been shown again.
bool StoreSerial(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    list.SetValue("COMPort", std::to_string(FieldInteger(grid, i++)));
    // The keys must stand in the order in which ShowSerial lays out their fields, since only the
    // position links a field to its key.
    for (const char* key : {"COMSpeed", "COMData", "COMParitet", "COMStop"})
        list.SetValue(key, FieldItem(grid, i++));
    list.SetValue("CharacterInterval", std::to_string(FieldInteger(grid, i++)));
    list.SetValue("SupportEchoMode", FieldItem(grid, i++));
    list.SetValue("GSMModem", FieldItem(grid, i++));
    const bool modem = GetBoolValue("GSMModem", list);
    // With the switch turned on, the next field is still EnableBreakingConnection, which
    // StoreModem would take for the phone number. Turned off, the phone number would be taken for
    // EnableBreakingConnection.
    if (modem != context.State.GSMModemShown) {
        ShowObjectProperties(context, list, grid);
        return true;
    }
    // A true result means the grid was laid out anew, so i no longer points at the field it was
    // counted for and nothing more may be read.
    if (modem && StoreModem(context, list, grid, i)) return true;
    list.SetValue("EnableBreakingConnection", FieldItem(grid, i++));
    return false;
}

// The fields before the script; true when the store ended there (the page
// shown again, or a failure, after which the positions cannot be trusted).
bool StoreHead(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    try {
        list.SetValue("Comment", StoredNodeComment(FieldText(grid, i++)));
        list.SetValue("Enabled", FieldItem(grid, i++));
        StoreLogFileField(i, list, grid, context.Host.ServerLogEnabled());
        // Must be written before the kind is read back below, so that a kind chosen in the dialog
        // is the one compared.
        if (context.AddingNode) list.SetValue("TypeNode", FieldItem(grid, i++));
        const std::string kind = list.Value("TypeNode");
        // The following fields belong to the kind of the last show. After a change from "TCPIP" to
        // "COM", the IP address field would otherwise be read as the COM port.
        if (kind != context.State.PageNodeKind) {
            ShowObjectProperties(context, list, grid);
            return true;
        }
        if (IsNetworkKind(kind)) StoreNetwork(list, grid, i);
        // The result of the serial part is passed on, so a page shown again there also keeps the
        // script fields from being read.
        if (kind == "COM") return StoreSerial(context, list, grid, i);
        return false;
    } catch (const std::exception&) {
        // Reported like a page shown again, so StoreNodeProperties skips the script. Keys written
        // before the failure keep their new values.
        return true;
    }
}

void StoreScript(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    try {
        list.SetValue("EnableScript", FieldItem(grid, i++));
        const bool on = GetBoolValue("EnableScript", list);
        // The code field exists only if the script was shown as enabled. After a switch from off
        // to on there is no field to read yet, so the page is shown with it first.
        if (on != context.State.NodeScriptShown) {
            ShowObjectProperties(context, list, grid);
            return;
        }
        if (on) list.SetValue("SourceCodeScript", FieldText(grid, i++));
    } catch (const std::exception&) {
        // The list keeps what was written before the failure.
    }
}

}  // namespace

void ShowNodeProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    size_t i = 0;
    ShowHead(context, list, grid, i);
    const std::string kind = list.Value("TypeNode");
    // Recorded at each show, including those started from a store, so that the next StoreHead
    // compares against the layout now in the grid.
    context.State.PageNodeKind = kind;
    if (IsNetworkKind(kind)) ShowNetwork(context, list, grid, i);
    if (kind == "COM") ShowSerial(context, list, grid, i);
    // The script comes last and depends on the plugin, not on the kind, so it can follow network,
    // serial or no connection fields.
    if (IsScriptNode(list)) ShowScript(context, list, grid, i);
}

void StoreNodeProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    size_t i = 0;
    // The script's positions start where StoreHead left i, so they hold only if it read every
    // field before them.
    if (StoreHead(context, list, grid, i)) return;
    if (IsScriptNode(list)) StoreScript(context, list, grid, i);
}

}  // namespace qrv::config
