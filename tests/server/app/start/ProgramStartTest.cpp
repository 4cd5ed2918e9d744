// Program start driven through its ports: the instance check, the switches
// with their recorded calls, and the normal start up to the message loop
// of a fake window.
#include "app/start/ProgramStart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/start/DataFolders.h"
#include "support/CrashDumps.h"
#include "support/MoFile.h"
#include "support/TempFolder.h"

namespace qrv::app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Calls = std::vector<std::string>;

class TRecordingServices : public win::IServiceManager {
public:
    explicit TRecordingServices(Calls& calls) : calls_(calls) {}
    std::unique_ptr<win::IServiceManagerConnection> Connect(uint32_t&) override {
        return std::make_unique<TConnection>(calls_);
    }

private:
    struct TConnection : win::IServiceManagerConnection {
        explicit TConnection(Calls& calls) : calls(calls) {}
        std::unique_ptr<win::IServiceHandle> OpenService(const std::string& name, uint32_t& error) override {
            calls.push_back("UninstallService(" + name + ")");
            error = 1060;  // no such service
            return nullptr;
        }
        Calls& calls;
    };
    Calls& calls_;
};

class TRecordingRegistration : public serving::IServerRegistration {
public:
    explicit TRecordingRegistration(Calls& calls) : calls_(calls) {}
    void RegisterDAServer(const std::optional<std::string>& name) override { Record("RegisterDAServer", name); }
    void UnregisterDAServer() override { calls_.push_back("UnregisterDAServer"); }
    void RegisterHDAServer(const std::optional<std::string>& name) override { Record("RegisterHDAServer", name); }
    void RemoveHDAServerRegistration() override { calls_.push_back("RemoveHDAServerRegistration"); }

    bool throwOnRegister = false;

private:
    void Record(const std::string& call, const std::optional<std::string>& name) {
        calls_.push_back(call + "(" + name.value_or("") + ")");
        if (throwOnRegister) throw std::runtime_error("registration failed");
    }
    Calls& calls_;
};

class TFakeWindow : public IMainWindow {
public:
    explicit TFakeWindow(Calls& calls) : calls_(calls) {}
    // As on a screen whose centred place is 500, 400.
    void PlaceOnScreen(int offsetLeft, int offsetTop) override {
        calls_.push_back("PlaceOnScreen");
        left = 500 + offsetLeft;
        top = 400 + offsetTop;
    }
    void StartMainForm() override { calls_.push_back("StartMainForm"); }

    int left = 300;
    int top = 200;

private:
    Calls& calls_;
};

// Records the window's steps and what the data folder held when the
// window was made.
class TFakeWindows : public IMainWindowFactory {
public:
    TFakeWindows(Calls& calls, std::string dataFolder) : calls_(calls), dataFolder_(std::move(dataFolder)) {}
    void InitApplication() override { calls_.push_back("InitApplication"); }
    std::unique_ptr<IMainWindow> CreateMainWindow() override {
        calls_.push_back("CreateMainWindow");
        serverCfgAtCreation = ReadWholeFile(dataFolder_ + "/SERVERCFG/server.cfg");
        if (throwOnCreate) throw std::runtime_error("window failed");
        auto made = std::make_unique<TFakeWindow>(calls_);
        window = made.get();
        return made;
    }
    void RunMessageLoop() override {
        calls_.push_back("RunMessageLoop");
        finalLeft = window->left;
        finalTop = window->top;
    }

    bool throwOnCreate = false;
    std::string serverCfgAtCreation;
    TFakeWindow* window = nullptr;
    int finalLeft = 0;
    int finalTop = 0;

private:
    Calls& calls_;
    std::string dataFolder_;
};

class ProgramStartTest : public ::testing::Test {
protected:
    ProgramStartTest() {
        fs::create_directories(programFolder + "/locale");
        for (const char* file : {"qrvplugin-script.spl", "qrvplugin-script.pcf"})
            fs::copy_file(std::string(QRV_SCRIPT_PACKAGE_DIR) + "/" + file, programFolder + "/" + file);
        for (const char* name : {"PATH", "LUA_PATH", "LUA_CPATH"})
            saved_.emplace_back(name, getenv(name) ? getenv(name) : "");
    }
    ~ProgramStartTest() override {
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }

