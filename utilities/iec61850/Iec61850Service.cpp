/*
 * Starts the Qt application, prepares the context and the MMS backend, and runs the command
 * routine on at most the first argument. The window object hands the same context and backend to
 * each import form.
 */
#include "Iec61850Service.h"

#include <QApplication>

#include "CommandRoutine.h"
#include "UtilityLocale.h"
#include "UtilityMessage.h"
#include "iec61850/client/MmsIedConnection.h"
#include "qtapp/NoDisplayExit.h"
#include "win/Folders.h"

namespace qrv::iecimport {

void TIecWindows::RunIec61850ImportForm(const std::string& server, const std::string& csvFile) {
    iecimport::RunIec61850ImportForm(server, csvFile, context_, backend_, wait_);
}

int Iec61850ServiceMain(int argc, char** argv) {
    // Without a display the utility says why and ends; no crash report.
    const auto app = qtapp::MakeApplication<QApplication>("qrv61850service", argc, argv);
    util::UseTheCLocale();
    util::TUtilityContext context;
    context.name = "qrv61850service";
    context.programFolder = win::ProgramFolder();
    // The callback and TIecWindows refer to these locals, which therefore have to live until
    // RunCommandRoutine returns.
    context.showMessage = [&context](const std::string& text) { util::ShowUtilityMessage(context.name, text); };
    iec61850::client::MmsIedBackend backend;
    TIecWindows windows(context, backend);
    std::vector<std::string> args;
    if (argc > 1) args.emplace_back(argv[1]);
    return util::RunCommandRoutine(Iec61850UtilityProfile(windows), args, context);
}

}  // namespace qrv::iecimport
