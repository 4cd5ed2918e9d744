/*
 * Runs the OPC DA utility as a process that carries out one command and ends. OpcServiceMain sets
 * up the application, the context and COM, then hands a command profile to the shared command
 * routine. The profile's handlers open the server selection or the tag import through the
 * IOpcDaWindows interface.
 */
#include "OpcDaCommands.h"

#include <QApplication>

#include "OpcClientFrm.h"
#include "OpcDaImportForm.h"
#include "UtilityLog.h"
#include "UtilityLocale.h"
#include "UtilityMessage.h"
#include "com/ClassObjects.h"
#include "qtapp/NoDisplayExit.h"
#include "win/Folders.h"

namespace qrv::opcclient {

// The handlers keep a reference to windows, so that object must outlive the returned profile.
util::TUtilityProfile OpcDaUtilityProfile(IOpcDaWindows& windows) {
    using util::TCommandSection;
    util::TUtilityProfile profile;
    profile.noArgumentExit = 0;
    profile.writeBackInReadEncoding = false;
    profile.commands = {
        {"getopcdaserver", {{TCommandSection::Parameters, "Property"}}, [&windows](util::TImportCommand& c) {
             std::string server = c.Text(TCommandSection::Parameters, "Property");
             windows.RunServerSelectDialog(server);
             // The dialog changes server in place. The new text must be put into the command
             // before WriteBack, or the old value would be written.
             c.Replace(TCommandSection::Parameters, "Property", server);
             c.WriteBack();
         }},
        {"getopcdatags", {}, [&windows](util::TImportCommand& c) {
             // A missing CSVFile names no file (not one called "0").
             windows.RunTagImport(c.Text(TCommandSection::Parameters, "Property"),
                                  c.Text(TCommandSection::Parameters, "CSVFile"));
         }},
    };
    return profile;
}

namespace {

class TOpcDaWindows : public IOpcDaWindows {
public:
    explicit TOpcDaWindows(const util::TUtilityContext& context) : context_(context) {}
    bool RunServerSelectDialog(std::string& server) override {
        return opcclient::RunServerSelectDialog(server, context_, ListOpcDaServers, "Выбор OPC DA сервера");
    }
    bool RunTagImport(const std::string& server, const std::string& csvFile) override {
        return RunTagImportForm(server, csvFile, context_, shared_, bounds_, util::BlockingFormWait,
                                [this](const std::string& text) { messages_.AddMessage(text); });
    }

private:
    // Held by reference, so the context must outlive this object; OpcServiceMain declares it
    // first.
    const util::TUtilityContext& context_;
    // The browse state and the form bounds are kept here, so they last from one import form to the
    // next.
    TBrowseShared shared_;
    std::optional<QRect> bounds_;
    TMessages messages_;
};

}  // namespace

int OpcServiceMain(int argc, char** argv) {
    // Without a display the utility says why and ends; no crash report.
    const auto app = qtapp::MakeApplication<QApplication>("qrvopcservice", argc, argv);
    util::UseTheCLocale();
    util::TUtilityContext context;
    context.name = "qrvopcservice";
    context.programFolder = win::ProgramFolder();
    // The writer's box is captioned "import".
    context.showMessage = [](const std::string& text) { util::ShowUtilityMessage("import", text); };
    TOpcDaWindows windows(context);
    std::vector<std::string> args;
    // Only the first argument is passed on; any others are ignored.
    if (argc > 1) args.emplace_back(argv[1]);
    // The forms make their COM calls on this thread.
    const bool com = com::SUCCEEDED(com::CoInitializeEx(nullptr, com::COINIT_APARTMENTTHREADED));
    const int code = util::RunCommandRoutine(OpcDaUtilityProfile(windows), args, context);
    if (com) com::CoUninitialize();
    return code;
}

}  // namespace qrv::opcclient
