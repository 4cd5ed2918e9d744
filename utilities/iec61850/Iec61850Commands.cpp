/*
 * Builds the profile whose importtags handler reads the server and result file from the command
 * and opens the import window. The handler keeps windows by reference, so that object must outlive
 * the returned profile.
 */
#include "Iec61850Commands.h"

#include "CommandParameters.h"

namespace qrv::iecimport {

util::TUtilityProfile Iec61850UtilityProfile(IIecWindows& windows) {
    util::TUtilityProfile profile;
    profile.noArgumentExit = 0;
    profile.fullChecks = false;
    profile.commands = {
        {"importtags", {}, [&windows](util::TImportCommand& c) {
             const std::string server = util::ReadCommandParameter(c.Path(), "Property");
             // A missing CSVFile names no file (not one called "0").
             const std::string csvFile = c.Text(util::TCommandSection::Parameters, "CSVFile");
             windows.RunIec61850ImportForm(server, csvFile);
         }},
    };
    return profile;
}

}  // namespace qrv::iecimport
