#pragma once
// Program start of qrv: the single instance, the identity file, a
// registration switch (carried out, then the program ends), or else the
// language, the data folders, the script search paths, the crash handler,
// the version text and the plug-in catalogue, then the main window and its
// message loop. The window and everything outside the process are ports,
// so that tests drive the whole sequence.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/start/AppContext.h"
#include "serving/da/ServerRegistration.h"
#include "win/Environment.h"
#include "win/ServiceManager.h"

namespace qrv::app {

class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    // Centres the window on its screen, moves it by the offset and keeps it
    // on the screen. A window manager takes the place as the program's
    // suggestion, which it keeps on the screen with the frame.
    virtual void PlaceOnScreen(int offsetLeft, int offsetTop) = 0;
    // The first steps after the window exists.
    virtual void StartMainForm() = 0;
};

class IMainWindowFactory {
public:
    virtual ~IMainWindowFactory() = default;

    // The window toolkit's application object; it may set the C locale
    // from the environment.
    virtual void InitApplication() = 0;
    // The main window, whose creation loads the start configuration.
    virtual std::unique_ptr<IMainWindow> CreateMainWindow() = 0;
    // Until the main window closes.
    virtual void RunMessageLoop() = 0;
};

struct TStartPorts {
    // Decides the common application-data folder.
    win::Environment Environment;
    // The folder of the program file (locale, the bundled package), without
    // a trailing separator.
    std::string ProgramFolder;
    // The product version "a.b.c.d" the program carries, if any.
    std::optional<std::string> ProductVersion;
    // Milliseconds since the system started.
    std::function<uint32_t()> Clock;
    win::IServiceManager* Services = nullptr;
    serving::IServerRegistration* Registration = nullptr;
    IMainWindowFactory* Windows = nullptr;
    std::function<void(const std::string& dataFolder)> InstallCrashHandler;
    // Progress of the service removal.
    std::ostream* Console = nullptr;

    // The service build: it keeps the argument count as the
    // started-with-parameters value, installs itself for
    // "/REGSERVERASSERVICE", starts its service host for "/RUN" once the
    // language file is read, and leaves the window where it is made.
    bool StoreArgumentCount = false;
    // The installation's exit code. Where it is given (the service build),
    // "/UNREGSERVER" ends with 1 when it removed no service, so that a
    // failure is never reported as success.
    std::function<int()> InstallServerService;
    std::function<void()> StartServiceRun;
    bool ShiftWindow = true;
};

inline constexpr int InstanceLockFailedExitCode = 1;

// The whole start, up to the end of the message loop; the process's exit
// code. 0 on every normal way out (another instance, a switch, the end of
// the loop, unless the window set the context's ExitCode); 1 when an
// exception escaped a step after the instance check, which leaves a crash
// dump, or when the instance lock cannot be taken for any reason but
// another holder (one line on stderr names the lock file and the error).
// The caller ends the process.
int RunProgramStart(TAppContext& app, const TStartPorts& ports, const std::vector<std::string>& arguments);

}  // namespace qrv::app
