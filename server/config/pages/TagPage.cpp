#include "config/pages/TagPage.h"

#include "config/FieldSetters.h"
#include "config/pages/DevicePages.h"
#include "config/pages/PageFields.h"
#include "config/pages/PluginPropertyFields.h"
#include "config/pages/PropertyPages.h"
#include "runtime/KeyReaders.h"

namespace qrv::config {

namespace {

constexpr const char* kBool = "false,true";
constexpr long double kLimit = 10000000;

struct TTagKind {
    bool Scalable = false;
    bool Iec104Type = false;
    bool Bool = false;
    bool ScriptDevice = false;
    bool ReadOnly = false;
    bool WriteOnly = false;
};

TTagKind KindOf(TPageContext& context, const TPropertyList& list) {
    const std::string type = LowerText(list.Value("Type"));
    const bool text = type == "string" || type == "datetime" || type == "bytestring";
    const TPropertyList* node = context.Host.SelectedNodeProperties();
    const TPropertyList* device = context.Host.SelectedDeviceProperties();
    TTagKind kind;
    kind.Bool = type == "bool";
    kind.Scalable = !text && !kind.Bool;
    kind.Iec104Type = !text;
    kind.ScriptDevice = node && device && LowerText(device->Value("NameDevice")) == "script";
    kind.ReadOnly = list.Value("Access") == "ReadOnly";
    kind.WriteOnly = list.Value("Access") == "WriteOnly";
    return kind;
}

std::string Formatted(TPageContext& context, const FieldSet& grid, size_t index) {
    return context.Host.FormatDoubleByPrecision(double(FieldExtended(grid, index)));
}

// A factor or offset that is no number is replaced by its default first.
double FactorValue(TPropertyList& list, std::string_view key, std::string_view fallback) {
    if (const auto value = ReadReal(list.Value(key))) return *value;
    list.SetValue(key, fallback);
    return ShowReal(fallback);
}

class TTagPage {
public:
    TTagPage(TPageContext& context, TPropertyList& list, FieldSet& grid)
        : context_(context),
          list_(list),
          grid_(grid),
          kind_(KindOf(context, list)),
          toggles_(context.State.PageToggles) {}

    void Show() {
        grid_.Fields.clear();
        AddChoice(context_.T("Общие настройки"), "Включен в работу", "Enabled");
        SetLogFileField(i_, list_, grid_, context_.Host.ServerLogEnabled());
        if (kind_.Scalable && !kind_.ScriptDevice) ShowService();
        if (kind_.ScriptDevice) ShowScripts();
        ShowHistory();
        SetDefault(list_, "ReadAfterWrite", "false");
        if (!kind_.ReadOnly)
            AddChoice(context_.T("Дополнительные настройки"), "Чтение сразу после записи",
                      "ReadAfterWrite");
        WriteIec104Defaults();
        if (context_.Host.IEC104Enabled() && kind_.Iec104Type) ShowIec104();
        if (context_.Host.MQTTEnabled()) ShowMqtt();
        AddPluginPropertyFields(context_, list_, list_.Value("PluginProperties"), grid_, i_);
    }

    void Store() {
        list_.SetValue("Enabled", FieldItem(grid_, i_++));
        StoreLogFileField(i_, list_, grid_, context_.Host.ServerLogEnabled());
        if (kind_.Scalable && !kind_.ScriptDevice && StoreService()) return;
        if (kind_.ScriptDevice && StoreScripts()) return;
        if (StoreHistory()) return;
        if (!kind_.ReadOnly) list_.SetValue("ReadAfterWrite", FieldItem(grid_, i_++));
        if (context_.Host.IEC104Enabled() && kind_.Iec104Type && StoreIec104()) return;
        if (context_.Host.MQTTEnabled() && StoreMqtt()) return;
        StorePluginPropertyFields(context_, list_, list_.Value("PluginProperties"), grid_, i_);
    }

private:
    void AddChoice(const std::string& category, std::string_view caption, std::string_view key,
                   std::string_view items = kBool) {
        SetBoolField(grid_, i_++, category, context_.T(caption), items, list_.Value(key));
    }

    // A choice of "false,true" whose value decides which fields follow.
    bool AddToggle(const std::string& category, std::string_view caption, std::string_view key) {
        AddChoice(category, caption, key);
        return GetBoolValue(key, list_);
    }

    void AddBound(const std::string& category, std::string_view caption, std::string_view key) {
        SetExtendedField(grid_, i_++, category, context_.T(caption), -kLimit, kLimit,
                         ShowRealKey(context_, list_, key, 0));
    }

