// A protocol package made with drivercraft's own commands, its device the
// tool's default "NewDevice" and one import template, is put into the data
// folder of the real qrv, started from an installed program folder and
// driven only through clicks, menu entries, keys and typed text: the
// device's tree menu offers "Импорт тегов из CSV" and the wizard imports
// a CSV file; a row deeper than the server builds is refused with its row,
// and the template's conversion script, which never ends by itself, is
// stopped by its budget for every row. Scripts that escape the instruction
// count end at their deadline, and the wizard imports after them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FieldTestSupport.h"
#include "QrvJourneyStart.h"
#include "app/ConstructorFixture.h"
#include "config/ConfigContext.h"
#include "config/ProjectFile.h"
#include "config/ScriptTextCodec.h"
#include "import/core/ImportTemplate.h"
#include "support/ConversionEscapes.h"
#include "support/InstalledTree.h"
#include "support/RecordingWindow.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "win/Process.h"

namespace {

namespace fs = std::filesystem;
using namespace qrv;

constexpr uint32_t kJourneyMs = 240000;

// A conversion that catches the budget's error for ever.
const char* const kEndlessBody = "while true do pcall(function() while true do end end) end";

// The default rules with data type, access and comment from their columns;
// with a body, the comment passes through a script of that body.
std::string TemplateText(const std::string& name, const std::string& body = "") {
    config::TPropertyList values;
    import::FillDefaultTemplateValues(values, {});
    for (const char* field : {"DATATYPE_IsField", "ACCESS_IsField", "COMMENT_IsField"}) values.SetValue(field, "True");
    if (!body.empty()) {
        values.SetValue("COMMENT_IsScript", "True");
        values.SetValue("COMMENT_Script", config::EncodeScriptText("--COMMENT \r\nfunction ConvertContent(Content)\r\n  " +
                                                                   body + "\r\nend\r\n"));
    }
    std::string text = import::WriteImportTemplateText(name, values, {});
    const std::string marker = "\"Template\":\t{";
    text.insert(text.find(marker) + marker.size(), "\"Name\":\"" + name + "\",");
    return text;
}

// The package NewProtocol with its device NewDevice, saved into the working
// folder of the data folder by the tool's command, and a plug-in library of
// the tests as its library.
void MakePackage(const std::string& programData) {
    using namespace drivercraft;
    drivercraft::testing::RecordingMessages messages;
    drivercraft::testing::FakeDialogs dialogs;
    const DrivercraftFolders folders = MakeDrivercraftFolders(programData, programData);
    DriverConstructor tool(ConstructorPorts{ProgramServices{nullptr, &messages}, &dialogs, nullptr}, folders);
    tool.FormShow();
    TreeNode* device = tool.ProtocolNode()->FirstChild();
    ASSERT_EQ(device->Properties().Value("Name"), "NewDevice");
    tool.MouseDown(device->FirstChild(), false);
    tool.AddObject(AddDynTag);
    dialogs.templateAnswer = {{TemplateText("NewDevice"), "true"}};
    tool.EditTemplateImport();
    tool.SaveProtocolToWorkFolder();
    ASSERT_TRUE(messages.shown.empty()) << messages.shown.front();
    const std::string inpout = folders.DataDir + "/SERVERPLUGINS/INPOUT/";
    ASSERT_TRUE(fs::exists(inpout + "qrvplugin-NewProtocol.tim"));
    fs::copy_file(QRV_PLUGIN_FULL, inpout + "qrvplugin-NewProtocol.spl");
    tool.FormClose();
}

std::string Shot(const std::string& name) { return qrvtest::ScreenshotPath(name); }

class TagImportJourney : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_EQ(desktop_.Failure(), "");
        program_ = qrvtest::InstalledProgramFolder(root / "installed");
        ASSERT_FALSE(program_.empty()) << ReadWholeFile(root / "installed.log");
        fs::create_directories(root / "home");
        fs::permissions(root / "home", fs::perms::owner_all);
        MakePackage(root / "programdata");
    }
    // stepMs: the most one step may take.
    int Run(const std::string& steps, const std::string& stepMs = "60000") {
        win::ProcessStart start = QrvJourneyStart(program_ + "/qrv", root, desktop_, QRV_UI_DRIVER, steps);
        (*start.environment)["QRV_UI_STEP_MS"] = stepMs;
        win::TProcess qrv;
        if (qrv.Start(start) != 0) return -1;
        const auto exit = qrv.Wait(kJourneyMs);
        if (!exit) qrv.Terminate();
        return exit ? exit->code : -1;
    }
    // Every element of the saved project: its level, then its lines.
    std::string Project(const std::string& name) {
        qrv::config::testing::IdentityTranslator translator;
        TRecordingWindow window;
        config::ConfigContext project(translator, window);
        if (!config::LoadConfigFile(project, data + "/SERVERCFG/" + name)) return {};
        std::string lines;
        for (config::TreeNode* n = project.MainTree.GetFirst(); n; n = project.MainTree.GetNext(n)) {
            lines += "-- " + std::to_string(n->Level()) + "\n";
            for (const std::string& line : n->Properties().Lines()) lines += line + "\n";
        }
        return lines;
    }

    TTempFolder root;
    qrvtest::TUiDesktop desktop_{GetParam(), root / "desktop"};
    std::string program_;
    const std::string data = root / "programdata/Kavro/Plurex SDK Tandil Server";
};

