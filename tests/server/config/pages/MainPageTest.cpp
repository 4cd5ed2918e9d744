/*
 * Drives the property page of a Main list, and briefly a Group and an unknown one, through rounds
 * of show, edit and store. Show fills the grid and also writes missing defaults into the property
 * list, so many checks read the list right after it. Edit changes the grid; Store then carries the
 * values to the list, to the edit lock in config and to the fake host, which logs its calls in
 * host.calls. That log accumulates, so it is cleared wherever one store is to be judged alone.
 * ServiceRowsTest finds rows by category as well, because the service sections share captions.
 */
#include "PageTestSupport.h"
#include "config/ConfigMarkers.h"
#include "config/ScriptTextCodec.h"
#include "runtime/ServiceSettings.h"

namespace qrv::config::testing {
namespace {

class MainPageTest : public PageTest {
protected:
    // A Main list with logging on, so that the log rows are shown. Keys such as OpenFromTray and
    // FPPrecisionKoefficient are left out on purpose: Show has to add them with their defaults.
    TPropertyList LoggingMain() {
        return TPropertyList({"Category=Main", "CreateLogFile=true", "MaxSizeRecords=500",
                              "LogInfo=true", "LogError=true", "LogTrace=false", "LogWrite=false",
                              "LogScript=false", "EditorUndoRedo=true"});
    }
};

TEST_F(MainPageTest, FieldsInOrderWithCategories) {
    // The password row follows the lock in config, not a line of the list. Without this the
    // caption Пароль would be missing from the expected rows.
    config.EditLock.CfgPswOn = true;
    TPropertyList main = LoggingMain();
    Show(main);
    // The whole sequence is compared, because captions such as Порт and Разрешение работы occur
    // once per service and only their place tells them apart.
    EXPECT_EQ(
        Captions(),
        (std::vector<std::string>{
            "Комментарий", "Показ окна из трея", "Парольный доступ к редактированию", "Пароль",
            "Функции редактирования Отменить/Вернуть", "Точность", "Таймаут драйверных потоков",
            "Разрешение записи", "Максимальный размер (кб)", "Запись информационных сообщений",
            "Запись ошибок", "Запись командных запросов", "Запись команды WRITE",
            "Запись cообщений от скриптов", "Копировать при перезапуске после падения",
            "Конверсия типа Int64 (UInt64)", "Отключение опроса при отсутствии активных тегов",
            // OPC UA
            "Разрешение работы", "Порт", "Вход по имени и паролю", "Имя пользователя", "Пароль пользователя",
            "Сторожевой таймер", "Период сторожевого таймера (мс)",
            // IEC 104
            "Разрешение работы", "Порт", "Общий адрес ASDU", "Параметр k", "Параметр w", "Таймаут t0 (с)",
            "Таймаут t1 (с)", "Таймаут t2 (с)", "Таймаут t3 (с)", "Тип аналоговых значений",
            "Тип дискретных значений",
            // MQTT
            "Разрешение работы", "Адрес брокера", "Порт", "Период проверки связи (с)", "Идентификатор клиента",
            "Чистая сессия", "Имя пользователя", "Пароль пользователя", "QoS публикации", "QoS подписки",
            "Сохранение сообщений брокером", "Тема завещания", "Текст завещания",
            "Сохранение завещания брокером", "QoS завещания", "Пауза переподключения (с)", "Соединение TLS",
            "Без проверки сертификата брокера", "Сертификат клиента", "Файл сертификата центра",
            "Файл сертификата клиента", "Файл ключа клиента", "Версия протокола", "Версия TLS"}));
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Общие настройки", "Журнал", "OPCDA Сервер", "OPC UA Сервер",
                                                      "IEC104 Сервер", "MQTT Клиент"}));
    EXPECT_EQ(Shown("Парольный доступ к редактированию"), "true");
    EXPECT_EQ(Field("Максимальный размер (кб)").MaxIntValue, 10000);
    // Filling the page is enough to leave the host's log switch on, in step with
    // CreateLogFile=true; no Store has run yet.
    EXPECT_TRUE(host.serverLog);
    EXPECT_EQ(main.Value("OpenFromTray"), "true");
    EXPECT_EQ(main.Value("LogCopyAfterFall"), "false");
    // The grid has a single row for the Int64 conversion, while the list gets a default under two
    // keys.
    EXPECT_EQ(main.Value("ConversionOPCDAInt64"), "string");
    EXPECT_EQ(main.Value("ConversionOPCHDAInt64"), "string");
    EXPECT_EQ(main.Value("OPCDANotActiveTags"), "false");
    EXPECT_EQ(main.Value("FPPrecisionKoefficient"), "6");
}