    void ShowService() {
        const std::string category = context_.T("Сервис");
        toggles_.Scaling = AddToggle(category, "Переcчет (A*X + B)", "TegCalculation");
        if (toggles_.Scaling) {
            SetExtendedField(grid_, i_++, category, context_.T("Коэффициент А"), -kLimit, kLimit,
                             FactorValue(list_, "KoffA", "1.0"));
            SetExtendedField(grid_, i_++, category, context_.T("Коэффициент B"), -kLimit, kLimit,
                             FactorValue(list_, "KoffB", "0.0"));
            SetCalcScaleField(grid_, i_++, category, context_.T("Пересчет"), "");
        }
        SetDefault(list_, "IsBoundMin", "false");
        SetDefault(list_, "BoundMin", "0");
        toggles_.LowerBound =
            AddToggle(category, "Ограничение минимального значения", "IsBoundMin");
        if (toggles_.LowerBound) AddBound(category, "Допустимое минимальное значение", "BoundMin");
        SetDefault(list_, "IsBoundMax", "false");
        SetDefault(list_, "BoundMax", "100");
        toggles_.UpperBound =
            AddToggle(category, "Ограничение максимального значения", "IsBoundMax");
        if (toggles_.UpperBound) AddBound(category, "Допустимое максимальное значение", "BoundMax");
    }

    void ShowScripts() {
        const std::string category = context_.T("Скрипт");
        if (kind_.WriteOnly) {
            list_.SetValue("EnableProgramAfterTagRead", "False");
        } else {
            toggles_.ReadScript = AddToggle(category, "Разрешение выполнения скрипта после чтения",
                                            "EnableProgramAfterTagRead");
            if (toggles_.ReadScript)
                SetEditScriptField(grid_, i_++, category,
                                   context_.T("Редактирование кода скрипта чтения"),
                                   list_.Value("SourceCodeRead"));
        }
        if (kind_.ReadOnly) {
            list_.SetValue("EnableProgramBeforeTagWrite", "False");
        } else {
            toggles_.WriteScript =
                AddToggle(category, "Разрешение выполнения скрипта перед записью",
                          "EnableProgramBeforeTagWrite");
            if (toggles_.WriteScript)
                SetEditScriptField(grid_, i_++, category,
                                   context_.T("Редактирование кода скрипта записи"),
                                   list_.Value("SourceCodeWrite"));
        }
    }

    void ShowHistory() {
        const std::string category = "HDA";
        toggles_.HDA = AddToggle(category, "HDA доступ", "IsHDA");
        if (!toggles_.HDA) return;
        SetIntegerField(grid_, i_++, category,
                        context_.T("Количество записей в архиве (100 - 4080)"), 100, 4080,
                        ShowIntegerKey(context_, list_, "HDACountRecords", 1000));
        SetListComboField(grid_, i_++, category, context_.T("Автоматическая запись"), "true,false",
                          list_, "HDASaveAutomatic");
        SetListComboField(grid_, i_++, category, context_.T("Запись по изменению значения тега"),
                          kBool, list_, "HDASaveIfChange");
    }

    void WriteIec104Defaults() {
        SetDefault(list_, "IEC104_Connect", "false");
        SetDefault(list_, "IEC104_Address", "1");
        SetDefault(list_, "IEC104_Reason", "true");
        SetDefault(list_, "IEC104_Write", kind_.ReadOnly ? "false" : "true");
        SetDefault(list_, "IEC104_SendType", "AS_IN_SERVER");
    }

    void ShowIec104() {
        const std::string category = context_.T("IEC104 Сервер");
        toggles_.IEC104 = AddToggle(category, "Отображать в сервере", "IEC104_Connect");
        if (!toggles_.IEC104) return;
        SetIntegerField(grid_, i_++, category, context_.T("МЭК Адрес"), 0, 100000000,
                        ShowIntegerKey(context_, list_, "IEC104_Address", 1));
        AddChoice(category, "Передача по изменению", "IEC104_Reason");
        AddChoice(category, "Разрешение записи значения", "IEC104_Write");
        if (!kind_.Bool)
            AddChoice(category, "Тип команды передачи", "IEC104_SendType",
                      "AS_IN_SERVER,M_DP_NA_1,M_DP_TB_1,M_DP_TA_1");
    }

    void ShowMqtt() {
        const std::string category = context_.T("MQTT Клиент");
        toggles_.Publish = AddToggle(category, "Publish", "MQTT_Publish");
        if (toggles_.Publish) {
            SetStringField(grid_, i_++, category, context_.T("Publish topic"),
                           list_.Value("MQTT_PublishTopic"));
            AddChoice(category, "Publish on change", "MQTT_PublishOnChange");
        }
        toggles_.Subscribe = AddToggle(category, "Subscribe", "MQTT_Subscribe");
        if (toggles_.Subscribe)
            SetStringField(grid_, i_++, category, context_.T("Subscribe topic"),
                           list_.Value("MQTT_SubscribeTopic"));
    }

