/*
 * Sets up the HDA import program: the application object, the message context, the library and the
 * windows, which RunCommandRoutine then uses through the command profile. THdaWindows forwards its
 * window requests with the shared context and library.
 */
#include "HdaService.h"

#include <QApplication>

#include "CommandRoutine.h"
#include "OpcClientFrm.h"
#include "UtilityLocale.h"
#include "UtilityMessage.h"
#include "qtapp/NoDisplayExit.h"
#include "win/Folders.h"

namespace qrv::hdaimport {

void THdaWindows::RunHdaTagImport(const std::string& server, const std::string& csvFile) {
    // Qualified because the member's own name hides the free function.
    hdaimport::RunHdaTagImport(server, csvFile, context_, library_, wait_);
}

bool THdaWindows::RunServerSelectDialog(std::string& server) {
    return opcclient::RunServerSelectDialog(
        server, context_, [this](const std::string& computer) { return library_.ListServers(computer); },
        "Выбор OPC HDA сервера");
}

int HdaServiceMain(int argc, char** argv) {
    // Without a display the utility says why and ends; no crash report.
    const auto app = qtapp::MakeApplication<QApplication>("qrvopchdaservice", argc, argv);
    // Comes after the application object, since Qt's constructor sets the locale from the
    // environment on Unix.
    util::UseTheCLocale();
    util::TUtilityContext context;
    context.name = "qrvopchdaservice";
    context.programFolder = win::ProgramFolder();
    context.showMessage = [&context](const std::string& text) { util::ShowUtilityMessage(context.name, text); };
    THistLink library;
    // Holds references to context and library, so both are declared before it.
    THdaWindows windows(context, library);
    std::vector<std::string> args;
    if (argc > 1) args.emplace_back(argv[1]);
    return util::RunCommandRoutine(HdaUtilityProfile(windows), args, context);
}

}  // namespace qrv::hdaimport
