// The qrv program itself, started offscreen with its data below a
// temporary PROGRAMDATA, from its folder in the installed tree
// (support/InstalledTree.h).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/start/DataFolders.h"
#include "support/InstalledTree.h"
#include "support/TempFolder.h"
#include "win/InstanceLock.h"
#include "win/Process.h"
#include "win/Registry.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const DefaultMutex = "Global\\Plurex SDK Tandil Server";

std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end; it.increment(error))
        entries.insert(fs::relative(it->path(), folder).string() + (it->is_directory() ? "/" : ""));
    return entries;
}

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        EXPECT_EQ(program, qrvtest::InstalledProgramFolder(root / "installed")) << ReadWholeFile(root / "installed.log");
        fs::create_directories(program + "/locale");
        fs::create_directories(root / "home");
        fs::create_directories(root / "runtime");
        fs::permissions(root / "runtime", fs::perms::owner_all);
        fs::create_directories(maker);
    }

    win::ProcessStart Start(const std::vector<std::string>& arguments) const {
        win::ProcessStart start{program + "/qrv", {"qrv"}, root.Path(), win::Environment{}};
        start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
        *start.environment = {{"PROGRAMDATA", root / "programdata"},
                              {"HOME", root / "home"},
                              {"XDG_RUNTIME_DIR", root / "runtime"},
                              {"QT_QPA_PLATFORM", "offscreen"},
                              {"PATH", "/usr/bin:/bin"},
                              {"QRV_EXPORTS_REPORT", root / "exports.txt"}};
        return start;
    }
    // The exit code, -1 when it did not end within 20 s (a registration
    // ends at once; a loaded machine may take seconds to start it).
    int Run(const std::vector<std::string>& arguments) const {
        win::TProcess process;
        EXPECT_EQ(process.Start(Start(arguments)), 0);
        const auto exit = process.Wait(20000);
        if (!exit) process.Terminate();
        return exit ? exit->code : -1;
    }
    struct TEnded {
        int Code;
        std::string Errors;
    };
    // The exit code (-1 when it did not end within 20 s) and what it wrote on stderr.
    TEnded RunForErrors(win::ProcessStart start) const {
        const std::string errors = root / "stderr.txt";
        const win::TUniqueFd errorsFd(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        start.stderrFd = errorsFd.Get();
        win::TProcess process;
        EXPECT_EQ(process.Start(start), 0);
        const auto exit = process.Wait(20000);
        if (!exit) process.Terminate();
        return {exit ? exit->code : -1, ReadWholeFile(errors)};
    }

    TTempFolder root;
    const std::string program = root / (std::string("installed/") + QRV_PROGRAM_FOLDER_DESTINATION);
    const std::string maker = root / "programdata/Kavro";
    const std::string data = maker + "/Plurex SDK Tandil Server";
};

TEST_F(ProgramTest, RegServerEndsAtOnceBesideAnotherInstanceAndMakesTheTreeOnce) {
    win::TInstanceLock other;
    ASSERT_EQ(other.Acquire(maker, DefaultMutex), win::InstanceLockResult::Acquired);
    EXPECT_EQ(Run({"/REGSERVER"}), 0);
    EXPECT_FALSE(fs::exists(data));

    other.Release();
    EXPECT_EQ(Run({"/REGSERVER"}), 0);
    for (const char* folder : qrv::app::DataFolderTree) EXPECT_TRUE(fs::is_directory(data + "/" + folder)) << folder;
    const auto first = Listing(data);
    EXPECT_EQ(first.size(), qrv::app::DataFolderTree.size());
    EXPECT_EQ(Run({"/REGSERVER"}), 0);
    EXPECT_EQ(Listing(data), first);
}

TEST_F(ProgramTest, RegServerRegistersBothClassesAndUnregServerRemovesThem) {
    const win::TKeyStore store(maker + "/HKEY_CLASSES_ROOT.reg");
    EXPECT_EQ(Run({"/REGSERVER"}), 0);
    const auto da = store.GetValue("Kavro.PlurexSDKTandilServer.DA\\CLSID", "");
    const auto hda = store.GetValue("Kavro.PlurexSDKTandilServer.HDA\\CLSID", "");
    ASSERT_TRUE(da && hda);
    const auto server = store.GetValue("CLSID\\" + *da + "\\LocalServer32", "");
    ASSERT_TRUE(server);
    EXPECT_NE(server->find(program + "/qrv"), std::string::npos) << *server;

    EXPECT_EQ(Run({"/UNREGSERVER"}), 0);
    EXPECT_FALSE(store.KeyExists("Kavro.PlurexSDKTandilServer.DA"));
    EXPECT_FALSE(store.KeyExists("Kavro.PlurexSDKTandilServer.HDA"));
    EXPECT_FALSE(store.KeyExists("CLSID\\" + *da));
}

