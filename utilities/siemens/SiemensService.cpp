/*
 * Starts the utility: it creates the application, the message context and the run state, then
 * passes the first argument to the command routine, whose result is the exit code. The windows
 * hold references to the context and the run, which live here until the routine returns.
 */
#include "SiemensService.h"

#include <QApplication>

#include "GetSerAndTag.h"
#include "Getoptions.h"
#include "UtilityLocale.h"
#include "UtilityMessage.h"
#include "qtapp/NoDisplayExit.h"
#include "win/Folders.h"

namespace qrv::siemens {

void TSiemensWindows::RunImportTagsForm(const std::string&, const std::string& csvFile) {
    siemens::RunImportTagsForm(csvFile, context_, run_);
}

bool TSiemensWindows::RunOptionsDialog(const cJSON* properties) {
    return util::RunOptionsDialog(properties, context_, run_.optionsBounds);
}

int SiemensServiceMain(int argc, char** argv) {
    // The argument is checked before the application starts.
    if (argc < 2) return -1;
    // Without a display the utility says why and ends; no crash report.
    const auto app = qtapp::MakeApplication<QApplication>("qrvsiemensservice", argc, argv);
    // Must follow the application object, since QApplication on Unix adopts the system locale,
    // which can change the decimal point of C functions.
    util::UseTheCLocale();
    util::TUtilityContext context;
    context.name = "qrvsiemensservice";
    context.programFolder = win::ProgramFolder();
    context.showMessage = [&context](const std::string& text) { util::ShowUtilityMessage(context.name, text); };
    TSiemensRun run(win::CommonAppDataFolder());
    TSiemensWindows windows(context, run);
    return util::RunCommandRoutine(SiemensUtilityProfile(windows), {argv[1]}, context);
}

}  // namespace qrv::siemens
