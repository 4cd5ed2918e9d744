// qrv: the server program with its main window. Built with
// QRV_SERVICE_BUILD it is qrvsvc, the same program run as a systemd service.
#include <unistd.h>

#include <cstdlib>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/ComRegistration.h"
#include "app/MainForm.h"
#include "app/MainFormFactory.h"
#include "app/QrvApplication.h"
#include "app/QtMessageBoxes.h"
#include "app/start/ProgramStart.h"
#include "app/start/UnavailableServices.h"
#include "win/CrashHandler.h"
#include "win/Environment.h"
#include "win/Folders.h"
#include "win/Memory.h"
#include "win/Time.h"

#ifdef QRV_SERVICE_BUILD
#include "app/start/StartSwitches.h"
#include "service/JournalMessageBoxes.h"
#include "service/ServiceInstall.h"
#include "service/ServiceThread.h"
#include "service/ToolkitMessages.h"
#include "win/ServiceControl.h"
#endif

// Builds the long-lived objects, collects in TStartPorts what the start needs from outside, and
// leaves the rest to RunProgramStart. The ports hold pointers to locals of this function; these
// stay valid because the function ends in _exit and never returns.
int main(int argc, char** argv) {
    using namespace qrv::app;
    win::GiveLargeBlocksBack();
    InstallSessionEndSignals();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#ifdef QRV_SERVICE_BUILD
    // Before any thread exists: children never get the notify socket, and
    // under systemd SIGTERM and SIGINT are read by the service thread as the
    // stop control (a "/RUN" started by hand keeps them as in qrv).
    const std::string& notifySocket = win::TakeNotifySocket();
    const bool serviceRun = FindStartSwitch(arguments) == TStartSwitch::Run;
    // A new thread inherits the signal mask of the one that creates it, so blocking here, before
    // the first thread, covers the later ones as well.
    if (serviceRun && !notifySocket.empty()) win::BlockStopSignals();
    // Has to come before the application object, since Qt chooses its platform plugin when that is
    // made. A value already set in the environment is kept, and a start without arguments keeps
    // the normal display.
    if (!arguments.empty() && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    // Never destroyed: the process ends without waiting for its threads.
    auto* app = new TAppContext;
    auto* application = new TQtApplicationOwner(argc, argv, app->Settings);
    IMessageBoxes* boxes = new TQtMessageBoxes(*application, app->Core.Texts);
#ifdef QRV_SERVICE_BUILD
    qrv::service::RouteToolkitMessages(app->Runtime.Router);
    // Wraps the Qt boxes instead of replacing them. It must happen before boxes is given to the
    // start window and the form factory below, or they would go on using the unwrapped ones.
    boxes = new qrv::service::TJournalMessageBoxes(*boxes, !arguments.empty());
    const win::Environment environment = win::CurrentEnvironment();
    const qrv::service::TServiceTools tools = qrv::service::ServiceToolsFor(win::ProgramFolder(), environment);
    qrv::service::TSystemctlServiceManager services(tools);
#else
    TUnavailableServiceManager services;
#endif
    app->StartWindow.Boxes = boxes;
    TComRegistration registration(*app);
    TMainFormFactory windows(*application, *app, *boxes);

    TStartPorts ports;
    ports.Environment = win::CurrentEnvironment();
    ports.ProgramFolder = win::ProgramFolder();
    ports.ProductVersion = QRV_PRODUCT_VERSION;
    ports.Clock = [] { return win::GetTickCount(); };
    ports.Services = &services;
    ports.Registration = &registration;
    ports.Windows = &windows;
    ports.InstallCrashHandler = win::InstallCrashHandler;
    ports.Console = &std::cout;
#ifdef QRV_SERVICE_BUILD
    ports.StoreArgumentCount = true;
    ports.ShiftWindow = false;
    // Captures by reference, which holds because app and tools last until the process ends.
    ports.InstallServerService = [&] {
        const int code = qrv::service::InstallServerService(app->Identity.GetServiceName(),
                                                            app->Identity.GetServiceDisplayName(),
                                                            win::ProgramFilePath(), tools, std::cout, std::cerr);
        std::cout.flush();
        return code;
    };
    ports.StartServiceRun = [&] {
        // Static, so that the log, names and backend are made at the first call and still exist
        // after this lambda returns, while the service thread may be using them.
        static qrv::TLog* serviceLog = qrv::service::CreateServiceLog(environment);
        static const qrv::service::TServiceNames names{app->Identity.GetServiceName(),
                                                        app->Identity.GetServiceDisplayName()};
        static win::TSystemdServiceBackend backend(notifySocket);
        (void)serviceLog;
        qrv::service::StartServiceThread(names, backend);
    };
    // Any value other than 1 counts as not running.
    windows.ServiceRunning = [] { return qrv::service::ServiceRunning.load() == 1; };
    windows.ConfirmStopWithClients = true;
#endif
    const int exitCode = RunProgramStart(*app, ports, arguments);
    // _exit runs no destructors or exit handlers and flushes no stream buffers, so output still
    // waiting in the C++ and C streams would be lost without these three calls.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Returning from main would destroy static objects while other threads may still be using
    // them.
    _exit(exitCode);
}