TEST_F(ProgramTest, AnotherMutexRunsBesideTheDefaultOne) {
    WriteWholeFile(program + "/locale/REG.REG", "NONE\n\n\nNONE\n\n\n\nNONE\n\nOtherMutex\n");
    win::TInstanceLock other;
    ASSERT_EQ(other.Acquire(maker, DefaultMutex), win::InstanceLockResult::Acquired);
    EXPECT_EQ(Run({"/REGSERVER"}), 0);
    EXPECT_TRUE(fs::is_directory(data + "/SERVERPLUGINS/INPOUT"));
}

TEST_F(ProgramTest, AnInstanceLockNameTooLongForAFileEndsWithALineAndExitCodeOne) {
    // The identity file is in the Windows Cyrillic code page: 42 letters
    // "Ж" (0xC6) are 84 bytes of UTF-8, escaped to a 257-byte file name.
    std::string cyrillic, lineTen;
    for (int i = 0; i < 42; ++i) {
        cyrillic += "Ж";
        lineTen += '\xC6';
    }
    WriteWholeFile(program + "/locale/REG.REG", "NONE\n\n\nNONE\n\n\n\nNONE\n\n" + lineTen + "\n");
    const TEnded ended = RunForErrors(Start({}));
    EXPECT_EQ(ended.Code, 1);
    EXPECT_EQ(ended.Errors, "The instance lock " + maker + "/" + win::TInstanceLock::FileNameFor(cyrillic) +
                                         " cannot be taken: File name too long\n");
    EXPECT_FALSE(fs::exists(data));
}

// A missing display is no crash, for qrv and for every other window program
// of its folder: a line says why, the exit code is 1 and no crash report is
// written. Both sides: no display set, and one set that cannot be reached.
TEST_F(ProgramTest, WithoutADisplayEveryWindowProgramSaysWhyAndEndsWithExitCodeOne) {
    const std::vector<std::pair<std::string, std::string>> displays = {
        {"", "the window cannot be shown: no display is set (DISPLAY and WAYLAND_DISPLAY are empty)\n"},
        {":9999", "the window cannot be shown: the display \":9999\" cannot be opened\n"}};
    // The utilities are given a command file; they make their window before they read it.
    const std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
        {"qrv", {}},
        {"drivercraft", {}},
        {"qrvopcservice", {root / "command.prf"}},
        {"qrvopcuaservice", {root / "command.prf"}},
        {"qrvsiemensservice", {root / "command.prf"}},
        {"qrvopchdaservice", {root / "command.prf"}},
        {"qrv61850service", {root / "command.prf"}}};
    for (const auto& [name, arguments] : programs) {
        for (const auto& [display, line] : displays) {
            SCOPED_TRACE(name + " DISPLAY=" + display);
            win::ProcessStart start = Start(arguments);
            start.program = program + "/" + name;
            start.arguments[0] = name;
            start.environment->erase("QT_QPA_PLATFORM");
            if (!display.empty()) (*start.environment)["DISPLAY"] = display;
            const TEnded ended = RunForErrors(start);
            EXPECT_EQ(ended.Code, 1);
            const std::string& said = ended.Errors;
            EXPECT_NE(said.find(name + ": " + line), std::string::npos) << said;
            EXPECT_EQ(said.find("fatal signal"), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(data + "/SERVERLOGS/crash.log"));
            EXPECT_FALSE(fs::exists(data + "/SERVERLOGS/ErrorDumps") && !fs::is_empty(data + "/SERVERLOGS/ErrorDumps"));
        }
    }
}

TEST_F(ProgramTest, APluginFindsTheProgramsExports) {
    fs::create_directories(data + "/SERVERPLUGINS/INPOUT");
    fs::copy_file(QRV_EXPORTS_PLUGIN, data + "/SERVERPLUGINS/INPOUT/qrvplugin-exports.spl");
    // A package is read only with its protocol package; any will do.
    fs::copy_file(program + "/qrvplugin-script.pcf", data + "/SERVERPLUGINS/INPOUT/qrvplugin-exports.pcf");
    win::TProcess process;
    ASSERT_EQ(process.Start(Start({})), 0);
    const std::string report = root / "exports.txt";
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!fs::exists(report) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    process.Terminate();
    process.Wait(10000);
    EXPECT_EQ(ReadWholeFile(report), "found");
}

TEST_F(ProgramTest, SIGTERMEndsTheSessionAndTheProgramExitsNormally) {
    win::TProcess process;
    ASSERT_EQ(process.Start(Start({})), 0);
    // The window writes the start pointer as it is made; a signal before
    // the window runs waits for it.
    const std::string pointer = data + "/SERVERCFG/__startconfigqxp__";
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!fs::exists(pointer) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fs::exists(pointer));
    ASSERT_TRUE(process.Signal(SIGTERM));
    const auto exit = process.Wait(20000);
    if (!exit) process.Terminate();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->code, 0);
}

}  // namespace
