#include "PageTestSupport.h"
#include "config/ConfigMarkers.h"
#include "config/ScriptTextCodec.h"

namespace qrv::config::testing {
namespace {

class MainPageTest : public PageTest {
protected:
    TPropertyList LoggingMain() {
        return TPropertyList({"Category=Main", "CreateLogFile=true", "MaxSizeRecords=500",
                              "LogInfo=true", "LogError=true", "LogTrace=false", "LogWrite=false",
                              "LogScript=false", "EditorUndoRedo=true"});
    }
};

TEST_F(MainPageTest, FieldsInOrderWithCategories) {
    config.EditLock.CfgPswOn = true;
    TPropertyList main = LoggingMain();
    Show(main);
    EXPECT_EQ(
        Captions(),
        (std::vector<std::string>{
            "Комментарий", "Показ окна из трея", "Парольный доступ к редактированию", "Пароль",
            "Функции редактирования Отменить/Вернуть", "Точность", "Таймаут драйверных потоков",
            "Разрешение записи", "Mаксимальный размер (кб)", "Запись информационных сообщений",
            "Запись ошибок", "Запись командных запросов", "Запись команды WRITE",
            "Запись cообщений от скриптов", "Копировать при перезапуске после падения",
            "Конверсия типа Int64 (UInt64)", "Отключение опроса при отсутствии активных тегов"}));
    EXPECT_EQ(Categories(),
              (std::vector<std::string>{"Общие настройки", "Журнал", "OPCDA Сервер"}));
    EXPECT_EQ(Shown("Парольный доступ к редактированию"), "true");
    EXPECT_EQ(Field("Mаксимальный размер (кб)").MaxIntValue, 10000);
    EXPECT_TRUE(host.serverLog);
    EXPECT_EQ(main.Value("OpenFromTray"), "true");
    EXPECT_EQ(main.Value("LogCopyAfterFall"), "false");
    EXPECT_EQ(main.Value("ConversionOPCDAInt64"), "string");
    EXPECT_EQ(main.Value("ConversionOPCHDAInt64"), "string");
    EXPECT_EQ(main.Value("OPCDANotActiveTags"), "false");
    EXPECT_EQ(main.Value("FPPrecisionKoefficient"), "6");
}

TEST_F(MainPageTest, MissingUndoRedoAndScanQuantumGetDefaults) {
    host.undo = false;
    for (const auto& [quantum, written] : {std::pair{30, "200"}, {50, "50"}, {10, "10"}}) {
        host.quantum = quantum;
        TPropertyList main({"Category=Main"});
        Show(main);
        EXPECT_EQ(main.Value("SystemScanningKwant"), written) << quantum;
        EXPECT_EQ(main.Value("EditorUndoRedo"), "true");
        EXPECT_TRUE(host.undo);
        host.undo = false;
    }
}

TEST_F(MainPageTest, RetiredLineReplacedInPlace) {
    TPropertyList main({"Category=Main", "rz9=anything", "Comment=a &QUOT;b&quot;"});
    Show(main);
    EXPECT_EQ(main.Line(1), "PZ9=false");
    EXPECT_EQ(main.IndexOfName("RZ9"), -1);
    EXPECT_EQ(Shown("Комментарий"), "a \"b\"");
    Store(main);
    EXPECT_EQ(main.Value("Comment"), "a \"b\"");
}

TEST_F(MainPageTest, LevelSwitchesTurnedOnOnlyWhenAllOff) {
    const std::vector<std::string> levels{"LogInfo", "LogError", "LogTrace", "LogWrite",
                                          "LogScript"};
    TPropertyList off({"Category=Main", "CreateLogFile=false"});
    for (const std::string& key : levels) off.SetValue(key, "false");
    Show(off);
    for (const std::string& key : levels) EXPECT_EQ(off.Value(key), "true") << key;
    EXPECT_FALSE(HasField("Запись ошибок"));

    TPropertyList one = off;
    for (const std::string& key : levels) one.SetValue(key, "false");
    one.SetValue("LogTrace", "true");
    Show(one);
    EXPECT_EQ(one.Value("LogInfo"), "false");
}

TEST_F(MainPageTest, SwitchingTheEditLockOffForgetsThePassword) {
    config.EditLock.CfgPswOn = true;
    config.EditLock.CfgPsw = "secret";
    TPropertyList main({"Category=Main", "EditorUndoRedo=true", "RZ1=x"});
    Show(main);
    ASSERT_TRUE(HasField("Пароль"));
    Edit("Парольный доступ к редактированию", "false");
    Store(main);
    EXPECT_FALSE(config.EditLock.CfgPswOn);
    EXPECT_EQ(config.EditLock.CfgPsw, kNoPasswordMarker);
    EXPECT_EQ(main.Value("OPT2"), EncodeOptText(kNoPasswordMarker));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetModifiedWithSnapshot"}));
    EXPECT_FALSE(HasField("Пароль"));
    EXPECT_EQ(main.Value("RZ1"), "x");

    Edit("Парольный доступ к редактированию", "true");
    Store(main);
    EXPECT_TRUE(config.EditLock.CfgPswOn);
    EXPECT_TRUE(HasField("Пароль"));
    EXPECT_EQ(config.EditLock.CfgPsw, kNoPasswordMarker);
}

TEST_F(MainPageTest, SwitchingUndoRedoStartsTheStoreAfresh) {
    TPropertyList main({"Category=Main", "EditorUndoRedo=true"});
    Show(main);
    Edit("Функции редактирования Отменить/Вернуть", "false");
    host.calls.clear();
    Store(main);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"SetBusyCursor 1", "OpenUndoStore", "SetEditorUndoRedo 1",
                                        "SaveUndoSnapshot on", "SetBusyCursor 0",
                                        "DisableUndoRedoActions", "SetEditorUndoRedo 0"}));
    EXPECT_EQ(main.Value("EditorUndoRedo"), "false");
    host.calls.clear();
    Store(main);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(MainPageTest, PrecisionQuantumAndLogSwitchReachTheServer) {
    TPropertyList main({"Category=Main", "EditorUndoRedo=true", "CreateLogFile=false"});
    Show(main);
    Edit("Точность", "3");
    Edit("Таймаут драйверных потоков", "50");
    Store(main);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"SetRequestedPrecision 3", "SetScanQuantum 50"}));
    EXPECT_EQ(main.Value("FPPrecisionKoefficient"), "3");
    EXPECT_EQ(main.Value("SystemScanningKwant"), "50");

    main.SetValue("MaxSizeRecords", "100");
    Edit("Разрешение записи", "true");
    Store(main);
    EXPECT_TRUE(host.serverLog);
    ASSERT_TRUE(HasField("Mаксимальный размер (кб)"));
    Edit("Копировать при перезапуске после падения", "true");
    host.calls.clear();
    Store(main);
    EXPECT_EQ(main.Value("LogCopyAfterFall"), "true");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetLogCopyAfterFall 1"}));
}

TEST_F(MainPageTest, NonNumericSizeStopsThePageWithTheValidityMessage) {
    testing::UseMainGridTexts(grid);
    TPropertyList main({"Category=Main", "CreateLogFile=true", "MaxSizeRecords=big"});
    Show(main);
    EXPECT_EQ(Captions().back(), "Разрешение записи");
    EXPECT_EQ(notifier.messages,
              (std::vector<std::string>{"Ошибка: \"big\" не правильное значение"}));
    EXPECT_EQ(grid.Categories().size(), 2u);
}

TEST_F(MainPageTest, UnknownCategoryLeavesTheGridEmpty) {
    SetStringField(grid, 0, "c", "old", "x");
    TPropertyList other({"Category=Other", "Comment=x"});
    const TPropertyList before = other;
    Show(other);
    EXPECT_TRUE(grid.Fields.empty());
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

}  // namespace
}  // namespace qrv::config::testing
