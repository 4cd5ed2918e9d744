#pragma once
// ReadPluginPackage: turns one catalogued library file into a filled
// catalogue entry: its import and export templates (.tim, .tex), its
// protocol package (.pcf), then the library itself and what its
// OPCQX_PLUGIN_CREATE returns. Runs on the main thread during the catalogue
// build. A broken template package shows its message and stops the reading;
// a protocol package entry that cannot be read, or a description that is no
// JSON or names an element against the server's name rule, is said with the
// package and the entry, and the protocol stays without it;
// a node-kind entry that is not an integer throws std::runtime_error for the
// catalogue to report.
#include <string>

#include <cjson/cJSON.h>

#include "drivers/PluginHostServices.h"
#include "drivers/PluginProperties.h"

namespace qrv::drivers {

class TPluginPackageReader {
public:
    // `folder` is the package folder with a trailing "/".
    TPluginPackageReader(const TPluginHostServices& services, std::string folder);

    // 1 when the library was loaded and its OPCQX_PLUGIN_CREATE called,
    // else 0. `libraryFileName` is the library's name as on disk.
    int ReadPluginPackage(const std::string& libraryFileName, _PluginProperties& entry);

private:
    // False when the reading is to stop.
    bool ReadImportTemplates(const std::string& path, _PluginProperties& entry);
    bool ReadExportTemplates(const std::string& path, _PluginProperties& entry);
    bool ReadProtocolPackage(const std::string& path, _PluginProperties& entry);
    // Keeps the parsed "Properties" only when it is JSON and every name in
    // it keeps the server's name rule; else it says why, now and in the
    // entry's DescriptionFault.
    void TakeDescription(const std::string& path, _PluginProperties& entry);
    // The refusal of the first element whose name breaks the rule, with its
    // name and the names above it; empty when all keep it.
    std::string DescriptionNameRefusal(const cJSON* description) const;
    // `protocol` names the library in a crash report.
    int LoadLibrary(const std::string& path, const std::string& protocol, _PluginProperties& entry);

    const TPluginHostServices& services_;
    const std::string folder_;
};

}  // namespace qrv::drivers
