#pragma once
// The server's own package of the protocol "SCRIPT" (qrvplugin-script.spl
// and qrvplugin-script.pcf), through which script devices run as plug-in
// devices. The program installs it into its package folder when missing.
#include <string>

namespace qrv::drivers {

inline constexpr const char* ScriptPackageFiles[] = {"qrvplugin-script.spl",
                                                     "qrvplugin-script.pcf"};

// Copies each package file from `sourceFolder` into
// `dataFolder`/SERVERPLUGINS/INPOUT when no file of that name (in any
// letter case) is there. False when a copy failed.
bool InstallScriptPackage(const std::string& sourceFolder, const std::string& dataFolder);

}  // namespace qrv::drivers
