/*
 * Runs import and property-edit utilities against small fake programs and libraries copied into a
 * temporary bin folder, then checks the command file they were given, the window calls around the
 * run and the text that came back. The fixture fills one context with the program folder, data
 * folder and window port; Run hands it to RunImportUtility together with the device and parent
 * lists, and Seen reads back what the fake utility noted about its own start. A run may rewrite
 * the device list, and messages and events pile up in the port, so tests that loop reset what they
 * compare. The last two tests need no utility: they cover splitting the utility text and reading
 * command files that hold nothing usable.
 */
#include "import/core/ImportUtility.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "config/JsonDocument.h"
#include "config/PluginPropertySets.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::import;
using qrv::config::TPropertyList;
namespace fs = std::filesystem;

// Server messages and window switches go into separate lists, so a test can compare the exact
// order of hiding, disabling and restoring without texts in between. Pumped messages are merely
// counted and never enter the event list.
class TRecordingPort : public IUtilityWindowPort {
public:
    void ShowServerMessage(const std::string& text) override { messages.push_back(text); }
    void ProcessAppMessages() override { ++processed; }
    void HideMainWindow() override { events.push_back("hide"); }
    void RestoreMainWindow() override { events.push_back("restore"); }
    void SetStepWindowEnabled(bool on) override { events.push_back(on ? "step on" : "step off"); }
    void SetMainFormEnabled(bool on) override { events.push_back(on ? "main on" : "main off"); }
    std::vector<std::string> messages;
    std::vector<std::string> events;
    int processed = 0;
};

// Both arguments are pasted into the JSON unescaped, so they must not contain quotes or
// backslashes.
std::string Def(const std::string& type, const std::string& inival) {
    return R"({"type":")" + type + R"(","inival":")" + inival +
           R"(","minval":"0","maxval":"100","comboval":"0","description":"d","visible":"true","visibleintable":"true"})";
}

