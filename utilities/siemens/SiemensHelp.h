#pragma once
// The help of the import form: HELP/Siemens_Profinet.chm of the program
// folder, opened by the desktop's viewer for it when there is one.
#include <functional>
#include <string>

namespace qrv::siemens {

std::string SiemensHelpFile(const std::string& programFolder);

// Opens the file through xdg-open when it exists and `defaultViewer`
// (the answer of "xdg-mime query default application/vnd.ms-htmlhelp")
// names a viewer; false (nothing started) otherwise.
bool OpenSiemensHelp(const std::string& helpFile, const std::string& defaultViewer);

}  // namespace qrv::siemens