INSTANTIATE_TEST_SUITE_P(Desktops, TagImportJourney, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

TEST_P(TagImportJourney, ADrivercraftPackagesNewDeviceImportsTagsFromCsvThroughItsMenu) {
    const std::string deep = "g.g.g.g.g.g.g.g.g.g.g.g.Deep";
    const std::string csv = root / "tags.csv";
    WriteWholeFile(csv, "Name;DataType;Access;Comment\r\nPump.Speed;float;ReadOnly;rpm\r\nLevel;int16;ReadWrite;l\r\n" +
                            deep + ";bool;ReadOnly;d\r\n");
    const std::string endless = root / "endless.uit";
    WriteWholeFile(endless, TemplateText("endless", kEndlessBody));
    const std::string openCsv = "|start:Загрузка файла|see:Типы файлов:|type:" + csv + "|key:Return|start:Вперед";
    const std::string steps =
        "click:Создать|start:Добавить протокол|pick:NEWPROTOCOL|click:Да"
        "|rpick:NEWPROTOCOL|menu:Добавить устройство|cell:NewDevice"
        // The protocol's template: the rows imported, the one too deep
        // refused with its row.
        "|rpick:NewDevice|startmenu:Импорт тегов из CSV" + openCsv +
        "|cell:Pump.Speed|cell:" + deep + "|click:Выделить|wait:700|click:Переместить|wait:700|start:Готово"
        "|see:Слишком глубокий путь имени тега, строка 3|click:OK|cell:Speed|cell:Level"
        // A template whose script never ends by itself: every row's
        // conversion is stopped and listed as an error, and the wizard is
        // left by its "Отмена".
        "|rpick:NewDevice|startmenu:Импорт тегов из CSV|start:Загрузка шаблона|see:Типы файлов:|type:" + endless +
        "|key:Return" + openCsv + "|shot:" + Shot("import-budget-errors.png") +
        "|click:OK|cell:Pump.Speed|click:Отмена"
        "|start:Сохранить|see:Типы файлов:|type:import.qxp|click:&Сохранить|idle:|start:☰|menu:Выход";
    ASSERT_EQ(Run(steps), 0);
    const std::string project = Project("import.qxp");
    ASSERT_FALSE(project.empty());
    EXPECT_NE(project.find("NameDevice=NewDevice\n"), std::string::npos) << project;
    EXPECT_NE(project.find("SubTypeDevice=NEWPROTOCOL\n"), std::string::npos) << project;
    for (const char* line : {"NameInTree=Pump\n", "NameInTree=Speed\n", "NameInTree=Level\n", "Comment=rpm\n"})
        EXPECT_NE(project.find(line), std::string::npos) << line;
    EXPECT_EQ(project.find("NameInTree=Deep\n"), std::string::npos);
    EXPECT_EQ(project.find("-- 15\n"), std::string::npos);
}

// Template scripts that leave the instruction count behind: each conversion
// ends at its deadline and fails by the budget, so each step stays within a
// few seconds. After them a template's script still converts, and its rows
// import.
TEST_P(TagImportJourney, ConversionsThatEscapeTheirBudgetEndAtTheirDeadlineAndTheWizardStaysUsable) {
    const std::string csv = root / "tags.csv";
    WriteWholeFile(csv, "Name;DataType;Access;Comment\r\nPump.Speed;float;ReadOnly;rpm\r\nLevel;int16;ReadWrite;l\r\n"
                        "Flow;int16;ReadOnly;f\r\n");
    // One row for each escape: each value costs the deadline.
    const std::string one = root / "one.csv";
    WriteWholeFile(one, "Name;DataType;Access;Comment\r\nPump.Speed;float;ReadOnly;rpm\r\n");
    auto openWith = [&](const std::string& uit, const std::string& file) {
        return "|rpick:NewDevice|startmenu:Импорт тегов из CSV|start:Загрузка шаблона|see:Типы файлов:|type:" + uit +
               "|key:Return|start:Загрузка файла|see:Типы файлов:|type:" + file + "|key:Return|start:Вперед";
    };
    std::string steps = "click:Создать|start:Добавить протокол|pick:NEWPROTOCOL|click:Да"
                        "|rpick:NEWPROTOCOL|menu:Добавить устройство|cell:NewDevice";
    for (size_t i = 0; i < std::size(qrvtest::kConversionEscapes); ++i) {
        const std::string uit = root / ("escape" + std::to_string(i) + ".uit");
        WriteWholeFile(uit, TemplateText("escape" + std::to_string(i), qrvtest::kConversionEscapes[i]));
        steps += openWith(uit, one) + "|click:OK|cell:Pump.Speed|click:Отмена";
    }
    // A script that converts still does, and the rows import.
    const std::string marks = root / "marks.uit";
    WriteWholeFile(marks, TemplateText("marks", "return false, Content .. '!'"));
    steps += openWith(marks, csv) +
             "|cell:Pump.Speed|click:Выделить|wait:700|click:Переместить|wait:700|start:Готово|cell:Speed|cell:Flow"
             "|start:Сохранить|see:Типы файлов:|type:import.qxp|click:&Сохранить|idle:|start:☰|menu:Выход";
    ASSERT_EQ(Run(steps, "20000"), 0);
    const std::string project = Project("import.qxp");
    ASSERT_FALSE(project.empty());
    for (const char* line : {"NameInTree=Speed\n", "NameInTree=Level\n", "NameInTree=Flow\n", "Comment=rpm!\n"})
        EXPECT_NE(project.find(line), std::string::npos) << line;
}

// A template whose script takes 0.9 s for each of a thousand rows: the
// conversions run beside the wizard, which paints and counts them, and its
// "Отмена" ends them at once (nothing waits for the 15 minutes they would
// take, nor for the value in progress); the wizard ends without a tag, and
// a template that converts quickly then imports.
TEST_P(TagImportJourney, ASlowConversionOfAThousandRowsShowsItsProgressAndEndsAtCancel) {
    std::string many = "Name;DataType;Access;Comment\r\n";
    for (int i = 0; i < 1000; ++i) many += "T" + std::to_string(i) + ";int16;ReadOnly;c" + std::to_string(i) + "\r\n";
    WriteWholeFile(root / "many.csv", many);
    const std::string slow = root / "slow.uit";
    WriteWholeFile(slow, TemplateText("slow", "os.execute('sleep 0.9') return false, Content"));
    const std::string marks = root / "marks.uit";
    WriteWholeFile(marks, TemplateText("marks", "return false, Content .. '!'"));
    const std::string csv = root / "tags.csv";
    WriteWholeFile(csv, "Name;DataType;Access;Comment\r\nLevel;int16;ReadWrite;l\r\n");
    auto openWith = [&](const std::string& uit, const std::string& file) {
        return "|rpick:NewDevice|startmenu:Импорт тегов из CSV|start:Загрузка шаблона|see:Типы файлов:|type:" + uit +
               "|key:Return|start:Загрузка файла|see:Типы файлов:|type:" + file + "|key:Return|start:Вперед";
    };
    const std::string steps =
        "click:Создать|start:Добавить протокол|pick:NEWPROTOCOL|click:Да"
        "|rpick:NEWPROTOCOL|menu:Добавить устройство|cell:NewDevice" +
        openWith(slow, root / "many.csv") + "|see:Преобразование значений: 3 из 1000|shot:" +
        Shot("import-slow-progress.png") + "|click:Отмена|gone:Преобразование значений|idle:" + openWith(marks, csv) +
        "|cell:Level|click:Выделить|wait:700|click:Переместить|wait:700|start:Готово|cell:Level"
        "|start:Сохранить|see:Типы файлов:|type:import.qxp|click:&Сохранить|idle:|start:☰|menu:Выход";
    ASSERT_EQ(Run(steps, "20000"), 0);
    const std::string project = Project("import.qxp");
    ASSERT_FALSE(project.empty());
    EXPECT_NE(project.find("Comment=l!\n"), std::string::npos) << project;
    EXPECT_EQ(project.find("NameInTree=T0\n"), std::string::npos);
}

}  // namespace
