#include "config/pages/MainServiceRows.h"

#include <string>
#include <vector>

#include "config/FieldSetters.h"
#include "config/ScriptTextCodec.h"
#include "config/pages/PageFields.h"
#include "runtime/KeyReaders.h"
#include "runtime/ServiceSettings.h"

namespace qrv::config {

namespace {

constexpr const char* kBool = "false,true";
constexpr const char* kQos = "0,1,2";

enum class TRowKind { Switch, Number, Qos, Text, Password, EncodedPassword };

struct TServiceRow {
    const char* Category;
    const char* Key;
    const char* Caption;
    TRowKind Kind;
    // The builder's default, written where the key is missing.
    std::string Default;
    int64_t Minimum = 0;
    int64_t Maximum = 0;
};

std::string Flag(bool on) { return on ? "true" : "false"; }

std::vector<TServiceRow> ServiceRows() {
    const TServiceSettings d;
    const TMQTTSettings& m = d.MQTT;
    const TIEC104Settings& iec = d.IEC104;
    const auto n = [](int64_t value) { return std::to_string(value); };
    using K = TRowKind;
    constexpr const char* ua = "OPC UA Сервер";
    constexpr const char* iec104 = "IEC104 Сервер";
    constexpr const char* mqtt = "MQTT Клиент";
    return {
        {ua, "OPCUAEnable", "Разрешение работы", K::Switch, Flag(d.OPCUA.Enabled)},
        {ua, "OPCUAPort", "Порт", K::Number, n(d.OPCUA.Port), 1, 65535},
        {ua, "OPCUAAuthentication", "Вход по имени и паролю", K::Switch, Flag(d.OPCUA.Authentication)},
        {ua, "OPCUAUserName", "Имя пользователя", K::Text, d.OPCUA.UserName},
        {ua, "OPCUAPassword", "Пароль пользователя", K::EncodedPassword, ""},
        {ua, "OPCUAWatchdog", "Сторожевой таймер", K::Switch, Flag(d.OPCUA.Watchdog)},
        {ua, "OPCUAWatchdogPeriod", "Период сторожевого таймера (мс)", K::Number, n(d.OPCUA.WatchdogPeriod), 0,
         INT32_MAX},
        {iec104, "IEC104Enable", "Разрешение работы", K::Switch, Flag(d.IEC104Enabled)},
        {iec104, "IEC104_PORT", "Порт", K::Number, n(iec.Port), 1, 65535},
        {iec104, "IEC104_ASDU", "Общий адрес ASDU", K::Number, n(iec.Asdu), 1, 65535},
        {iec104, "IEC104_K", "Параметр k", K::Number, n(iec.K), 1, 32767},
        {iec104, "IEC104_W", "Параметр w", K::Number, n(iec.W), 1, 32767},
        {iec104, "IEC104_T0", "Таймаут t0 (с)", K::Number, n(iec.T0), 1, 255},
        {iec104, "IEC104_T1", "Таймаут t1 (с)", K::Number, n(iec.T1), 1, 255},
        {iec104, "IEC104_T2", "Таймаут t2 (с)", K::Number, n(iec.T2), 1, 255},
        {iec104, "IEC104_T3", "Таймаут t3 (с)", K::Number, n(iec.T3), 1, 255},
        {iec104, "IEC104_CAP", "Тип аналоговых значений", K::Text, iec.DefaultAnalogType},
        {iec104, "IEC104_CDP", "Тип дискретных значений", K::Text, iec.DefaultDiscreteType},
        {mqtt, "MQTTEnable", "Разрешение работы", K::Switch, Flag(d.MQTTEnabled)},
        {mqtt, "MQTT_HOST", "Адрес брокера", K::Text, m.Host},
        {mqtt, "MQTT_PORT", "Порт", K::Number, n(m.Port), 1, 65535},
        {mqtt, "MQTT_KEEPALIVE", "Период проверки связи (с)", K::Number, n(m.KeepAlive), 0, 65535},
        {mqtt, "MQTT_USERID", "Идентификатор клиента", K::Text, m.UserId},
        {mqtt, "MQTT_CLEANSESSION", "Чистая сессия", K::Switch, Flag(m.CleanSession)},
        {mqtt, "MQTT_USERNAME", "Имя пользователя", K::Text, m.UserName},
        {mqtt, "MQTT_PASSWORD", "Пароль пользователя", K::Password, m.Password},
        {mqtt, "MQTT_QOS", "QoS публикации", K::Qos, n(m.Qos)},
        {mqtt, "MQTT_SUBQOS", "QoS подписки", K::Qos, n(m.SubQos)},
        {mqtt, "MQTT_RETAIN", "Сохранение сообщений брокером", K::Switch, Flag(m.Retain)},
        {mqtt, "MQTT_WILLTOPIC", "Тема завещания", K::Text, m.WillTopic},
        {mqtt, "MQTT_WILLPAYLOAD", "Текст завещания", K::Text, m.WillPayload},
        {mqtt, "MQTT_WILLRETAIN", "Сохранение завещания брокером", K::Switch, Flag(m.WillRetain)},
        {mqtt, "MQTT_WILLQOS", "QoS завещания", K::Qos, n(m.WillQos)},
        {mqtt, "MQTT_ReconnectTimeOut", "Пауза переподключения (с)", K::Number, n(m.ReconnectTimeOut), 1, 3600},
        {mqtt, "MQTTUseTLS", "Соединение TLS", K::Switch, Flag(m.UseTLS)},
        {mqtt, "MQTTTrustServerCertificate", "Без проверки сертификата брокера", K::Switch,
         Flag(m.TrustServerCertificate)},
        {mqtt, "MQTTUseSSL", "Сертификат клиента", K::Switch, Flag(m.UseSSL)},
        // Empty: the files of the server's MQTT certificate folder.
        {mqtt, "MQTTCaFile", "Файл сертификата центра", K::Text, ""},
        {mqtt, "MQTTCertFile", "Файл сертификата клиента", K::Text, ""},
        {mqtt, "MQTTKeyFile", "Файл ключа клиента", K::Text, ""},
        {mqtt, "MQTTVersionProtocol", "Версия протокола", K::Text, m.VersionProtocol},
        {mqtt, "MQTTVersionTLS", "Версия TLS", K::Text, m.VersionTLS},
    };
}

// A number the builder would not read shows its default.
int64_t ShownNumber(const TPropertyList& list, const TServiceRow& row) {
    const auto value = ParseWholeNumber(list.Value(row.Key));
    if (!value || *value < row.Minimum || *value > row.Maximum) return ShowInteger(row.Default);
    return *value;
}

void ShowRow(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t i, const TServiceRow& row) {
    const std::string category = context.T(row.Category);
    const std::string caption = context.T(row.Caption);
    SetDefault(list, row.Key, row.Default);
    switch (row.Kind) {
        case TRowKind::Switch:
            return SetBoolField(grid, i, category, caption, kBool, list.Value(row.Key));
        case TRowKind::Qos:
            return SetBoolField(grid, i, category, caption, kQos, list.Value(row.Key));
        case TRowKind::Number:
            return SetIntegerField(grid, i, category, caption, row.Minimum, row.Maximum, ShownNumber(list, row));
        case TRowKind::Text:
            return SetStringField(grid, i, category, caption, list.Value(row.Key));
        case TRowKind::Password:
            return SetPasswordField(grid, i, category, caption, list.Value(row.Key));
        case TRowKind::EncodedPassword:
            return SetPasswordField(grid, i, category, caption, DecodeOptText(list.Value(row.Key)));
    }
}

std::string StoredValue(const FieldSet& grid, size_t i, const TServiceRow& row) {
    switch (row.Kind) {
        case TRowKind::Switch:
        case TRowKind::Qos:
            return FieldItem(grid, i);
        case TRowKind::Number:
            return std::to_string(FieldInteger(grid, i));
        case TRowKind::Text:
        case TRowKind::Password:
            return FieldText(grid, i);
        case TRowKind::EncodedPassword: {
            const std::string& password = FieldText(grid, i);
            return password.empty() ? std::string() : EncodeOptText(password);
        }
    }
    return {};
}

}  // namespace

void ShowServiceRows(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i) {
    for (const TServiceRow& row : ServiceRows()) ShowRow(context, list, grid, i++, row);
}

void StoreServiceRows(TPageContext& context, TPropertyList& list, const FieldSet& grid, size_t& i) {
    for (const TServiceRow& row : ServiceRows()) list.SetValue(row.Key, StoredValue(grid, i++, row));
    // The design-time state of the switches follows the keys.
    context.Host.SetServiceSwitches(ReadBoolKeyOrDefault("IEC104Enable", list, false),
                                    ReadBoolKeyOrDefault("MQTTEnable", list, false));
}

}  // namespace qrv::config
