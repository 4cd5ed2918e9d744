// Journeys through the real qrv from its build folder over the bundled demo
// project, made by qrvdemoproject as the start configuration, on the
// toolkit's offscreen screen and on an X server with a window manager,
// driven only by clicks, keys and typed text: the window edits the demo's
// device and tags, and a device file that holds no levels imports into it
// and runs. Its data lies below a temporary PROGRAMDATA.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <cjson/cJSON.h>

#include "QrvJourneyStart.h"
#include "SavedProjectLines.h"
#include "config/JsonDocument.h"
#include "config/ScriptTextCodec.h"
#include "support/CrashDumps.h"
#include "support/ProgramRun.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "support/UiDesktop.h"
#include "win/Process.h"

namespace {

namespace fs = std::filesystem;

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

class DemoJourney : public ::testing::TestWithParam<std::string> {
protected:
    DemoJourney() {
        fs::create_directories(root / "home");
        fs::permissions(root / "home", fs::perms::owner_all);
    }
    void SetUp() override { ASSERT_EQ(desktop.Failure(), ""); }

    // The demo as the start configuration, then the program. No service
    // listens, so parallel runs share no port; MQTT is switched on in
    // design mode only for its tag settings.
    bool Start(const std::string& steps, const std::string& mqtt = "false") {
        if (RunProgramIn(root.Path(), QRV_DEMO_PROJECT_TOOL,
                         {QRV_DEMO_PROJECT, data, "OPCUAEnable=false", "IEC104Enable=false", "MQTTEnable=" + mqtt}) != 0)
            return false;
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
    std::string Saved() const { return SavedProjectLines(data + "/SERVERCFG/demo.qxp"); }

    TTempFolder root;
    qrvtest::TUiDesktop desktop{GetParam(), root / "desktop"};
    const std::string data = root / "programdata/Kavro/Plurex SDK Tandil Server";
    win::TProcess program;
};

INSTANTIATE_TEST_SUITE_P(Desktops, DemoJourney, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// The demo's device names its protocol and device, its commands are
// enabled, its menu adds a protocol tag; a tag's page has its script rows
// and the tag's own menu deletes it. The save keeps both edits.
TEST_P(DemoJourney, TheDemosDeviceAndTagsAreEditedLikeTheWindowsOwn) {
    ASSERT_TRUE(Start("cell:Generator|idle:|pick:Generator|tab:Протокол <<SCRIPT>> Устройство <<SCRIPT>>"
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
    ASSERT_TRUE(Start("cell:Generator|idle:|rpick:Demo|startmenu:Импорт устройства|see:Типы файлов:|type:" + file +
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
    ASSERT_TRUE(Start("cell:Generator|idle:" + open + "|pick:Counter|clickon:tePublishTopic|type:a;b"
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
