#pragma once
// TPluginCatalogue: the protocol packages accepted from the package folder
// SERVERPLUGINS/INPOUT of the data folder, built once at program start and
// freed at exit, with the look-ups by position and by protocol name that
// the rest of the server asks.
//
// Threads: LoadPluginCatalogue and FreePluginCatalogue run on the main
// thread while no other thread uses the catalogue; between them the lines
// and entries do not change, so every look-up may run on any thread. Only
// an entry's GlobalInitDone and GlobalInitResult change, under its
// ProtocolLock.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigHooks.h"
#include "drivers/PluginHostServices.h"
#include "drivers/PluginProperties.h"

namespace qrv::drivers {

struct TPluginCatalogueLine {
    // The library's file name in lower case, e.g. "qrvplugin-modbus.spl".
    std::string Text;
    // The library as found on disk; the only path ever loaded for it.
    std::string LibraryPath;
    std::unique_ptr<_PluginProperties> Entry;
};

class TPluginCatalogue : public config::PluginCatalogue {
public:
    explicit TPluginCatalogue(TPluginHostServices services);
    ~TPluginCatalogue() override;
    TPluginCatalogue(const TPluginCatalogue&) = delete;
    TPluginCatalogue& operator=(const TPluginCatalogue&) = delete;

    // Start-up hook; nothing to do.
    void InitPluginHost() {}
    // Scans `dataFolder`/SERVERPLUGINS/INPOUT and reads every accepted
    // package. Without any library there is no catalogue.
    void LoadPluginCatalogue(const std::string& dataFolder);
    // Frees the entries, their descriptions and protocol information, and
    // releases the libraries the catalogue loaded. Afterwards there is no
    // catalogue.
    void FreePluginCatalogue();

    // The package folder with a trailing "/"; empty until the scan met a
    // trusted library.
    const std::string& PluginFolderPath() const { return folderPath_; }
    const std::vector<TPluginCatalogueLine>& Lines() const { return lines_; }

    // Look-ups by position.
    bool IsPluginCatalogueLoaded() const { return loaded_; }
    std::string GetPluginProtocolName(int position) const;
    qrv_Object* GetPluginDescription(int position) const;
    // Why the package's description was not taken (empty when it was).
    std::string GetPluginDescriptionFault(int position) const;
    uint32_t GetPluginNodeKinds(int position) const;

    // Look-ups by entry name (any letter case; -1, null or the "no
    // catalogue" answer for an empty name).
    int FindPluginIndex(std::string_view protocol) const;
    _PluginProperties* FindPluginEntry(std::string_view protocol) const;
    const TTemplateList* GetPluginImportTemplates(std::string_view protocol) const;
    bool PluginHasImportTemplates(std::string_view protocol) const override;
    bool PluginHasExportTemplates(std::string_view protocol) const override;
    bool PluginUsesImportUtility(std::string_view protocol) const override;

    // Look-ups by library file name ("qrvplugin-" + the name in lower case
    // + ".spl").
    const TPluginCatalogueLine* FindPluginLine(std::string_view protocol) const;
    // The entry's lock, made once with the entry and never re-made: it may
    // be held by a node thread whenever it is asked for.
    win::TCriticalSection* GetPluginProtocolLock(std::string_view protocol) const;
    int32_t GetPluginReservedValue(std::string_view protocol) const;
    qrv_Object* FindPluginDeviceDescription(std::string_view protocol,
                                            std::string_view deviceType) const;
    std::string GetPluginProtocolDescription(std::string_view protocol, bool full) const;
    std::string GetPluginDriverDescription(std::string_view protocol) const;
    std::string GetPluginAgreementText(std::string_view protocol) const;
    // By the node kind written exactly ("COM", "TCPIP", "UDP", "COMSLAVE",
    // "TCPIPSLAVE", "UDPSLAVE"); "0" for any other kind.
    std::string GetPluginDefaultConnection(std::string_view protocol,
                                           std::string_view nodeKind) const;
    // The resolved library path of a catalogued protocol; empty otherwise.
    std::string GetPluginDllPath(std::string_view protocol) const;

private:
    struct TScannedLibrary {
        std::string lowerName;
        std::string fileName;
    };

    std::vector<TScannedLibrary> ScanPluginFolder(const std::string& dataFolder);
    bool IsPluginNameTaken(const std::string& name) const;
    // Reads one package; false when it was discarded.
    bool AddPackage(const TScannedLibrary& library);
    static void DiscardEntry(_PluginProperties& entry);
    const TPluginCatalogueLine* LineAt(int position) const;

    TPluginHostServices services_;
    bool loaded_ = false;
    std::string folderPath_;
    std::vector<TPluginCatalogueLine> lines_;
};

}  // namespace qrv::drivers