// The stored key carries the prefix "{#2#}", while the tests ask for "{#1#}Endpoint" or plain
// "Endpoint" and still expect the address: the prefix does not count in a lookup. The decimal
// comma in "12,5" is there to show up as "12.5" in the command file.
const std::string kPluginProperties = R"({"OPCUA":{"properties":{"{#2#}Endpoint":)" +
                                      Def("string", "opc.tcp://127.0.0.1:4840") + R"(,"Timeout":)" +
                                      Def("int32", "12,5") + "}}}";

std::string Cwd() {
    char buffer[PATH_MAX] = {};
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class ImportUtility : public ::testing::Test {
protected:
    // The files placed in bin fail at different stages: broken.so exists but is no library,
    // noentry.so serves the case of a missing entry function, and notexec exists but cannot be
    // started.
    void SetUp() override {
        bin = folder / "bin";
        fs::create_directories(bin);
        fs::copy_file(QRV_FAKE_UTILITY, bin + "/fakeutil");
        fs::copy_file(QRV_FAKE_LIBRARY, bin + "/fakelib.so");
        fs::copy_file(QRV_NOENTRY_LIBRARY, bin + "/noentry.so");
        WriteWholeFile(bin + "/broken.so", "not a library");
        WriteWholeFile(bin + "/notexec", "#!/bin/sh\n");
        // Without execute bits the file is still found, so the run gets as far as the launch and
        // fails there.
        chmod((bin + "/notexec").c_str(), 0644);
        context.ProgramFolder = bin;
        context.DataFolder = folder / "data";
        context.Window = &port;
        device = TPropertyList({"Category=Device", "PluginProperties=" + kPluginProperties});
        // GSMModem is empty on purpose: the command file must leave out a parent value that has no
        // text.
        parent = TPropertyList({"Category=Bus", "TypeNode=TCPIP", "IPAddress=127.0.0.1", "IPPort=4840", "GSMModem="});
    }

    // The lists are passed by address, so a utility's answer is merged into the fixture's own
    // device and stays there for the next run of the same test.
    std::string Run(const std::string& util, const std::string& property = "{#1#}Endpoint") {
        return RunImportUtility(context, {util, property, &device, &parent});
    }
    // The record has three lines: how the utility was started, the command file path and the
    // working folder it saw.
    std::string Seen() { return ReadWholeFile(context.ExportFolder() + "/fakeutil.seen"); }

    TTempFolder folder;
    std::string bin;
    TRecordingPort port;
    TUtilityContext context;
    TPropertyList device;
    TPropertyList parent;
};

TEST_F(ImportUtility, TheCommandFileOfAnImportRun) {
    const std::string cwd = Cwd();
    const std::string csv = Run("fakeutil:nocsv");
    // A utility that writes no CSV is not an error: the result is an empty path and no message is
    // shown.
    EXPECT_EQ(csv, "");
    EXPECT_TRUE(port.messages.empty());
    // The child process works in the program folder, as the record below shows, but the caller's
    // own working folder must stay as it was.
    EXPECT_EQ(Cwd(), cwd);
    const std::string path = context.CommandFilePath();
    // The path is made canonical because the folder a process reads back has its symbolic links
    // resolved, while the temporary path may still contain some.
    EXPECT_EQ(Seen(), "qrv.exe\n" + path + "\n" + fs::canonical(bin).string() + "\n");
    const std::string bytes = ReadWholeFile(path);
    for (const char* part : {"\"Name\":\t\"nocsv\"", "\"Property\":\t\"opc.tcp://127.0.0.1:4840\"",
                             "\"{#2#}Endpoint\":\t\"opc.tcp://127.0.0.1:4840\"", "\"Timeout\":\t\"12.5\"",
                             "\"TypeNode\":\t\"TCPIP\"", "\"IPAddress\":\t\"127.0.0.1\"", "\"IPPort\":\t\"4840\""})
        EXPECT_NE(bytes.find(part), std::string::npos) << part << "\n" << bytes;
    EXPECT_NE(bytes.find("\"CSVFile\":\t\"" + context.ImportCsvPath() + "\""), std::string::npos);
    EXPECT_TRUE(context.ImportCsvPath().ends_with("/SERVEREXPORT/qrvimport.csv"));
    EXPECT_EQ(bytes.find("GSMModem"), std::string::npos);
    // The order of the sections is part of the format: Command, then Properties, then
    // NodeProperties.
    EXPECT_LT(bytes.find("\"Command\""), bytes.find("\"Properties\""));
    EXPECT_LT(bytes.find("\"Properties\""), bytes.find("\"NodeProperties\""));
    EXPECT_TRUE(bytes.ends_with("}\r\n"));
    // Looks at every line feed, so a single bare "\n" in the middle of the file fails the test,
    // not just a wrong ending.
    for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        ASSERT_EQ(bytes[i - 1], '\r');
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The file may be read and written by its owner alone; the mask drops the file type bits from
    // the mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The calls nest: the window hidden first is restored last, and the step window is enabled
    // again before the main window returns.
    EXPECT_EQ(port.events, (std::vector<std::string>{"hide", "step off", "step on", "restore"}));

    // Without ":" the command word is one blank.
    Run("fakeutil");
    EXPECT_NE(ReadWholeFile(path).find("\"Name\":\t\" \""), std::string::npos);
}

TEST_F(ImportUtility, AnOlderCommandFileLeavesItsModeBehind) {
    fs::create_directories(context.ExportFolder());
    WriteWholeFile(context.CommandFilePath(), "old");
    // A mode given when opening a file applies only if the file is created, so an existing file
    // with 0666 shows whether the run really sets the mode. chmod is used because the umask could
    // trim the mode at creation.
    chmod(context.CommandFilePath().c_str(), 0666);
    Run("fakeutil:nocsv");
    struct stat st {};
    ASSERT_EQ(stat(context.CommandFilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ImportUtility, TheAnswerComesBack) {
    const std::string csv = Run("fakeutil:getopcuatags");
    // With an answer present the result is the path of the CSV file, not its contents.
    EXPECT_EQ(csv, context.ImportCsvPath());
    const std::string received = ReadWholeFile(context.ExportFolder() + "/fakeutil.received");
    for (const char* part : {"\"Name\":\t\"getopcuatags\",\r\n", "\"Timeout\":\t\"12.5\"\r\n",
                             "\"{#2#}Endpoint\":\t\"opc.tcp://127.0.0.1:4840\",\r\n"})
        EXPECT_NE(received.find(part), std::string::npos) << part << "\n" << received;
    EXPECT_TRUE(port.messages.empty());
    const std::string merged = device.Value("PluginProperties");
    const auto report = [](std::string_view) {};
    // The device held "12,5" before the run; "30" can only have come from the utility's answer.
    // Endpoint keeps its old value.
    EXPECT_EQ(qrv::config::GetPluginPropertyValue(merged, "Timeout", report), "30");
    EXPECT_EQ(qrv::config::GetPluginPropertyValue(merged, "Endpoint", report), "opc.tcp://127.0.0.1:4840");
    // "Nope" is not a property of this device, and merging must not add names the device does not
    // have.
    EXPECT_EQ(merged.find("Nope"), std::string::npos);

    // The next run deletes the older answer before the utility starts.
    EXPECT_EQ(Run("fakeutil:nocsv"), "");
    // The nocsv command writes no file, so one found here would be the previous answer taken for a
    // new one.
    EXPECT_FALSE(fs::exists(context.ImportCsvPath()));
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ImportUtility, ALibraryGetsThePathAndItsAnswerIsTaken) {
    // With the extension ".dll" or with none, the name leads to fakelib.so in the bin folder.
    for (const char* util : {"fakelib.dll:getopcuatags", "fakelib:getopcuatags"}) {
        // The first pass changes Timeout to "30"; without a fresh list the second pass would find
        // that value even if its own answer were lost.
        device = TPropertyList({"PluginProperties=" + kPluginProperties});
        port.events.clear();
        EXPECT_EQ(Run(util), context.ImportCsvPath()) << util;
        // Unlike a program, the library sees the working folder of the calling process, not the
        // bin folder.
        EXPECT_EQ(Seen(), "library\n" + context.CommandFilePath() + "\n" + Cwd() + "\n");
        EXPECT_EQ(qrv::config::GetPluginPropertyValue(device.Value("PluginProperties"), "Timeout",
                                                      [](std::string_view) {}),
                  "30");
        // A library run never hides the main window or disables the step window, yet the closing
        // calls are still made.
        EXPECT_EQ(port.events, (std::vector<std::string>{"step on", "restore"}));
    }
    EXPECT_TRUE(port.messages.empty());
}

// The cases follow the order of the checks: device properties, the property itself, its value, the
// utility's name and file, then loading or launching. "../bin/fakeutil" leads to a file that
// exists, so its refusal comes from the form of the name. The messages name the part before ":",
// as "nothere:x" gives "nothere".
TEST_F(ImportUtility, WhatStopsARun) {
    struct Case {
        std::string util;
        std::string deviceProperty;
        std::string pluginProperties;
        std::string message;
    } cases[] = {
        {"fakeutil:x", "Endpoint", "", "Нет свойств у устройства"},
        {"fakeutil:x", "Address", kPluginProperties, "Импорт не поддерживается"},
        {"fakeutil:x", "Endpoint", R"({"OPCUA":{"properties":{"Endpoint":)" + Def("string", "") + "}}}",
         "Подключение устройства не определено"},
        {"nothere:x", "Endpoint", kPluginProperties, "Не найдена утилита импорта тегов nothere"},
        {"../bin/fakeutil:x", "Endpoint", kPluginProperties, "Не найдена утилита импорта тегов ../bin/fakeutil"},
        {"../bin/true", "Endpoint", kPluginProperties, "Не найдена утилита импорта тегов ../bin/true"},
        {"nothere.exe", "Endpoint", kPluginProperties, "Не найдена утилита импорта тегов nothere.exe"},
        {"broken.dll:x", "Endpoint", kPluginProperties, "Не загружается утилита импорта тегов broken.dll"},
        {"noentry:x", "Endpoint", kPluginProperties, "В dll не найдена функция <<MAINSERVICEFUNCTION>> "},
        {"notexec:x", "Endpoint", kPluginProperties, "notexec - Launch error"},
    };
    for (const auto& c : cases) {
        port.messages.clear();
        device = TPropertyList({"PluginProperties=" + c.pluginProperties});
        // Removing the folder makes sure that a fakeutil.seen found afterwards was written in this
        // pass.
        fs::remove_all(context.ExportFolder());
        EXPECT_EQ(Run(c.util, c.deviceProperty), "") << c.util;
        // Comparing the whole list also proves that a stopped run reports once and does not go on
        // to a second message.
        EXPECT_EQ(port.messages, std::vector<std::string>{c.message}) << c.util;
        EXPECT_FALSE(fs::exists(context.ExportFolder() + "/fakeutil.seen")) << c.util;
    }
}

TEST_F(ImportUtility, EditingAPropertyThroughAProgram) {
    TPropertyList grid({"PluginProperties=" + kPluginProperties});
    // An empty text is sent as "None", but the caller gets an empty text back and not that word.
    EXPECT_EQ(EditPropertyByUtility(context, "", "fakeutil.exe", "same", &grid), "");
    const std::string bytes = ReadWholeFile(context.CommandFilePath());
    EXPECT_NE(bytes.find("\"Property\":\t\"None\""), std::string::npos);
    EXPECT_EQ(bytes.find("CSVFile"), std::string::npos);
    EXPECT_EQ(bytes.find("NodeProperties"), std::string::npos);
    // Checked before the further edits, since each of them adds to the same list. An edit disables
    // the main form where an import run disables the step window.
    EXPECT_EQ(port.events, (std::vector<std::string>{"hide", "main off", "main on", "restore"}));

    EXPECT_EQ(EditPropertyByUtility(context, "old", "fakeutil", "same", &grid), "old");
    EXPECT_EQ(EditPropertyByUtility(context, "old", "fakeutil", "pick", &grid), "chosen one");
    // No answer at all keeps the text.
    EXPECT_EQ(EditPropertyByUtility(context, "old", "fakeutil", "drop", &grid), "old");
    EXPECT_TRUE(port.messages.empty());
}

TEST_F(ImportUtility, EditingWithAUtilityThatCannotRunKeepsTheText) {
    TPropertyList grid({"PluginProperties=" + kPluginProperties});
    // When the utility cannot run, the caller keeps the text it had. These messages give the full
    // path below the program folder, whereas an import run names just the utility.
    EXPECT_EQ(EditPropertyByUtility(context, "old", "nothere", "pick", &grid), "old");
    EXPECT_EQ(EditPropertyByUtility(context, "old", "../bin/fakeutil", "pick", &grid), "old");
    EXPECT_EQ(EditPropertyByUtility(context, "old", "notexec", "pick", &grid), "old");
    EXPECT_EQ(port.messages, (std::vector<std::string>{"Не найдена утилита " + bin + "/nothere",
                                                        "Не найдена утилита " + bin + "/../bin/fakeutil",
                                                        bin + "/notexec - Launch error"}));
    EXPECT_FALSE(fs::exists(context.ExportFolder() + "/fakeutil.seen"));
}

TEST(ImportUtilityText, UtilSplitAndBareNames) {
    // The cut is at the first ":" alone, so a command may contain further colons. A missing or
    // empty command becomes one blank.
    EXPECT_EQ(SplitUtilText("a:b:c"), (std::pair<std::string, std::string>{"a", "b:c"}));
    EXPECT_EQ(SplitUtilText("a:"), (std::pair<std::string, std::string>{"a", " "}));
    EXPECT_EQ(SplitUtilText("a"), (std::pair<std::string, std::string>{"a", " "}));
    EXPECT_TRUE(IsBareUtilityName("util.exe"));
    // Both kinds of slash are refused, and so is ".." anywhere in the name, even inside "x..y".
    for (const char* bad : {"", "a/b", "a\\b", "..", "x..y"}) EXPECT_FALSE(IsBareUtilityName(bad)) << bad;
}

TEST(ImportUtilityText, UnreadableCommandFilesGiveNothing) {
    TTempFolder folder;
    const std::string path = folder / "c.prf";
    EXPECT_EQ(ReadCommandParameter(path, "Property"), "");
    EXPECT_EQ(MergeUtilityProperties(path, kPluginProperties), "");
    WriteWholeFile(path, R"({"Command":{"Parameters":{"Property":5}},"Properties":{"Timeout":"7"}})");
    // Starts as true so that a call which leaves the flag alone fails the check below. The value 5
    // is a number, not a text, and counts as not found.
    bool found = true;
    EXPECT_EQ(ReadCommandParameter(path, "property", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(MergeUtilityProperties(path, "not json"), "");
    // The file's "7" takes the place of the "12,5" held in the properties.
    EXPECT_NE(MergeUtilityProperties(path, kPluginProperties).find("\"7\""), std::string::npos);
}

}  // namespace