    int Run(const std::vector<std::string>& arguments) {
        TStartPorts ports;
        ports.Environment = {{"PROGRAMDATA", root / "programdata"}};
        ports.ProgramFolder = programFolder;
        ports.ProductVersion = productVersion;
        ports.Clock = [this] {
            const uint32_t reading = clock.empty() ? 0 : clock.front();
            if (!clock.empty()) clock.pop_front();
            return reading;
        };
        ports.Services = &services;
        ports.Registration = &registration;
        ports.Windows = &windows;
        ports.InstallCrashHandler = [this](const std::string& folder) { calls.push_back("InstallCrashHandler(" + folder + ")"); };
        ports.Console = &console;
        ports.ShiftWindow = shiftWindow;
        return RunProgramStart(app, ports, arguments);
    }
    bool HasDataFolders() const { return fs::exists(dataFolder + "/SERVERCFG"); }

    TTempFolder root;
    const std::string programFolder = root / "program";
    const std::string makerFolder = root / "programdata/Kavro";
    const std::string dataFolder = makerFolder + "/Plurex SDK Tandil Server";
    std::optional<std::string> productVersion;
    std::deque<uint32_t> clock;
    bool shiftWindow = true;
    Calls calls;
    TRecordingServices services{calls};
    TRecordingRegistration registration{calls};
    TFakeWindows windows{calls, dataFolder};
    std::ostringstream console;
    TAppContext app;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(ProgramStartTest, AHeldInstanceLockEndsTheStartBeforeAnySwitch) {
    fs::create_directories(makerFolder);
    win::TInstanceLock other;
    ASSERT_EQ(other.Acquire(makerFolder, "Global\\Plurex SDK Tandil Server"), win::InstanceLockResult::Acquired);
    EXPECT_EQ(Run({"/REGSERVER"}), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(fs::exists(dataFolder));
}

TEST_F(ProgramStartTest, AnInstanceLockThatCannotBeTakenIsToldOnStderrAndExitsNonZero) {
    // The identity file is in the Windows Cyrillic code page: 42 letters
    // "Ж" (0xC6) are 84 bytes of UTF-8, escaped to a 257-byte file name.
    std::string cyrillic, lineTen;
    for (int i = 0; i < 42; ++i) {
        cyrillic += "Ж";
        lineTen += '\xC6';
    }
    const struct {
        const char* what;
        std::string lineTen;
        bool makerIsAFile;
        std::string lockFile;
        std::string error;
    } cases[] = {
        {"a name too long for a file", lineTen, false, makerFolder + "/" + win::TInstanceLock::FileNameFor(cyrillic),
         std::strerror(ENAMETOOLONG)},
        {"a maker folder that is a file", "OtherMutex", true, makerFolder + "/OtherMutex.lock", std::strerror(ENOTDIR)},
    };
    for (const auto& c : cases) {
        fs::remove_all(root / "programdata");
        fs::create_directories(root / "programdata");
        if (c.makerIsAFile) WriteWholeFile(makerFolder, "");
        WriteWholeFile(programFolder + "/locale/REG.REG", "NONE\n\n\nNONE\n\n\n\nNONE\n\n" + c.lineTen + "\n");
        calls.clear();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Run({"/REGSERVER"}), 1) << c.what;
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(told, "The instance lock " + c.lockFile + " cannot be taken: " + c.error + "\n") << c.what;
        EXPECT_TRUE(calls.empty()) << c.what;
        EXPECT_FALSE(fs::exists(dataFolder)) << c.what;
    }
}

TEST_F(ProgramStartTest, LineTenOfTheIdentityFileNamesTheMutex) {
    WriteWholeFile(programFolder + "/locale/REG.REG", "NONE\n\n\nNONE\n\n\n\nNONE\n\nOtherMutex\n");
    fs::create_directories(makerFolder);
    win::TInstanceLock other;
    ASSERT_EQ(other.Acquire(makerFolder, "Global\\Plurex SDK Tandil Server"), win::InstanceLockResult::Acquired);
    EXPECT_EQ(Run({"/REGSERVERASSERVICE"}), 0);
    EXPECT_EQ(app.Settings.InstanceMutexName, "OtherMutex");
    EXPECT_TRUE(app.InstanceLock.Held());
}

TEST_F(ProgramStartTest, SwitchesMakeTheirCallsAndEndTheProgram) {
    const struct {
        const char* argument;
        Calls expected;
        bool foldersMade;
    } cases[] = {
        {"/UNREGSERVER",
         {"UninstallService(Kavro.PlurexSDK.Server.Service)", "UnregisterDAServer", "RemoveHDAServerRegistration"},
         false},
        {"/REGSERVER",
         {"UninstallService(Kavro.PlurexSDK.Server.Service)", "UnregisterDAServer", "RemoveHDAServerRegistration",
          "RegisterDAServer()", "RegisterHDAServer()"},
         true},
        {"/WCOPYREGSERVER", {"RegisterDAServer()", "RegisterHDAServer()"}, true},
        {"/REGSERVERASSERVICE", {}, false},
    };
    for (const auto& c : cases) {
        fs::remove_all(dataFolder);
        calls.clear();
        app.InstanceLock.Release();
        EXPECT_EQ(Run({c.argument}), 0) << c.argument;
        EXPECT_EQ(calls, c.expected) << c.argument;
        EXPECT_EQ(HasDataFolders(), c.foldersMade) << c.argument;
    }
}

TEST_F(ProgramStartTest, WCopyRegServerMigratesAndRemovesTheCertificateStore) {
    fs::create_directories(dataFolder + "/SERVERUACFG/CertificateStore/own");
    WriteWholeFile(dataFolder + "/SERVERUACFG/CertificateStore/own/cert.der", "certificate");
    fs::create_directories(programFolder + "/SERVERCFG");
    WriteWholeFile(programFolder + "/SERVERCFG/old.qxp", "old project");
    EXPECT_EQ(Run({"/wcopyregserver"}), 0);
    EXPECT_FALSE(fs::exists(dataFolder + "/SERVERUACFG/CertificateStore"));
    EXPECT_TRUE(fs::is_directory(dataFolder + "/SERVERUACFG"));
    EXPECT_EQ(ReadWholeFile(dataFolder + "/SERVERCFG/old.qxp"), "old project");
    EXPECT_FALSE(fs::exists(programFolder + "/SERVERCFG"));
}

TEST_F(ProgramStartTest, NormalStartRunsEveryStepInOrder) {
    setenv("PATH", "/usr/bin:/bin", 1);
    productVersion = "5.0.0.9";
    clock = {250, 99};
    EXPECT_EQ(Run({"/RUN"}), 0);

    EXPECT_THAT(calls, ElementsAre("InstallCrashHandler(" + dataFolder + ")", "InitApplication", "CreateMainWindow",
                                   "PlaceOnScreen", "StartMainForm", "RunMessageLoop"));
    for (const char* folder : DataFolderTree) EXPECT_TRUE(fs::is_directory(dataFolder + "/" + folder)) << folder;
    EXPECT_STREQ(getenv("PATH"), ("/usr/bin:/bin:" + dataFolder + "/SERVERPLUGINS/INPOUT:" + dataFolder +
                                  "/SERVERPLUGINS/OPC:" + dataFolder + "/CMODULES")
                                     .c_str());
    EXPECT_STREQ(getenv("LUA_PATH"), (dataFolder + "/MODULES/?.lua").c_str());
    EXPECT_STREQ(getenv("LUA_CPATH"), (dataFolder + "/CMODULES/?.so").c_str());
    // From the place on the screen, left by 250 mod 200 - 100, then top by
    // 99 mod 200 - 100.
    EXPECT_EQ(windows.finalLeft, 450);
    EXPECT_EQ(windows.finalTop, 399);

    const TStartupSettings& settings = app.Settings;
    EXPECT_EQ(settings.ProgramVersion, "5.0.9");
    EXPECT_EQ(settings.UiLanguage, "ru");
    EXPECT_EQ(settings.DataFolder, dataFolder);
    EXPECT_EQ(settings.ProgramFolder, programFolder);
    EXPECT_EQ(settings.ModulesFolder, dataFolder + "/MODULES");
    EXPECT_EQ(settings.CModulesFolder, dataFolder + "/CMODULES");
    EXPECT_EQ(settings.LuaFilesFolder, dataFolder + "/MODULES/");
    EXPECT_EQ(settings.LuaPath, dataFolder + "/MODULES/?.lua");
    EXPECT_EQ(settings.IsStartedWithParameters(), 0);
    EXPECT_EQ(app.Core.Shell.DataFolder, dataFolder);
    EXPECT_EQ(app.Core.Shell.ProgramFolder, programFolder);
    // The catalogue was read and freed again at the end.
    EXPECT_TRUE(fs::exists(dataFolder + "/SERVERPLUGINS/INPOUT/qrvplugin-script.spl"));
    EXPECT_FALSE(app.Catalogue.IsPluginCatalogueLoaded());
}

// The offset of each edge lies in -100 ... +99 from the centred place,
// whatever the clock reads; the service build leaves the window where it
// was made.
TEST_F(ProgramStartTest, TheWindowIsCentredAndMovedByTheClocksOffsetUnlessTheStartLeavesItAlone) {
    const struct {
        bool shift;
        uint32_t first, second;
        int left, top;
    } cases[] = {
        {true, 0, 199, 400, 499},
        {true, 4000000199, 200, 599, 300},
        {false, 250, 99, 300, 200},
    };
    for (const auto& c : cases) {
        calls.clear();
        app.InstanceLock.Release();
        clock = {c.first, c.second};
        shiftWindow = c.shift;
        EXPECT_EQ(Run({}), 0);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlaceOnScreen"), c.shift ? 1 : 0) << c.first;
        EXPECT_EQ(windows.finalLeft, c.left) << c.first;
        EXPECT_EQ(windows.finalTop, c.top) << c.first;
    }
}

TEST_F(ProgramStartTest, ServerCfgIsWrittenBeforeTheWindowOnlyWhenMissing) {
    EXPECT_EQ(Run({}), 0);
    EXPECT_THAT(windows.serverCfgAtCreation, HasSubstr("<?xml"));

    WriteWholeFile(dataFolder + "/SERVERCFG/server.cfg", "mine");
    app.InstanceLock.Release();
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(windows.serverCfgAtCreation, "mine");
}

TEST_F(ProgramStartTest, AUsersCopyOfTheScriptPackageStays) {
    fs::create_directories(dataFolder + "/SERVERPLUGINS/INPOUT");
    WriteWholeFile(dataFolder + "/SERVERPLUGINS/INPOUT/qrvplugin-script.pcf", "changed by the user");
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(ReadWholeFile(dataFolder + "/SERVERPLUGINS/INPOUT/qrvplugin-script.pcf"), "changed by the user");
    EXPECT_TRUE(fs::exists(dataFolder + "/SERVERPLUGINS/INPOUT/qrvplugin-script.spl"));
}

TEST_F(ProgramStartTest, TheLanguageFileChoosesTheCatalogue) {
    fs::create_directories(programFolder + "/locale/en/LC_MESSAGES");
    WriteWholeFile(programFolder + "/locale/en/LC_MESSAGES/default.mo",
                   testing::MakeMo({{"Узел включен", "Node on"}}));
    WriteWholeFile(programFolder + "/locale/LNG.LNG", "en\r\n");
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(app.Settings.UiLanguage, "en");
    EXPECT_EQ(app.Core.NodeTexts.NodeOn, "Node on");

    WriteWholeFile(programFolder + "/locale/LNG.LNG", "");
    app.InstanceLock.Release();
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(app.Settings.UiLanguage, "ru");
}

TEST_F(ProgramStartTest, WithoutAProductVersionTheTextIs400) {
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(app.Settings.ProgramVersion, "4.0.0");
}

TEST_F(ProgramStartTest, AnExceptionOfAStepLeavesADumpAndExitCode1) {
    windows.throwOnCreate = true;
    EXPECT_EQ(Run({}), 1);
    const std::string dump = OnlyCrashDump(dataFolder);
    EXPECT_THAT(dump, ::testing::Not(HasSubstr("ExceptionRecord:")));
    EXPECT_THAT(dump, ::testing::ContainsRegex("^ContextRecord:\n#0 0x[0-9A-F]{16} "));
}

TEST_F(ProgramStartTest, AnExceptionOfASwitchLeavesADumpAndExitCode1) {
    registration.throwOnRegister = true;
    EXPECT_EQ(Run({"/WCOPYREGSERVER"}), 1);
    EXPECT_EQ(CrashDumpNames(dataFolder).size(), 1u);
}

}  // namespace
}  // namespace qrv::app
