/*
 * Sets up the application, context, client and windows, then hands the command table and at most
 * one argument to the shared command routine, whose result is the exit code.
 */
#include "OpcUaService.h"

#include <QApplication>

#include "CommandRoutine.h"
#include "UaWindows.h"
#include "UtilityLocale.h"
#include "UtilityMessage.h"
#include "qtapp/NoDisplayExit.h"
#include "win/Folders.h"

namespace qrv::opcuaimport {

int OpcUaServiceMain(int argc, char** argv) {
    // Without a display the utility says why and ends; no crash report.
    const auto app = qtapp::MakeApplication<QApplication>("qrvopcuaservice", argc, argv);
    util::UseTheCLocale();
    util::TUtilityContext context;
    context.name = "qrvopcuaservice";
    context.programFolder = win::ProgramFolder();
    // The callback refers to the context that holds it, so the context must stay in place while it
    // is used.
    context.showMessage = [&context](const std::string& text) { util::ShowUtilityMessage(context.name, text); };
    TUaClientLibrary client;
    TUaWindows windows(context, client);
    std::vector<std::string> args;
    if (argc > 1) args.emplace_back(argv[1]);
    return util::RunCommandRoutine(OpcUaUtilityProfile(windows, client), args, context);
}

}  // namespace qrv::opcuaimport