TEST_F(MainPageTest, MissingUndoRedoAndScanQuantumGetDefaults) {
    host.undo = false;
    // Each pair is the host's quantum and the text expected in the list. 30 becomes 200 but 50 and
    // 10 are kept, so this is no plain lower limit: 10 is smaller than 30 and still passes.
    for (const auto& [quantum, written] : {std::pair{30, "200"}, {50, "50"}, {10, "10"}}) {
        host.quantum = quantum;
        // A new list for each round, so that the key is missing again and its value has to come
        // from the host's quantum.
        TPropertyList main({"Category=Main"});
        Show(main);
        EXPECT_EQ(main.Value("SystemScanningKwant"), written) << quantum;
        EXPECT_EQ(main.Value("EditorUndoRedo"), "true");
        EXPECT_TRUE(host.undo);
        // Show has just turned undo on in the host. It goes off again so that the next round
        // proves the same from the start.
        host.undo = false;
    }
}

TEST_F(MainPageTest, RetiredLineReplacedInPlace) {
    // The old key is in lower case and the two quote entities differ in letter case; both entities
    // must be read as a plain quote.
    TPropertyList main({"Category=Main", "rz9=anything", "Comment=a &QUOT;b&quot;"});
    Show(main);
    // Checked by position: the new line takes the place of the old one instead of going to the
    // end, and the old value is dropped.
    EXPECT_EQ(main.Line(1), "PZ9=false");
    EXPECT_EQ(main.IndexOfName("RZ9"), -1);
    EXPECT_EQ(Shown("Комментарий"), "a \"b\"");
    Store(main);
    // This page stores plain quotes even when the comment was not edited. A Bus node differs: its
    // comment is stored with quote entities.
    EXPECT_EQ(main.Value("Comment"), "a \"b\"");
}

TEST_F(MainPageTest, LevelSwitchesTurnedOnOnlyWhenAllOff) {
    const std::vector<std::string> levels{"LogInfo", "LogError", "LogTrace", "LogWrite",
                                          "LogScript"};
    TPropertyList off({"Category=Main", "CreateLogFile=false"});
    // The level keys are not in the list yet, so SetValue adds them here.
    for (const std::string& key : levels) off.SetValue(key, "false");
    Show(off);
    // Five switches that are all off do not stay so: Show turns each on in the list, although
    // CreateLogFile=false keeps their rows out of the grid.
    for (const std::string& key : levels) EXPECT_EQ(off.Value(key), "true") << key;
    EXPECT_FALSE(HasField("Запись ошибок"));

    TPropertyList one = off;
    for (const std::string& key : levels) one.SetValue(key, "false");
    // One level left on is enough for the others to keep their stored false.
    one.SetValue("LogTrace", "true");
    Show(one);
    EXPECT_EQ(one.Value("LogInfo"), "false");
}