    bool Toggle(std::string_view key, bool shown) {
        return StoreToggle(context_, list_, grid_, i_, key, shown);
    }

    void StoreItems(std::initializer_list<const char*> keys) {
        for (const char* key : keys) list_.SetValue(key, FieldItem(grid_, i_++));
    }

    // True when the store ended by showing the page again.
    bool StoreService() {
        list_.SetValue("TegCalculation", FieldItem(grid_, i_++));
        if (GetBoolValue("TegCalculation", list_) != toggles_.Scaling) {
            SetDefault(list_, "KoffA", "1");
            SetDefault(list_, "KoffB", "0");
            ShowObjectProperties(context_, list_, grid_);
            return true;
        }
        if (toggles_.Scaling) StoreFactors();
        if (Toggle("IsBoundMin", toggles_.LowerBound)) return true;
        if (toggles_.LowerBound) list_.SetValue("BoundMin", Formatted(context_, grid_, i_++));
        if (Toggle("IsBoundMax", toggles_.UpperBound)) return true;
        if (toggles_.UpperBound) list_.SetValue("BoundMax", Formatted(context_, grid_, i_++));
        return false;
    }

    // The scale text is there only after the linear-scale dialog confirmed
    // it; the page then shows the new factors and the store goes on.
    void StoreFactors() {
        list_.SetValue("KoffA", Formatted(context_, grid_, i_++));
        list_.SetValue("KoffB", Formatted(context_, grid_, i_++));
        const std::string scale = FieldText(grid_, i_++);
        if (!context_.ScaleDialogConfirmed || scale.empty()) return;
        const size_t semicolon = scale.find(';');
        list_.SetValue("KoffA", scale.substr(0, semicolon));
        list_.SetValue("KoffB",
                       semicolon == scale.npos ? std::string() : scale.substr(semicolon + 1));
        context_.ScaleDialogConfirmed = false;
        ShowObjectProperties(context_, list_, grid_);
    }

    bool StoreScripts() {
        if (kind_.WriteOnly) {
            list_.SetValue("EnableProgramAfterTagRead", "False");
        } else {
            if (Toggle("EnableProgramAfterTagRead", toggles_.ReadScript)) return true;
            if (toggles_.ReadScript) list_.SetValue("SourceCodeRead", FieldText(grid_, i_++));
        }
        if (kind_.ReadOnly) {
            list_.SetValue("EnableProgramBeforeTagWrite", "False");
            return false;
        }
        if (Toggle("EnableProgramBeforeTagWrite", toggles_.WriteScript)) return true;
        if (toggles_.WriteScript) list_.SetValue("SourceCodeWrite", FieldText(grid_, i_++));
        return false;
    }

    bool StoreHistory() {
        if (Toggle("IsHDA", toggles_.HDA)) return true;
        if (!toggles_.HDA) return false;
        list_.SetValue("HDACountRecords", std::to_string(FieldInteger(grid_, i_++)));
        StoreItems({"HDASaveAutomatic", "HDASaveIfChange"});
        return false;
    }

    bool StoreIec104() {
        if (Toggle("IEC104_Connect", toggles_.IEC104)) return true;
        if (!toggles_.IEC104) return false;
        list_.SetValue("IEC104_Address", std::to_string(FieldInteger(grid_, i_++)));
        StoreItems({"IEC104_Reason", "IEC104_Write"});
        if (!kind_.Bool) StoreItems({"IEC104_SendType"});
        return false;
    }

    bool StoreMqtt() {
        if (Toggle("MQTT_Publish", toggles_.Publish)) return true;
        if (toggles_.Publish) {
            list_.SetValue("MQTT_PublishTopic", FieldText(grid_, i_++));
            StoreItems({"MQTT_PublishOnChange"});
        }
        if (Toggle("MQTT_Subscribe", toggles_.Subscribe)) return true;
        if (toggles_.Subscribe) list_.SetValue("MQTT_SubscribeTopic", FieldText(grid_, i_++));
        return false;
    }

    TPageContext& context_;
    TPropertyList& list_;
    FieldSet& grid_;
    const TTagKind kind_;
    TPageToggles& toggles_;
    size_t i_ = 0;
};

}  // namespace

void ShowTagProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    TTagPage(context, list, grid).Show();
}

void StoreTagProperties(TPageContext& context, TPropertyList& list, FieldSet& grid) {
    try {
        TTagPage(context, list, grid).Store();
    } catch (const std::exception&) {
        // The list keeps what was written before the failure.
    }
}

}  // namespace qrv::config
