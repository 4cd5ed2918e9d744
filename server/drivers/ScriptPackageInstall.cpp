/*
 * Copies the missing script package files into the package folder, creating the folder first.
 */
#include "drivers/ScriptPackageInstall.h"

#include "drivers/PluginFileNames.h"
#include "win/Files.h"

namespace qrv::drivers {

bool InstallScriptPackage(const std::string& sourceFolder, const std::string& dataFolder) {
    const std::string folder = dataFolder + "/SERVERPLUGINS/INPOUT/";
    if (!win::CreateFolderTree(folder)) return false;
    bool copied = true;
    for (const char* name : ScriptPackageFiles) {
        if (!ResolveFileInFolder(folder, name).empty()) continue;
        // The copy stands before the &&, so one failure does not keep the next file from being
        // copied.
        copied = win::CopyFile(sourceFolder + "/" + name, folder + name, true) && copied;
    }
    return copied;
}

}  // namespace qrv::drivers