TEST_F(MainPageTest, SwitchingTheEditLockOffForgetsThePassword) {
    config.EditLock.CfgPswOn = true;
    config.EditLock.CfgPsw = "secret";
    // EditorUndoRedo is given, so that Show need not add its default and the call log holds only
    // what the store does.
    TPropertyList main({"Category=Main", "EditorUndoRedo=true", "RZ1=x"});
    Show(main);
    ASSERT_TRUE(HasField("Пароль"));
    Edit("Парольный доступ к редактированию", "false");
    Store(main);
    EXPECT_FALSE(config.EditLock.CfgPswOn);
    // Switching the lock off overwrites the password with the marker in config, and the encoded
    // marker goes to the OPT2 line, so both places agree.
    EXPECT_EQ(config.EditLock.CfgPsw, kNoPasswordMarker);
    EXPECT_EQ(main.Value("OPT2"), EncodeOptText(kNoPasswordMarker));
    // The log was not cleared after Show, so this single entry also proves that filling the page
    // recorded no call.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetModifiedWithSnapshot"}));
    // The store has rebuilt the rows: the password row is gone without another Show.
    EXPECT_FALSE(HasField("Пароль"));
    // An RZ1 line passes through show and store unchanged, unlike the rz9 line, which Show
    // replaces.
    EXPECT_EQ(main.Value("RZ1"), "x");

    Edit("Парольный доступ к редактированию", "true");
    Store(main);
    EXPECT_TRUE(config.EditLock.CfgPswOn);
    EXPECT_TRUE(HasField("Пароль"));
    // Switching the lock on again brings the row back but not the old password; config still holds
    // the marker.
    EXPECT_EQ(config.EditLock.CfgPsw, kNoPasswordMarker);
}

TEST_F(MainPageTest, SwitchingUndoRedoStartsTheStoreAfresh) {
    TPropertyList main({"Category=Main", "EditorUndoRedo=true"});
    Show(main);
    Edit("Функции редактирования Отменить/Вернуть", "false");
    host.calls.clear();
    Store(main);
    // The order is part of the check. The store is opened and a first snapshot saved with undo set
    // to 1, between the two busy cursor calls, and only after that are the undo actions disabled
    // and the setting put to 0.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"SetBusyCursor 1", "OpenUndoStore", "SetEditorUndoRedo 1",
                                        "SaveUndoSnapshot on", "SetBusyCursor 0",
                                        "DisableUndoRedoActions", "SetEditorUndoRedo 0"}));
    EXPECT_EQ(main.Value("EditorUndoRedo"), "false");
    host.calls.clear();
    // List and grid agree after the first store, so a second one has nothing to tell the host.
    Store(main);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(MainPageTest, PrecisionQuantumAndLogSwitchReachTheServer) {
    TPropertyList main({"Category=Main", "EditorUndoRedo=true", "CreateLogFile=false"});
    Show(main);
    Edit("Точность", "3");
    Edit("Таймаут драйверных потоков", "50");
    Store(main);
    // Only the two edited settings reach the host, in the order of their rows. The quantum of 50
    // is passed on and stored as entered.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"SetRequestedPrecision 3", "SetScanQuantum 50"}));
    EXPECT_EQ(main.Value("FPPrecisionKoefficient"), "3");
    EXPECT_EQ(main.Value("SystemScanningKwant"), "50");

    // The size is written straight into the list, because its row can be edited only once logging
    // is on. The store below turns logging on and the row appears.
    main.SetValue("MaxSizeRecords", "100");
    Edit("Разрешение записи", "true");
    Store(main);
    EXPECT_TRUE(host.serverLog);
    ASSERT_TRUE(HasField("Максимальный размер (кб)"));
    Edit("Копировать при перезапуске после падения", "true");
    // Drops the calls of the store that turned logging on, so that only the copy switch is left to
    // compare.
    host.calls.clear();
    Store(main);
    EXPECT_EQ(main.Value("LogCopyAfterFall"), "true");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetLogCopyAfterFall 1"}));
}

