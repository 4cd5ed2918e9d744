#include "config/pages/MainPage.h"

#include "config/ConfigMarkers.h"
#include "config/FieldSetters.h"
#include "config/ScriptTextCodec.h"
#include "config/pages/MainServiceRows.h"
#include "config/pages/PageFields.h"
#include "config/pages/PropertyPages.h"
#include "runtime/KeyReaders.h"

namespace qrv::config {

namespace {

constexpr const char* kBool = "false,true";
constexpr const char* kLevelKeys[] = {"LogInfo", "LogError", "LogTrace", "LogWrite", "LogScript"};
constexpr const char* kLevelCaptions[] = {"Запись информационных сообщений", "Запись ошибок",
                                          "Запись командных запросов", "Запись команды WRITE",
                                          "Запись cообщений от скриптов"};

bool IsScanQuantum(int quantum) {
    return quantum == 10 || quantum == 20 || quantum == 50 || quantum == 100 || quantum == 200;
}

void ShowGeneral(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string general = context.T("Общие настройки");
    SetStringField(grid, i++, general, context.T("Комментарий"),
                   ShownComment(list.Value("Comment")));
    SetListComboField(grid, i++, general, context.T("Показ окна из трея"), "true,false", list,
                      "OpenFromTray");
    const bool locked = context.Config.EditLock.CfgPswOn;
    context.State.EditLockShown = locked;
    SetBracedBoolField(grid, i++, general, context.T("Парольный доступ к редактированию"), kBool,
                       locked ? "true" : "false");
    if (locked) SetChangePasswordField(grid, i++, general, context.T("Пароль"), list.Value("RZ1"));
    if (list.Value("EditorUndoRedo").empty()) {
        list.SetValue("EditorUndoRedo", "true");
        context.Host.SetEditorUndoRedo(true);
    }
    SetBoolField(grid, i++, general, context.T("Функции редактирования Отменить/Вернуть"), kBool,
                 list.Value("EditorUndoRedo"));
    SetDefault(list, "FPPrecisionKoefficient", std::to_string(context.Host.RequestedPrecision()));
    SetIntegerField(grid, i++, general, context.T("Точность"), 0, 15,
                    ShowIntegerKey(context, list, "FPPrecisionKoefficient", context.Host.RequestedPrecision()));
    const int quantum = context.Host.ScanQuantum();
    SetDefault(list, "SystemScanningKwant", std::to_string(IsScanQuantum(quantum) ? quantum : 200));
    SetBoolField(grid, i++, general, context.T("Таймаут драйверных потоков"), "200,100,50,20,10",
                 list.Value("SystemScanningKwant"));
}

void ShowLog(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string journal = context.T("Журнал");
    SetBoolField(grid, i++, journal, context.T("Разрешение записи"), kBool,
                 list.Value("CreateLogFile"));
    const bool log = GetBoolValue("CreateLogFile", list);
    context.Host.SetServerLogEnabled(log);
    context.State.CreateLogFileShown = log;
    if (!log) {
        bool allOff = true;
        for (const char* key : kLevelKeys) allOff = allOff && list.Value(key) == "false";
        if (allOff)
            for (const char* key : kLevelKeys) list.SetValue(key, "true");
        return;
    }
    SetIntegerField(grid, i++, journal, context.T("Максимальный размер (кб)"), 10, 10000,
                    ShowIntegerKey(context, list, "MaxSizeRecords", 100));
    for (size_t level = 0; level < std::size(kLevelKeys); ++level)
        SetBoolField(grid, i++, journal, context.T(kLevelCaptions[level]), kBool,
                     list.Value(kLevelKeys[level]));
    if (list.Value("LogCopyAfterFall").empty()) {
        list.SetValue("LogCopyAfterFall", "false");
        context.Host.SetLogCopyAfterFall(false);
    }
    SetBoolField(grid, i++, journal, context.T("Копировать при перезапуске после падения"), kBool,
                 list.Value("LogCopyAfterFall"));
}

void ShowOpcDa(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string server = context.T("OPCDA Сервер");
    SetDefault(list, "ConversionOPCDAInt64", "string");
    SetBoolField(grid, i++, server, context.T("Конверсия типа Int64 (UInt64)"),
                 "string,int32,int64", list.Value("ConversionOPCDAInt64"));
    SetDefault(list, "OPCDANotActiveTags", "false");
    SetBoolField(grid, i++, server, context.T("Отключение опроса при отсутствии активных тегов"),
                 kBool, list.Value("OPCDANotActiveTags"));
    SetDefault(list, "ConversionOPCHDAInt64", "string");
}

// Retires an old line in its place.
void ReplaceRZ9(TPropertyList& list) {
    const int index = list.IndexOfName("RZ9");
    if (index >= 0) list.SetLine(size_t(index), "PZ9=false");
}

// True when the switch changed: the page has been shown again.
bool StoreEditLock(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const bool locked = FieldItem(grid, i++) == "true";
    EditLockState& lock = context.Config.EditLock;
    lock.CfgPswOn = locked;
    if (locked != context.State.EditLockShown) {
        if (!locked) {
            lock.CfgPsw = kNoPasswordMarker;
            list.SetValue("OPT2", EncodeOptText(kNoPasswordMarker));
        }
        context.Host.SetModifiedWithSnapshot();
        ShowObjectProperties(context, list, grid);
        return true;
    }
    // The password field: only its button changes the password.
    if (locked) ++i;
    return false;
}

void StoreUndoRedo(TPageContext& context, TPropertyList& list, const FieldSet& grid, size_t& i) {
    list.SetValue("EditorUndoRedo", FieldItem(grid, i++));
    const bool on = GetBoolValue("EditorUndoRedo", list);
    IPropertyPageHost& host = context.Host;
    if (on == host.EditorUndoRedo()) return;
    host.SetBusyCursor(true);
    host.OpenUndoStore();
    host.SetEditorUndoRedo(true);
    host.SaveUndoSnapshot();
    host.SetBusyCursor(false);
    if (on)
        host.EnableUndoRedoActions();
    else
        host.DisableUndoRedoActions();
    host.SetEditorUndoRedo(on);
}

void StoreNumbers(TPageContext& context, TPropertyList& list, const FieldSet& grid, size_t& i) {
    const int precision = int(FieldInteger(grid, i++));
    if (precision != context.Host.RequestedPrecision())
        context.Host.SetRequestedPrecision(precision);
    list.SetValue("FPPrecisionKoefficient", std::to_string(precision));
    const int quantum = int(ShowInteger(FieldItem(grid, i++)));
    if (quantum != context.Host.ScanQuantum()) context.Host.SetScanQuantum(quantum);
    list.SetValue("SystemScanningKwant", std::to_string(quantum));
}

// True when the switch changed: the page has been shown again.
bool StoreLog(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    list.SetValue("CreateLogFile", FieldItem(grid, i++));
    const bool log = GetBoolValue("CreateLogFile", list);
    context.Host.SetServerLogEnabled(log);
    if (log != context.State.CreateLogFileShown) {
        ShowObjectProperties(context, list, grid);
        return true;
    }
    if (!log) return false;
    list.SetValue("MaxSizeRecords", std::to_string(FieldInteger(grid, i++)));
    for (const char* key : kLevelKeys) list.SetValue(key, FieldItem(grid, i++));
    list.SetValue("LogCopyAfterFall", FieldItem(grid, i++));
    context.Host.SetLogCopyAfterFall(GetBoolValue("LogCopyAfterFall", list));
    return false;
}

}  // namespace

void ShowMainProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    size_t i = 0;
    ShowGeneral(context, list, grid, i);
    ShowLog(context, list, grid, i);
    ShowOpcDa(context, list, grid, i);
    ShowServiceRows(context, list, grid, i);
    ReplaceRZ9(list);
}

void StoreMainProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    try {
        size_t i = 0;
        list.SetValue("Comment", FieldText(grid, i++));
        list.SetValue("OpenFromTray", FieldItem(grid, i++));
        if (StoreEditLock(context, list, grid, i)) return;
        StoreUndoRedo(context, list, grid, i);
        StoreNumbers(context, list, grid, i);
        if (StoreLog(context, list, grid, i)) return;
        list.SetValue("ConversionOPCDAInt64", FieldItem(grid, i++));
        list.SetValue("OPCDANotActiveTags", FieldItem(grid, i++));
        StoreServiceRows(context, list, grid, i);
    } catch (const std::exception&) {
        // The list keeps what was written before the failure.
    }
}

}  // namespace qrv::config
