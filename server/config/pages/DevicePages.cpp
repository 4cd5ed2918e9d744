#include "config/pages/DevicePages.h"

#include "config/FieldSetters.h"
#include "config/pages/ExtraPropertyFields.h"
#include "config/pages/PageFields.h"
#include "config/pages/PluginPropertyFields.h"
#include "config/pages/ProgramDevicePage.h"
#include "config/pages/PropertyPages.h"
#include "runtime/KeyReaders.h"

namespace qrv::config {

namespace {

constexpr const char* kBool = "false,true";

struct TimingKey {
    const char* Key;
    const char* Default;
};

// Written where empty by the device and subdevice pages.
constexpr TimingKey kTimingDefaults[] = {
    {"AnswerTimeOut", "1000"},  {"RepeatCount", "3"},    {"RepeatCountForWrite", "3"},
    {"RepeatConnection", "10"}, {"ReinitNode", "false"}, {"EnableDebugMessages", "true"}};

bool OnProgramNode(TPageContext& context) {
    const TPropertyList* node = context.Host.SelectedNodeProperties();
    return node && node->Value("TypeNode") == "PROGRAM";
}

void WriteTimingDefaults(TPropertyList& list) {
    for (const TimingKey& key : kTimingDefaults) SetDefault(list, key.Key, key.Default);
}

void ShowNumberField(TPageContext& context, FieldSet& grid, size_t& i, const std::string& category,
                     const std::string& caption, int64_t minimum, int64_t maximum, const TPropertyList& list,
                     std::string_view key, int64_t fallback) {
    SetIntegerField(grid, i++, category, caption, minimum, maximum, ShowIntegerKey(context, list, key, fallback));
}

void ShowTiming(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string general = context.T("Общие настройки");
    ShowNumberField(context, grid, i, general, context.T("Время ответа (мс)"), 1, 300000, list, "AnswerTimeOut",
                    1000);
    ShowNumberField(context, grid, i, general, context.T("Повторы при ошибке"), 1, 1000, list, "RepeatCount", 3);
    ShowNumberField(context, grid, i, general, context.T("Повторы при ошибке записи"), 0, 1000, list,
                    "RepeatCountForWrite", 3);
    ShowNumberField(context, grid, i, general, context.T("Повторное соединение после ошибки через (с)"), 1,
                    10000000, list, "RepeatConnection", 10);
    SetBoolField(grid, i++, general, context.T("Реинициализация узла при ошибке"), kBool,
                 list.Value("ReinitNode"));
    ShowReadingIntervals(context, list, grid, i);
    SetDefault(list, "WaitingTimeout", "0");
    ShowNumberField(context, grid, i, general, context.T("Задержка запроса после получения ответа (мс)"), 0,
                    100, list, "WaitingTimeout", 0);
}

void ShowOwnerPhone(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    TPageToggles& toggles = context.State.PageToggles;
    if (!toggles.Modem) {
        list.SetValue("OwnerPhoneEnable", "false");
        return;
    }
    const std::string category = context.T("Дополнительные настройки модема");
    SetBoolField(grid, i++, category, context.T("Наличие собственного номера телефона"), kBool,
                 list.Value("OwnerPhoneEnable"));
    toggles.OwnerPhone = GetBoolValue("OwnerPhoneEnable", list);
    if (toggles.OwnerPhone)
        SetStringField(grid, i++, category, context.T("Номер телефона"), list.Value("OwnerPhone"));
}

void StoreTiming(TPropertyList& list, const FieldSet& grid, size_t& i) {
    for (const char* key :
         {"AnswerTimeOut", "RepeatCount", "RepeatCountForWrite", "RepeatConnection"})
        list.SetValue(key, std::to_string(FieldInteger(grid, i++)));
    list.SetValue("ReinitNode", FieldItem(grid, i++));
    StoreReadingIntervals(list, grid, i);
    list.SetValue("WaitingTimeout", std::to_string(FieldInteger(grid, i++)));
}

// True when the store ended by showing the page again.
bool StoreDeviceFields(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    size_t i = 0;
    StoreDeviceHead(context, list, grid, i);
    TPageToggles& toggles = context.State.PageToggles;
    if (list.Value("SubTypeDevice") != toggles.ShownSubType) {
        ShowObjectProperties(context, list, grid);
        return true;
    }
    StoreTiming(list, grid, i);
    if (toggles.Modem) {
        if (StoreToggle(context, list, grid, i, "OwnerPhoneEnable", toggles.OwnerPhone))
            return true;
        if (toggles.OwnerPhone) list.SetValue("OwnerPhone", FieldText(grid, i++));
    }
    if (IsScriptDevice(list)) {
        if (StoreToggle(context, list, grid, i, "EnableScript", toggles.Script)) return true;
        if (toggles.Script) list.SetValue("SourceCodeScript", FieldText(grid, i++));
    }
    if (StorePluginPropertyFields(context, list, list.Value("PluginProperties"), grid, i))
        return true;
    return StoreExtraPropertyFields(context, list, grid, i);
}

}  // namespace

bool IsScriptDevice(const TPropertyList& list) {
    return LowerText(list.Value("SubTypeDevice")) == "script";
}

void ShowDeviceScript(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i,
                      bool& shown) {
    const std::string category = context.T("Скрипт");
    SetBoolField(grid, i++, category, context.T("Выполнение скрипта"), kBool,
                 list.Value("EnableScript"));
    shown = GetBoolValue("EnableScript", list);
    if (shown)
        SetEditScriptField(grid, i++, category, context.T("Редактирование кода скрипта"),
                           list.Value("SourceCodeScript"));
}

void ShowReadingIntervals(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string general = context.T("Общие настройки");
    ShowNumberField(context, grid, i, general, context.T("Период опроса"), 0, 65535, list, "ReadingInterval", 1000);
    SetTranslatedChoice(context, grid, i++, general, context.T("Размерность периода опроса"),
                        kIntervalUnits, kIntervalUnitAliases, list.Value("TReadingInterval"));
    ShowNumberField(context, grid, i, general, context.T("Начальная фаза"), 0, 65535, list, "BReadingInterval",
                    0);
    SetTranslatedChoice(context, grid, i++, general, context.T("Размерность фазы"), kIntervalUnits,
                        kIntervalUnitAliases, list.Value("TBReadingInterval"));
    SetBoolField(grid, i++, general, context.T("Старт после запуска"), kBool,
                 list.Value("StartNow"));
    SetBoolField(grid, i++, general, context.T("Разрешение отладочных сообщений"), "true,false",
                 list.Value("EnableDebugMessages"));
}

void StoreReadingIntervals(TPropertyList& list, const FieldSet& grid, size_t& i) {
    list.SetValue("ReadingInterval", std::to_string(FieldInteger(grid, i++)));
    list.SetValue("TReadingInterval", FieldItem(grid, i++));
    list.SetValue("BReadingInterval", std::to_string(FieldInteger(grid, i++)));
    for (const char* key : {"TBReadingInterval", "StartNow", "EnableDebugMessages"})
        list.SetValue(key, FieldItem(grid, i++));
}

void ShowDeviceHead(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    const std::string general = context.T("Общие настройки");
    SetStringField(grid, i++, general, context.T("Комментарий"),
                   ShownComment(list.Value("Comment")));
    SetBoolField(grid, i++, general, context.T("Включено в работу"), kBool, list.Value("Enabled"));
    SetLogFileField(i, list, grid, context.Host.ServerLogEnabled());
}

void StoreDeviceHead(TPageContext& context, TPropertyList& list, const FieldSet& grid, size_t& i) {
    list.SetValue("Comment", FieldText(grid, i++));
    list.SetValue("Enabled", FieldItem(grid, i++));
    StoreLogFileField(i, list, grid, context.Host.ServerLogEnabled());
}

bool StoreToggle(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i,
                 std::string_view key, bool shown) {
    list.SetValue(key, FieldItem(grid, i++));
    if (GetBoolValue(key, list) == shown) return false;
    ShowObjectProperties(context, list, grid);
    return true;
}

void ShowDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    TPageToggles& toggles = context.State.PageToggles;
    toggles.Modem = false;
    grid.Fields.clear();
    if (OnProgramNode(context)) return FillPluginDeviceProperties(context, list, grid);
    const TPropertyList* node = context.Host.SelectedNodeProperties();
    toggles.Modem = node && GetBoolValue("GSMModem", *node);
    size_t i = 0;
    ShowDeviceHead(context, list, grid, i);
    list.SetValue("TypeDevice", "PLUGIN");
    toggles.ShownSubType = list.Value("SubTypeDevice");
    WriteTimingDefaults(list);
    ShowTiming(context, list, grid, i);
    ShowOwnerPhone(context, list, grid, i);
    if (IsScriptDevice(list)) ShowDeviceScript(context, list, grid, i, toggles.Script);
    if (AddPluginPropertyFields(context, list, list.Value("PluginProperties"), grid, i)) return;
    AddExtraPropertyFields(context, list, grid, i);
}

void StoreDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    if (OnProgramNode(context)) return ApplyPluginDeviceProperties(context, list, grid);
    try {
        StoreDeviceFields(context, list, grid);
    } catch (const std::exception&) {
        // The list keeps what was written before the failure.
    }
}

void ShowSubDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    grid.Fields.clear();
    size_t i = 0;
    ShowDeviceHead(context, list, grid, i);
    list.SetValue("TypeDevice", "PLUGIN");
    WriteTimingDefaults(list);
    SetIntegerField(grid, i++, context.T("Общие настройки"), context.T("Такт опроса"), 1, 65535,
                    ShowIntegerKey(context, list, "ReadingIntervalTakt", 1));
    AddPluginPropertyFields(context, list, list.Value("PluginProperties"), grid, i);
}

void StoreSubDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    try {
        size_t i = 0;
        StoreDeviceHead(context, list, grid, i);
        list.SetValue("ReadingIntervalTakt", std::to_string(FieldInteger(grid, i++)));
        StorePluginPropertyFields(context, list, list.Value("PluginProperties"), grid, i);
    } catch (const std::exception&) {
        // The list keeps what was written before the failure.
    }
}

}  // namespace qrv::config