TEST_F(MainPageTest, ANonNumericSizeIsNamedAndThePageGoesOnWithItsDefault) {
    testing::UseMainGridTexts(grid);
    TPropertyList main({"Category=Main", "CreateLogFile=true", "MaxSizeRecords=big"});
    Show(main);
    // The message names the bad text, the key and the value shown instead, 100.
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{
                                     "Ошибка: \"big\" не правильное значение ключа MaxSizeRecords: показано значение 100"}));
    EXPECT_EQ(Shown("Максимальный размер (кб)"), "100");
    // The last MQTT row is there, so the filling went on to the end after the bad size.
    EXPECT_EQ(Captions().back(), "Версия TLS");
}

TEST_F(MainPageTest, UnknownCategoryLeavesTheGridEmpty) {
    // A field is put into the grid beforehand, so that an empty grid proves that Show removed it
    // and did not just add nothing.
    SetStringField(grid, 0, "c", "old", "x");
    TPropertyList other({"Category=Other", "Comment=x"});
    const TPropertyList before = other;
    Show(other);
    EXPECT_TRUE(grid.Fields.empty());
    // With no rows and a category without a page, Store has to leave the list equal to its copy.
    Store(other);
    EXPECT_EQ(other, before);
}

TEST_F(MainPageTest, GroupCommentShownAndStoredWithPlainQuotes) {
    TPropertyList group({"Category=Group", "Comment=&Quot;x&quot;"});
    Show(group);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Комментарий"}));
    EXPECT_EQ(Shown("Комментарий"), "\"x\"");
    Store(group);
    EXPECT_EQ(group.Value("Comment"), "\"x\"");
}

// The rows of one service, by their captions, from the first row of its
// category.
class ServiceRowsTest : public MainPageTest {
protected:
    // Category and caption are both needed, as Порт stands in three categories. A miss is recorded
    // as a failure and gives 0, so the test goes on with the first row instead of stopping.
    size_t Row(const std::string& category, const std::string& caption) const {
        for (size_t i = 0; i < grid.Fields.size(); ++i)
            if (grid.Fields[i].Category == category && grid.Fields[i].Name == caption) return i;
        ADD_FAILURE() << category << " / " << caption;
        return 0;
    }
    // The row is looked up at each call, so it is still right after a store that rebuilt the grid
    // and moved the rows.
    void Set(const std::string& category, const std::string& caption, const std::string& text) {
        grid.SetFieldValue(Row(category, caption), text);
    }
};

TEST_F(ServiceRowsTest, AMainWithoutTheKeysGetsTheBuildersDefaults) {
    TPropertyList main({"Category=Main", "CreateLogFile=false"});
    Show(main);
    // Show writes these lines although the three services are off, so a list that was only shown
    // already carries the full defaults.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"OPCUAEnable", "false"}, {"OPCUAPort", "55000"},       {"OPCUAWatchdogPeriod", "5000"},
        {"IEC104Enable", "false"}, {"IEC104_PORT", "2404"},     {"IEC104_CAP", "M_ME_NC_1"},
        {"MQTTEnable", "false"},  {"MQTT_HOST", "127.0.0.1"},  {"MQTT_PORT", "1883"},
        {"MQTTTrustServerCertificate", "false"}, {"MQTTVersionTLS", "tlsv1.2"}};
    for (const auto& [key, value] : keys) EXPECT_EQ(main.Value(key), value) << key;
    // No line: the files of the server's certificate folder.
    EXPECT_EQ(main.IndexOfName("MQTTCaFile"), -1);
    // A password line is not added either; it appears once a password has been set.
    EXPECT_EQ(main.IndexOfName("OPCUAPassword"), -1);
    // A show and a store change no line.
    const std::vector<std::string> shown = main.Lines();
    Store(main);
    EXPECT_EQ(main.Lines(), shown);
    // Shown takes the first row with this caption, the OPC UA one. With no password stored it
    // holds the prompt.
    EXPECT_EQ(Shown("Пароль пользователя"), "Ввод пароля...");
}

