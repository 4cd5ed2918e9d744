// Journeys of the editing commands through the real qrv from its build
// folder, on the toolkit's offscreen screen and on an X server with a
// window manager, driven only by clicks, keys and typed text: the commands
// after a stop are those of the element then shown, and New never drops a
// changed project unasked; over the bundled demo project, the window edits
// its device and tags like its own, a device file without levels imports
// and runs, and a topic file brings back the topics as typed. Its data lies
// below a temporary PROGRAMDATA.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <cjson/cJSON.h>

#include "QrvJourneyStart.h"
#include "SavedProjectLines.h"
#include "config/ConfigContext.h"
#include "config/JsonDocument.h"
#include "config/ProjectFile.h"
#include "config/ScriptTextCodec.h"
#include "support/CrashDumps.h"
#include "support/ProgramRun.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "support/UiDesktop.h"
#include "win/Process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An element of the demo in the export files' form: children as "node"
// members, scripts encoded; names get the prefix.
cJSON* ExportElement(const cJSON* demo, const std::string& prefix) {
    cJSON* element = cJSON_CreateObject();
    for (const cJSON* m = demo->child; m; m = m->next) {
        const std::string key = m->string;
        if (key == "children") {
            for (const cJSON* child = m->child; child; child = child->next)
                cJSON_AddItemToObject(element, "node", ExportElement(child, prefix));
        } else if (cJSON_IsArray(m)) {
            std::string script;
            for (const cJSON* line = m->child; line; line = line->next) script += std::string(line->valuestring) + "\r\n";
            cJSON_AddStringToObject(element, key.c_str(), qrv::config::EncodeScriptText(script).c_str());
        } else {
            const std::string value = key == "NameInTree" ? prefix + m->valuestring : m->valuestring;
            cJSON_AddStringToObject(element, key.c_str(), value.c_str());
        }
    }
    return element;
}

// The demo's device as another tool exports it: every key the window writes
// but no Level, and its script off.
std::string DeviceFileWithoutLevels() {
    const qrv::config::JsonPtr demo = qrv::config::ParseJson(ReadWholeFile(QRV_DEMO_PROJECT));
    const cJSON* node = cJSON_GetObjectItem(demo.get(), "children")->child;
    const cJSON* device = cJSON_GetObjectItem(node, "children")->child;
    qrv::config::JsonPtr file = qrv::config::MakeJsonObject();
    cJSON* element = ExportElement(device, "Imported");
    cJSON_ReplaceItemInObject(element, "EnableScript", cJSON_CreateString("false"));
    cJSON_AddItemToObject(file.get(), "node", element);
    return qrv::config::PrintJson(file.get()).value_or("");
}

// A PROGRAM node of the SCRIPT protocol from the ribbon, its device from
// the node's menu and two protocol tags, Tag and Tag1, from the device's.
constexpr const char* kProjectSteps =
    "click:Создать|start:Добавить протокол|pick:SCRIPT|click:PROGRAM|click:Да"
    "|rpick:SCRIPT|menu:Добавить устройство|rpick:SCRIPT#2|menu:Добавить|menu:Тег протокола"
    "|rpick:SCRIPT#2|menu:Добавить|menu:Тег протокола|cell:Tag1";

// Saved as first.qxp and made the start configuration. The save lets
// messages through while it ends: the next click waits until it is over.
constexpr const char* kSaveAsStartSteps =
    "|start:Сохранить|see:Типы файлов:|type:first.qxp|click:&Сохранить|idle:|click:Сделать стартовым";

// Run mode from the application menu with `before` shown, `atStop` clicked
// in the run-time tree, and the stop from the same menu.
std::string RunSteps(const std::string& before, const std::string& atStop) {
    return "|pick:" + before + "|wait:400|start:☰|menu:Старт|see:RunTime|pick:" + atStop +
           "|wait:400|start:☰|menu:Стоп|see:Конфигурирование";
}

// The ribbon's editing commands of a tag and of the server.
constexpr const char* kTagCommands =
    "|enabled:Копировать|enabled:Переименовать|disabled:Добавить протокол"
    "|disabled:Добавить группу";
constexpr const char* kMainWindowTitle = "Plurex SDK Tandil Server Build - " QRV_PROGRAM_VERSION;

// A PROGRAM node of the SCRIPT protocol added to a new project.
constexpr const char* kAddNode = "|start:Добавить протокол|pick:SCRIPT|click:PROGRAM|click:Да|cell:SCRIPT";

