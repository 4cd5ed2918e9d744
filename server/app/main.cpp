// qrv: the server program with its main window.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/MainFormFactory.h"
#include "app/QrvApplication.h"
#include "app/QtMessageBoxes.h"
#include "app/start/ProgramStart.h"
#include "app/start/UnavailableServices.h"
#include "win/CrashHandler.h"
#include "win/Environment.h"
#include "win/Folders.h"
#include "win/Time.h"

int main(int argc, char** argv) {
    using namespace qrv::app;
    InstallSessionEndSignals();
    // Never destroyed: the process ends without waiting for its threads.
    auto* app = new TAppContext;
    auto* application = new TQtApplicationOwner(argc, argv, app->Settings);
    auto* boxes = new TQtMessageBoxes(*application, app->Core.Texts);
    app->StartWindow.Boxes = boxes;
    TUnavailableServiceManager services;
    TUnavailableRegistration registration;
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

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int exitCode = RunProgramStart(*app, ports, arguments);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(exitCode);
}
