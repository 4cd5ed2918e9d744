#include "app/start/ProgramStart.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/start/DataFolders.h"
#include "app/start/EscapedException.h"
#include "app/start/IdentityFile.h"
#include "app/start/ShellFunctions.h"
#include "app/start/StartSwitches.h"
#include "config/ServerCfgWriter.h"
#include "core/KillDir.h"
#include "core/UninstallService.h"
#include "drivers/ScriptPackageInstall.h"
#include "runtime/MessageTexts.h"
#include "win/Folders.h"

namespace qrv::app {
namespace {

constexpr const char* MakerFolderName = "Kavro";
// Where the shell gives no common application-data folder.
constexpr const char* FallbackAppDataFolder = "/var/lib";
// Folders the processes the server starts find their libraries in.
constexpr const char* PathFolders[] = {"/SERVERPLUGINS/INPOUT/", "/SERVERPLUGINS/OPC/", "/CMODULES/"};

std::string MakerFolder(const TStartPorts& ports) {
    std::string root = win::CommonAppDataFolder(ports.Environment);
    if (root.empty()) root = FallbackAppDataFolder;
    return root + "/" + MakerFolderName;
}

// The identity file, then the instance mutex of its line 10 or the default
// one. A lock that cannot be taken at all is told on stderr (the journal
// for the service): ending silently would look like a successful start.
win::InstanceLockResult TakeInstanceLock(TAppContext& app, const TStartPorts& ports, const std::string& makerFolder) {
    const auto mutexName = ReadIdentityFile(ports.ProgramFolder + "/locale/REG.REG", app.Identity);
    app.Settings.InstanceMutexName = mutexName ? *mutexName : std::string("Global\\") + ProductName;
    std::error_code ignored;
    std::filesystem::create_directories(makerFolder, ignored);
    const auto result = app.InstanceLock.Acquire(makerFolder, app.Settings.InstanceMutexName);
    if (result == win::InstanceLockResult::Inaccessible)
        std::cerr << "The instance lock " << makerFolder << "/"
                  << win::TInstanceLock::FileNameFor(app.Settings.InstanceMutexName)
                  << " cannot be taken: " << std::strerror(app.InstanceLock.Error()) << std::endl;
    return result;
}

void CarryOutSwitch(TStartSwitch found, TAppContext& app, const TStartPorts& ports, const std::string& dataFolder) {
    serving::IServerRegistration& registration = *ports.Registration;
    const auto removeRegistration = [&] {
        const bool removed = UninstallService(*ports.Services, app.Identity.GetServiceName(), *ports.Console);
        registration.UnregisterDAServer();
        registration.RemoveHDAServerRegistration();
        return removed;
    };
    const auto registerServers = [&] {
        registration.RegisterDAServer(std::nullopt);
        registration.RegisterHDAServer(std::nullopt);
    };
    switch (found) {
        case TStartSwitch::UnregServer:
            if (!removeRegistration() && ports.InstallServerService) app.ExitCode = 1;
            return;
        case TStartSwitch::WCopyRegServer:
            registerServers();
            PrepareDataFolders(ports.ProgramFolder, dataFolder, true);
            KillDir(dataFolder + "/SERVERUACFG/CertificateStore");
            return;
        case TStartSwitch::RegServerAsService:
            if (!ports.InstallServerService) return;
            removeRegistration();
            app.ExitCode = ports.InstallServerService();
            registration.RegisterDAServer(app.Identity.GetServiceName());
            registration.RegisterHDAServer(app.Identity.GetServiceName());
            PrepareDataFolders(ports.ProgramFolder, dataFolder, false);
            return;
        case TStartSwitch::RegServer:
            removeRegistration();
            registerServers();
            PrepareDataFolders(ports.ProgramFolder, dataFolder, false);
            return;
        default:
            return;
    }
}

void SetFolders(TAppContext& app, const std::string& programFolder, const std::string& dataFolder) {
    app.Core.Shell.DataFolder = dataFolder;
    app.Core.Shell.ProgramFolder = programFolder;
    TStartupSettings& settings = app.Settings;
    settings.DataFolder = dataFolder;
    settings.ProgramFolder = programFolder;
    settings.ModulesFolder = dataFolder + "/MODULES";
    settings.CModulesFolder = dataFolder + "/CMODULES";
    settings.LuaFilesFolder = dataFolder + "/MODULES/";
    settings.LuaPath = app.Scripts.LuaPathPattern();
    settings.LuaCPath = app.Scripts.LuaCPathPattern();
}

// Each edge by (milliseconds since system start mod 200) - 100, a reading
// of its own, so that windows of several servers do not cover each other.
void PlaceWithRandomOffset(IMainWindow& window, const std::function<uint32_t()>& clock) {
    const int left = int(clock() % 200) - 100;
    const int top = int(clock() % 200) - 100;
    window.PlaceOnScreen(left, top);
}

// Everything after the instance check; a switch ends it early.
void StartAndRun(TAppContext& app, const TStartPorts& ports, const std::vector<std::string>& arguments,
                 const std::string& dataFolder) {
    app.Settings.StartedWithParameters.store(ports.StoreArgumentCount ? int(arguments.size()) : 0);
    app.Settings.FirstParameter = ports.StoreArgumentCount && !arguments.empty() ? arguments.front() : "";
    SetScriptLocale();
    const TStartSwitch found = FindStartSwitch(arguments);
    if (found != TStartSwitch::None && found != TStartSwitch::Run) {
        CarryOutSwitch(found, app, ports, dataFolder);
        return;
    }
    app.Core.Texts.LoadForProgram(ports.ProgramFolder);
    app.Settings.UiLanguage = app.Core.Texts.Language();
    LoadMessageTexts(app.Core);
    if (found == TStartSwitch::Run && ports.StartServiceRun) ports.StartServiceRun();

    PrepareDataFolders(ports.ProgramFolder, dataFolder, false);
    SetFolders(app, ports.ProgramFolder, dataFolder);
    app.Scripts.SetModuleSearchEnvironment();
    for (const char* folder : PathFolders) AppendToPathEnv(dataFolder + folder);
    ports.InstallCrashHandler(dataFolder);
    app.Settings.ProgramVersion = ProgramVersionText(ports.ProductVersion);

    drivers::InstallScriptPackage(ports.ProgramFolder, dataFolder);
    app.Catalogue.InitPluginHost();
    app.Catalogue.LoadPluginCatalogue(dataFolder);

    ports.Windows->InitApplication();
    SetScriptLocale();
    config::EnsureServerCfg(dataFolder + "/SERVERCFG/server.cfg", config::WindowSettings{});
    std::unique_ptr<IMainWindow> window = ports.Windows->CreateMainWindow();
    if (ports.ShiftWindow) PlaceWithRandomOffset(*window, ports.Clock);
    window->StartMainForm();
    ports.Windows->RunMessageLoop();
    window.reset();
    app.Catalogue.FreePluginCatalogue();
}

}  // namespace

int RunProgramStart(TAppContext& app, const TStartPorts& ports, const std::vector<std::string>& arguments) {
    const std::string makerFolder = MakerFolder(ports);
    const std::string dataFolder = makerFolder + "/" + ProductName;
    switch (TakeInstanceLock(app, ports, makerFolder)) {
        case win::InstanceLockResult::AlreadyHeld:
            return 0;
        case win::InstanceLockResult::Inaccessible:
            return InstanceLockFailedExitCode;
        case win::InstanceLockResult::Acquired:
            break;
    }
    try {
        StartAndRun(app, ports, arguments, dataFolder);
        return app.ExitCode;
    } catch (const std::exception& error) {
        ReportEscapedException(dataFolder, error.what());
    } catch (...) {
        ReportEscapedException(dataFolder, nullptr);
    }
    return EscapedExceptionExitCode;
}

}  // namespace qrv::app
