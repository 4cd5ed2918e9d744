/*
 * Builds the utility's profile, in which each command name leads to a call on the windows
 * interface.
 */
#include "SiemensCommands.h"

namespace qrv::siemens {

using util::TCommandSection;
using util::TImportCommand;

// The handlers keep a reference to windows, so it must outlive the returned profile.
util::TUtilityProfile SiemensUtilityProfile(ISiemensWindows& windows) {
    util::TUtilityProfile profile;
    profile.noArgumentExit = -1;
    profile.fullChecks = true;
    profile.writeBackInReadEncoding = true;
    profile.commands = {
        {"importtags",
         {{TCommandSection::Parameters, "CSVFile"}, {TCommandSection::Parameters, "Property"}},
         [&windows](TImportCommand& c) {
             // WriteBack comes after the form's call has returned; the editoptions handler makes
             // no such call.
             windows.RunImportTagsForm(c.Text(TCommandSection::Parameters, "Property"),
                                       c.Text(TCommandSection::Parameters, "CSVFile"));
             c.WriteBack();
         }},
        {"editoptions", {}, [&windows](TImportCommand& c) { windows.RunOptionsDialog(c.Properties()); }},
    };
    return profile;
}

}  // namespace qrv::siemens