// The edit password the project file holds; empty when it cannot be read.
std::string SavedEditPassword(const std::string& path) {
    qrv::config::testing::IdentityTranslator translator;
    TRecordingWindow window;
    qrv::config::ConfigContext project(translator, window);
    return qrv::config::LoadConfigFile(project, path) ? project.EditLock.CfgPsw : std::string();
}

constexpr const char* kServerCommands =
    "|enabled:Добавить протокол|disabled:Добавить группу|disabled:Копировать"
    "|disabled:Переименовать|disabled:Удалить";

class EditJourney : public ::testing::TestWithParam<std::string> {
protected:
    EditJourney() {
        fs::create_directories(root / "home");
        fs::permissions(root / "home", fs::perms::owner_all);
    }
    void SetUp() override { ASSERT_EQ(desktop.Failure(), ""); }

    bool Start(const std::string& steps) {
        return program.Start(QrvJourneyStart(QRV_PROGRAM, root, desktop, QRV_UI_DRIVER, steps)) == 0;
    }
    // The exit code; -1 when the program had to be stopped.
    int Finish() {
        const auto exit = program.Wait(240000);
        if (!exit) program.Terminate();
        for (const std::string& name : CrashDumpNames(data))
            ADD_FAILURE() << ReadWholeFile(CrashDumpFolder(data) + "/" + name);
        return exit ? exit->code : -1;
    }
    std::string Shot(const std::string& name) const { return qrvtest::ScreenshotPath(GetParam() + "-" + name); }

    TTempFolder root;
    qrvtest::TUiDesktop desktop{GetParam(), root / "desktop"};
    const std::string data = root / "programdata/Kavro/Plurex SDK Tandil Server";
    win::TProcess program;
};

