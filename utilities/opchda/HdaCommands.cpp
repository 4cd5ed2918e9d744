/*
 * Builds the table that maps two command names to handlers. Each handler takes the server text
 * from the command's "Property" parameter and leaves the window to IHdaWindows.
 */
#include "HdaCommands.h"

#include "CommandParameters.h"

namespace qrv::hdaimport {

// The handlers capture windows by reference, so it must outlive the returned profile.
util::TUtilityProfile HdaUtilityProfile(IHdaWindows& windows) {
    util::TUtilityProfile profile;
    profile.noArgumentExit = 0;
    profile.fullChecks = false;
    profile.commands = {
        {"getopchdatags", {}, [&windows](util::TImportCommand& c) {
             const std::string server = util::ReadCommandParameter(c.Path(), "Property");
             // A missing CSVFile names no file (not one called "0").
             const std::string csvFile = c.Text(util::TCommandSection::Parameters, "CSVFile");
             windows.RunHdaTagImport(server, csvFile);
         }},
        {"getopchdaserver", {}, [&windows](util::TImportCommand& c) {
             std::string server = util::ReadCommandParameter(c.Path(), "Property");
             windows.RunServerSelectDialog(server);
             // Written after a cancel too, which puts the unchanged text back.
             util::WriteCommandParameter(c.Path(), "Property", server);
         }},
    };
    return profile;
}

}  // namespace qrv::hdaimport
