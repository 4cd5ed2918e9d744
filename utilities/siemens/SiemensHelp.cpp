/*
 * Builds the help file's path and hands the file to xdg-open, after checking that the file, a
 * viewer and the opener are all there.
 */
#include "SiemensHelp.h"

#include "win/Files.h"
#include "win/Process.h"

#include <unistd.h>

#include <cstdlib>

#include "core/SplitText.h"

namespace qrv::siemens {
namespace {

// The program as the shell's search of PATH finds it; empty when none.
std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH is searched as an empty text, and an empty entry stands for the current
    // folder, as in the shell.
    for (const auto& folder : SplitTextToList(path ? path : "", ":")) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (win::FileExists(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

std::string SiemensHelpFile(const std::string& programFolder) { return programFolder + "/HELP/Siemens_Profinet.chm"; }

bool OpenSiemensHelp(const std::string& helpFile, const std::string& defaultViewer) {
    // A blank viewer answer means that no program is registered for the file.
    if (!win::FileExists(helpFile) || defaultViewer.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    const std::string opener = FindInPath("xdg-open");
    if (opener.empty()) return false;
    win::TProcess viewer;
    return viewer.Start({opener, {opener, helpFile}, "", {}}) == 0;
}

}  // namespace qrv::siemens
