/*
 * Turns library file names into protocol names and finds package files whose spelling on disk
 * differs only in letter case.
 */
#include "drivers/PluginFileNames.h"

#include "win/Files.h"
#include "win/TextCase.h"

namespace qrv::drivers {

std::string CutExtension(std::string_view fileName) {
    std::string name(fileName);
    const size_t dot = name.find('.');
    // A tail shorter than four characters is erased whole: "a.so" gives "a".
    if (dot != std::string::npos) name.erase(dot, 4);
    return name;
}

std::string DeriveProtocolName(std::string_view fileName) {
    const size_t dash = fileName.find('-');
    if (dash != std::string_view::npos) fileName.remove_prefix(dash + 1);
    return CutExtension(fileName);
}

std::string ResolveFileInFolder(const std::string& folder, const std::string& name) {
    if (name.empty()) return {};
    // The exact spelling goes first, so the folder is listed only when that fails.
    if (win::FileExists(folder + name)) return folder + name;
    for (const win::FolderEntry& entry : win::ListFolder(folder)) {
        if (!entry.isFolder && win::TextEqualsNoCase(entry.name, name)) return folder + entry.name;
    }
    return {};
}

}  // namespace qrv::drivers