INSTANTIATE_TEST_SUITE_P(Desktops, EditJourney, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// The server shown before Старт, a tag clicked in the run-time tree, Стоп:
// the tag's commands, not the server's. Then a device shown, the server
// clicked in run mode, Стоп: the server's commands, no group to add. What
// the runs wrote is no edit: the close asks nothing.
TEST_P(EditJourney, AfterAStopTheCommandsAreThoseOfTheElementClickedInRunMode) {
    ASSERT_TRUE(Start(std::string(kProjectSteps) + kSaveAsStartSteps + RunSteps("Server", "Tag1") + kTagCommands +
                      "|shot:" + Shot("edit-stop-on-a-tag.png") + RunSteps("SCRIPT#2", "Server") + kServerCommands +
                      "|shot:" + Shot("edit-stop-on-the-server.png") + "|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
    const std::string project = SavedProjectLines(data + "/SERVERCFG/first.qxp");
    EXPECT_NE(project.find("NameInTree=Tag1\n"), std::string::npos) << project;
    EXPECT_EQ(project.find("Category=Group\n"), std::string::npos) << project;
}

// "Создать" on a changed project asks: Отмена keeps it with its undo, Нет
// drops it (a node added next is "SCRIPT" again, not "SCRIPT1"), Да saves
// it through the save dialog before the new project comes; that one is
// unchanged, so the close asks nothing.
TEST_P(EditJourney, NewOnAChangedProjectAsksAndDoesWhatTheAnswerSays) {
    const std::string question = "|start:Создать|see:Файл изменен! Сохранить?";
    const std::string addNode = "|start:Добавить протокол|pick:SCRIPT|click:PROGRAM|click:Да|cell:SCRIPT";
    ASSERT_TRUE(Start("click:Создать" + addNode + question + "|shot:" + Shot("edit-new-asks.png") +
                      "|click:Отмена|cell:SCRIPT|enabled:Сохранить|enabled:Отменить" + question +
                      "|click:Нет|disabled:Сохранить|disabled:Отменить" + addNode + question +
                      "|start:Да|see:Типы файлов:|type:kept.qxp|click:&Сохранить|idle:|disabled:Сохранить"
                      "|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
    const std::string project = SavedProjectLines(data + "/SERVERCFG/kept.qxp");
    EXPECT_NE(project.find("NameInTree=SCRIPT\n"), std::string::npos) << project;
    EXPECT_EQ(project.find("NameInTree=SCRIPT1\n"), std::string::npos) << project;
}

// The close box and "Загрузить" on a changed new project: Отмена, and Да
// whose save dialog is left with Escape, keep the program and its project
// (the open dialog never comes); the last close saves it as kept.qxp,
// which only a program still running can do.
TEST_P(EditJourney, ACloseOrOpenWhoseSaveWasNotMadeKeepsTheProject) {
    const std::string close = std::string("|close:") + kMainWindowTitle + "|see:Файл изменен! Сохранить?";
    const std::string escapeTheSave = "|start:Да|see:Типы файлов:|key:Esc|idle:|cell:SCRIPT|enabled:Сохранить";
    ASSERT_TRUE(Start("click:Создать" + std::string(kAddNode) + close + "|shot:" + Shot("edit-close-question.png") +
                      "|click:Отмена|cell:SCRIPT" + close + escapeTheSave +
                      "|start:Загрузить|see:Файл изменен! Сохранить?" + escapeTheSave + close +
                      "|start:Да|see:Типы файлов:|type:kept.qxp|click:&Сохранить"));
    EXPECT_EQ(Finish(), 0);
    EXPECT_NE(SavedProjectLines(data + "/SERVERCFG/kept.qxp").find("NameInTree=SCRIPT\n"), std::string::npos);
}

// A device added, its poll period set from 1000 to 2500, Ctrl+Z in the
// tree and "Вернуть": the undo takes back the edit alone (the device
// stays), the redo gives it back, and the saved file has the user's 2500.
TEST_P(EditJourney, UndoAndRedoAcrossAGridEditKeepTheUsersValue) {
    ASSERT_TRUE(Start("click:Создать" + std::string(kAddNode) +
                      "|rpick:SCRIPT|menu:Добавить устройство|pick:SCRIPT#2|pick:Период опроса|type:2500|key:Return"
                      "|cell:2500|pick:SCRIPT#2|wait:400|key:Ctrl+Z|cell:1000|shot:" +
                      Shot("edit-undo-of-a-period.png") + "|click:Вернуть|cell:2500|shot:" +
                      Shot("edit-redo-of-a-period.png") +
                      "|start:Сохранить|see:Типы файлов:|type:undo.qxp|click:&Сохранить|idle:|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
    const std::string project = SavedProjectLines(data + "/SERVERCFG/undo.qxp");
    EXPECT_NE(project.find("Category=Device\n"), std::string::npos) << project;
    EXPECT_NE(project.find("ReadingInterval=2500\n"), std::string::npos) << project;
}

// An edit password set on a saved project enables Save, and Выход asks
// about it; Да writes it into the start configuration. Opened again, the
// locked project's run mode lists its tags.
TEST_P(EditJourney, ANewEditPasswordIsSavedAtExitAndTheLockedProjectRunsWithItsTags) {
    ASSERT_TRUE(Start(std::string(kProjectSteps) + "|pick:Server|pick:Парольный доступ к редактированию|choose:true"
                      "|pick:Комментарий" + kSaveAsStartSteps +
                      "|disabled:Сохранить|pick:Пароль|start:…|clickon:tePassword|type:secret|clickon:tePod"
                      "|type:secret|click:Да|pick:Комментарий|enabled:Сохранить"
                      "|start:☰|startmenu:Выход|see:Файл изменен! Сохранить?|click:Да"));
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(SavedEditPassword(data + "/SERVERCFG/first.qxp"), "secret");
    ASSERT_TRUE(Start("cell:Server|idle:|start:☰|menu:Старт|see:RunTime|cell:SCRIPT.SCRIPT.Tag1|shot:" +
                      Shot("edit-locked-run.png") + "|start:☰|menu:Стоп|see:Конфигурирование|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
}

// "Создать" clicked by mistake over the start configuration first.qxp,
// then Старт: the empty project is offered a save first and never runs
// under first.qxp's name; Нет and a save dialog left with Escape keep
// design mode (Старт stays enabled).
TEST_P(EditJourney, StartAfterNewAsksToSaveTheNewProjectFirst) {
    const std::string start =
        "|start:☰|startmenu:Старт|see:Конфигурация не сохранена. Сохранить её, чтобы сделать стартовой?";
    ASSERT_TRUE(Start(std::string(kProjectSteps) + kSaveAsStartSteps + "|click:Создать" + start + "|shot:" +
                      Shot("edit-start-after-new.png") + "|click:Нет" + start +
                      "|start:Да|see:Типы файлов:|key:Esc|idle:" + start +
                      "|click:Отмена|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(ReadWholeFile(data + "/SERVERCFG/__startconfigqxp__"), "first.qxp\r\n");
}

// The bundled demo project, made by qrvdemoproject, as the start
// configuration. No service listens, so parallel runs share no port; MQTT
// is switched on in design mode only for its tag settings.
class DemoJourney : public EditJourney {
protected:
    bool StartOnDemo(const std::string& steps, const std::string& mqtt = "false") {
        if (RunProgramIn(root.Path(), QRV_DEMO_PROJECT_TOOL,
                         {QRV_DEMO_PROJECT, data, "OPCUAEnable=false", "IEC104Enable=false", "MQTTEnable=" + mqtt}) != 0)
            return false;
        return Start(steps);
    }
    std::string Saved() const { return SavedProjectLines(data + "/SERVERCFG/demo.qxp"); }
};

INSTANTIATE_TEST_SUITE_P(Desktops, DemoJourney, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// The demo's device names its protocol and device, its commands are
// enabled, its menu adds a protocol tag; a tag's page has its script rows
// and the tag's own menu deletes it. The save keeps both edits.
TEST_P(DemoJourney, TheDemosDeviceAndTagsAreEditedLikeTheWindowsOwn) {
    ASSERT_TRUE(StartOnDemo("cell:Generator|idle:|pick:Generator|tab:Протокол <<SCRIPT>> Устройство <<SCRIPT>>"
                      "|enabled:Копировать|enabled:Переименовать|enabled:Удалить|shot:" + Shot("demo-device.png") +
                      "|rpick:Generator|menu:Добавить|menu:Тег протокола|cell:Tag"
                      "|pick:Counter|cell:Скрипт|shot:" + Shot("demo-tag.png") +
                      "|rpick:Sine|menu:Удалить|idle:|click:Сохранить|idle:|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
    const std::string project = Saved();
    EXPECT_NE(project.find("NameInTree=Tag\n"), std::string::npos) << project;
    EXPECT_NE(project.find("NameInTree=Counter\n"), std::string::npos) << project;
    EXPECT_EQ(project.find("NameInTree=Sine\n"), std::string::npos) << project;
}

// A device file of another tool, without any Level, imported under the
// demo's node: saved, the project starts and its run-time tree holds the
// device; back in design mode, closing asks nothing.
TEST_P(DemoJourney, ADeviceFileWithoutLevelsImportsIntoAProjectThatStarts) {
    const std::string file = root / "Imported.sdv";
    const std::string text = DeviceFileWithoutLevels();
    ASSERT_EQ(text.find("Level"), std::string::npos) << text;
    WriteWholeFile(file, text);
    ASSERT_TRUE(StartOnDemo("cell:Generator|idle:|rpick:Demo|startmenu:Импорт устройства|see:Типы файлов:|type:" + file +
                      "|key:Return|cell:ImportedGenerator|idle:|click:Сохранить|idle:|start:☰|menu:Старт|see:RunTime"
                      "|pick:ImportedCounter|shot:" + Shot("demo-imported-runs.png") +
                      "|start:☰|menu:Стоп|see:Конфигурирование|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
    EXPECT_NE(Saved().find("NameInTree=ImportedCounter\n"), std::string::npos) << Saved();
}

// A publish topic holding ";" set in the MQTT settings of the device's tags,
// exported to a topic file and the dialog left with Нет; opened again, the
// file imported and Да: the topic is as typed and subscribing stays off.
TEST_P(DemoJourney, ATopicFileBringsBackTheTopicsAsTyped) {
    const std::string file = root / "topics.tps";
    const std::string open = "|rpick:Generator|startmenu:Настройки MQTT|window:MQTT";
    ASSERT_TRUE(StartOnDemo("cell:Generator|idle:" + open + "|pick:Counter|clickon:tePublishTopic|type:a;b"
                      "|clickon:btnPublish|cell:a;b|start:Export|see:Типы файлов:|type:" + file +
                      "|key:Return|file:" + file + "|click:Нет|gone:MQTT" + open + "|start:Import"
                      "|see:Типы файлов:|type:" + file + "|key:Return|cell:a;b|shot:" + Shot("demo-topics.png") +
                      "|click:Да|gone:MQTT|click:Сохранить|idle:|start:☰|menu:Выход",
                      "true"));
    EXPECT_EQ(Finish(), 0);
    const std::string project = Saved();
    const size_t counter = project.find("NameInTree=Counter\n");
    ASSERT_NE(counter, std::string::npos) << project;
    const std::string lines = project.substr(counter, project.find("NameInTree=Sine\n") - counter);
    EXPECT_NE(lines.find("MQTT_PublishTopic=a;b\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("MQTT_Subscribe=false\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("MQTT_SubscribeTopic="), std::string::npos) << lines;
}

}  // namespace