TEST_F(ServiceRowsTest, WhatIsSetIsStoredAsTheRunTimeBuilderReadsIt) {
    TPropertyList main({"Category=Main"});
    Show(main);
    const std::string ua = "OPC UA Сервер", iec = "IEC104 Сервер", mqtt = "MQTT Клиент";
    Set(ua, "Разрешение работы", "true");
    Set(ua, "Порт", "4840");
    Set(ua, "Вход по имени и паролю", "true");
    Set(ua, "Имя пользователя", "op");
    // A password with a space and letters outside ASCII checks that the encoding brings back each
    // character.
    Set(ua, "Пароль пользователя", "секрет 1");
    Set(ua, "Период сторожевого таймера (мс)", "2500");
    Set(iec, "Разрешение работы", "true");
    Set(iec, "Порт", "2405");
    Set(iec, "Параметр k", "6");
    Set(mqtt, "Разрешение работы", "true");
    Set(mqtt, "Порт", "1884");
    Set(mqtt, "Пароль пользователя", "pw");
    Set(mqtt, "QoS публикации", "2");
    Set(mqtt, "Файл сертификата центра", "/etc/ca.crt");
    Store(main);
    // Reading the list back with the run-time reader checks both sides of the format at once. The
    // second argument is the folder for certificate files that have no line of their own.
    const TServiceSettings read = ReadServiceSettings(main, "/certificates");
    EXPECT_TRUE(read.OPCUA.Enabled);
    EXPECT_EQ(read.OPCUA.Port, 4840);
    EXPECT_TRUE(read.OPCUA.Authentication);
    EXPECT_EQ(read.OPCUA.UserName, "op");
    EXPECT_EQ(read.OPCUA.Password, "секрет 1");
    // The line holds the password encoded: its readable text is not found in it, while the reader
    // above returned it whole.
    EXPECT_EQ(main.Value("OPCUAPassword").find("секрет"), std::string::npos);
    EXPECT_EQ(read.OPCUA.WatchdogPeriod, 2500u);
    EXPECT_TRUE(read.IEC104Enabled);
    EXPECT_EQ(read.IEC104.Port, 2405);
    EXPECT_EQ(read.IEC104.K, 6);
    EXPECT_TRUE(read.MQTTEnabled);
    EXPECT_EQ(read.MQTT.Port, 1884);
    EXPECT_EQ(read.MQTT.Password, "pw");
    EXPECT_EQ(read.MQTT.Qos, 2);
    EXPECT_EQ(read.MQTT.CaFile, "/etc/ca.crt");
    // No client certificate file was set, so its path is made from the folder passed to the
    // reader; the CA file set above is used as given.
    EXPECT_EQ(read.MQTT.CertFile, "/certificates/client.crt");
    // The design-time switches follow, both ways.
    EXPECT_TRUE(host.iec104);
    EXPECT_TRUE(host.mqtt);
    Show(main);
    // The prompt also stands there when a password is stored, so the grid does not give out its
    // text.
    EXPECT_EQ(Shown("Пароль пользователя"), "Ввод пароля...");
    // One service is switched off alone, to show that the host's MQTT switch does not follow the
    // IEC 104 one.
    Set(iec, "Разрешение работы", "false");
    Store(main);
    EXPECT_FALSE(host.iec104);
    EXPECT_TRUE(host.mqtt);
}

// A number the builder would not read shows, and then stores, its default.
TEST_F(ServiceRowsTest, ABadNumberShowsTheDefault) {
    // Text that is no number, a value below the port range and one above 65535 must all end in the
    // default. Порт is found first in the OPC UA section, which is the row meant here.
    for (const char* stored : {"x", "0", "70000"}) {
        TPropertyList main({"Category=Main", std::string("OPCUAPort=") + stored});
        Show(main);
        EXPECT_EQ(Shown("Порт"), "55000") << stored;
    }
}

}  // namespace
}  // namespace qrv::config::testing
