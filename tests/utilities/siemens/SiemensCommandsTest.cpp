// The command routine of qrvsiemensservice with stub windows, and the
// program itself for what it does before any window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "SiemensCommands.h"
#include "SiemensHelp.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::siemens;

// Stands in for the real windows and records the calls, so the tests can tell a window that ran
// from an exit code reached without one.
class StubWindows : public ISiemensWindows {
public:
    void RunImportTagsForm(const std::string& property, const std::string& csvFile) override {
        imports.push_back(property + "|" + csvFile);
    }
    bool RunOptionsDialog(const cJSON* properties) override {
        // Counts a call if it came with properties, so a null pointer would leave the count at 0
        // and fail the test.
        options += properties != nullptr;
        return true;
    }
    std::vector<std::string> imports;
    int options = 0;
};

class SiemensCommands : public ::testing::Test {
protected:
    // Does one whole round: writes the command file, runs the routine on it and returns the exit
    // code. The file may have been rewritten afterwards, which the first test reads back.
    int Run(const std::string& content) {
        WriteWholeFile(path_, content);
        qrv::util::TUtilityContext context;
        context.showMessage = [](const std::string&) {};
        return qrv::util::RunCommandRoutine(SiemensUtilityProfile(windows_), {path_}, context);
    }
    // The parameters are pasted in as ready JSON members without escaping, so callers bring their
    // own quotes. Both property objects are present because a file without them ends with -1.
    static std::string Command(const std::string& name, const std::string& parameters) {
        return "{\"Command\":{\"Name\":\"" + name + "\",\"Parameters\":{" + parameters +
               "}},\"Properties\":{},\"NodeProperties\":{\"A\":\"1\"}}";
    }
    TTempFolder dir_;
    std::string path_ = dir_ / "qrvparameters.prf";
    StubWindows windows_;
};

TEST_F(SiemensCommands, ImportTagsRunsTheFormAndWritesTheFileBackUnchanged) {
    // The key is spelled csvfile here and CSVFile in the other tests; the form receives the value
    // all the same.
    EXPECT_EQ(Run(Command("importtags", "\"csvfile\":\"out.csv\",\"Property\":\"any\"")), 0);
    EXPECT_EQ(windows_.imports, (std::vector<std::string>{"any|out.csv"}));
    // The data is unchanged but the layout is not: the one-line input comes back with tabs, CRLF
    // line ends and an empty object spread over two lines. The order and spelling of the keys
    // stay.
    EXPECT_EQ(ReadWholeFile(path_),
              "{\r\n\t\"Command\":\t{\r\n\t\t\"Name\":\t\"importtags\",\r\n\t\t\"Parameters\":\t{\r\n"
              "\t\t\t\"csvfile\":\t\"out.csv\",\r\n\t\t\t\"Property\":\t\"any\"\r\n\t\t}\r\n\t},\r\n"
              "\t\"Properties\":\t{\r\n\t},\r\n\t\"NodeProperties\":\t{\r\n\t\t\"A\":\t\"1\"\r\n\t}\r\n}\r\n");
}

// A missing parameter, missing property objects and text that is no JSON give -1. A command name
// that is not known gives 0, and since case counts in names, ImportTags is such a name.
TEST_F(SiemensCommands, ExitCodesBeforeAnyWindow) {
    const std::pair<std::string, int> cases[] = {
        {Command("importtags", "\"CSVFile\":\"out.csv\""), -1},
        {"{\"Command\":{\"Name\":\"importtags\",\"Parameters\":{\"CSVFile\":\"a\",\"Property\":\"b\"}}}", -1},
        {"not json", -1},
        {Command("ImportTags", "\"CSVFile\":\"a\",\"Property\":\"b\""), 0},
        {Command("getopcuatags", "\"CSVFile\":\"a\",\"Property\":\"b\""), 0},
    };
    for (const auto& [content, code] : cases) EXPECT_EQ(Run(content), code) << content;
    // The check comes after the loop because none of the cases, not even those ending with 0, may
    // have opened the import form.
    EXPECT_TRUE(windows_.imports.empty());
    EXPECT_EQ(Run(Command("editoptions", "")), 0);
    EXPECT_EQ(windows_.options, 1);
}

TEST(SiemensProgram, WithoutAnArgumentOrFileItEndsWithMinusOne) {
    TTempFolder dir;
    // The platform plugin needs no display, so the program can start on a machine without one.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The process status keeps the low eight bits of the exit code, so -1 arrives as 255.
    EXPECT_EQ(RunProgramIn(dir.Path(), QRV_SIEMENSSERVICE_PATH, {}), 255);
    EXPECT_EQ(RunProgramIn(dir.Path(), QRV_SIEMENSSERVICE_PATH, {dir / "missing.prf"}), 255);
}

TEST(SiemensHelp, OpenedThroughXdgOpenOnlyWithTheFileAndAViewer) {
    TTempFolder dir;
    const std::string help = SiemensHelpFile(dir.Path());
    EXPECT_EQ(help, dir.Path() + "/HELP/Siemens_Profinet.chm");
    const std::string opened = dir / "opened";
    const std::string opener = dir / "xdg-open";
    WriteWholeFile(opener, "#!/bin/sh\necho \"$1\" > '" + opened + "'\n");
    // Without the execute bit the search through PATH would pass over the script.
    chmod(opener.c_str(), 0755);
    const char* oldPath = getenv("PATH");
    const std::string path = dir.Path() + ":" + (oldPath ? oldPath : "");
    // The folder goes in front, so the script is found before an opener installed on the machine.
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(OpenSiemensHelp(help, "viewer.desktop")) << "no file";
    std::filesystem::create_directories(dir / "HELP");
    WriteWholeFile(help, "chm");
    // A line end alone counts as no viewer, while a name followed by a line end is accepted below.
    EXPECT_FALSE(OpenSiemensHelp(help, "\n")) << "no viewer";
    EXPECT_TRUE(OpenSiemensHelp(help, "viewer.desktop\n"));
    // The opener may still be running when the call returns, so the test polls for its output, at
    // most 500 times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && ReadWholeFile(opened).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadWholeFile(opened), help + "\n");
    setenv("PATH", oldPath ? oldPath : "", 1);
}

}  // namespace
