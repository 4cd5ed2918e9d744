#include "drivers/PluginCatalogue.h"

#include "drivers/PluginFileNames.h"
#include "drivers/PluginLibrary.h"
#include "drivers/PluginPackageReader.h"
#include "drivers/PluginTrustList.h"
#include "drivers/TextFold.h"
#include "win/Files.h"

namespace qrv::drivers {
namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsLibraryFileName(const std::string& lowerName) {
    return lowerName.find(PackagePrefix) != std::string::npos &&
           EndsWith(lowerName, LibraryExtension);
}

}  // namespace

TPluginCatalogue::TPluginCatalogue(TPluginHostServices services) : services_(services) {}

TPluginCatalogue::~TPluginCatalogue() { FreePluginCatalogue(); }

std::vector<TPluginCatalogue::TScannedLibrary> TPluginCatalogue::ScanPluginFolder(
    const std::string& dataFolder) {
    const std::string folder = dataFolder + "/SERVERPLUGINS/INPOUT/";
    TPluginTrustList trust;
    trust.Load(ResolveFileInFolder(folder, std::string(TrustListFileName)));
    std::vector<TScannedLibrary> found;
    for (const win::FolderEntry& file : win::ListFolder(folder)) {
        const std::string lower = ToLowerText(file.name);
        if (file.isFolder || !IsLibraryFileName(lower)) continue;
        const std::string protocol = DeriveProtocolName(file.name);
        if (!trust.IsPluginTrusted(std::string(PackagePrefix) + protocol)) continue;
        folderPath_ = folder;
        const std::string pcf =
            std::string(PackagePrefix) + protocol + std::string(ProtocolPackageExtension);
        if (ResolveFileInFolder(folder, pcf).empty()) continue;
        found.push_back({lower, file.name});
    }
    return found;
}

void TPluginCatalogue::LoadPluginCatalogue(const std::string& dataFolder) {
    FreePluginCatalogue();
    folderPath_.clear();
    const std::vector<TScannedLibrary> libraries = ScanPluginFolder(dataFolder);
    if (libraries.empty()) return;
    loaded_ = true;
    for (const TScannedLibrary& library : libraries) AddPackage(library);
}

bool TPluginCatalogue::AddPackage(const TScannedLibrary& library) {
    auto entry = std::make_unique<_PluginProperties>();
    try {
        TPluginPackageReader(services_, folderPath_).ReadPluginPackage(library.fileName, *entry);
        entry->Name = ToUpperText(DeriveProtocolName(library.lowerName));
        qrv_setProtocolName(entry->ProtocolInfo, entry->Name.c_str());
        const char* readBack = qrv_getProtocolName(entry->ProtocolInfo);
        if (ToUpperText(readBack ? readBack : "") != entry->Name || IsPluginNameTaken(entry->Name)) {
            DiscardEntry(*entry);
            return false;
        }
    } catch (...) {
        DiscardEntry(*entry);
        services_.ShowServerMessage(services_.Translate("Ошибка загрузки драйвера ") +
                                    library.lowerName + ". " +
                                    services_.Translate("Удалите драйвер из каталога SERVERPLUGINS\\INPOUT"));
        return false;
    }
    lines_.push_back({library.lowerName, folderPath_ + library.fileName, std::move(entry)});
    return true;
}

bool TPluginCatalogue::IsPluginNameTaken(const std::string& name) const {
    for (const TPluginCatalogueLine& line : lines_) {
        if (ToUpperText(line.Entry->Name) == name) return true;
    }
    return false;
}

void TPluginCatalogue::DiscardEntry(_PluginProperties& entry) {
    if (entry.ProtocolInfo) {
        qrv_free(nullptr, entry.ProtocolInfo->ProtocolName);
        qrv_free(nullptr, entry.ProtocolInfo);
        entry.ProtocolInfo = nullptr;
    }
    qrv_DeleteObject(entry.Description);
    entry.Description = nullptr;
    UnloadPluginLibrary(entry.Library);
    entry.Library = nullptr;
}

void TPluginCatalogue::FreePluginCatalogue() {
    for (TPluginCatalogueLine& line : lines_) DiscardEntry(*line.Entry);
    lines_.clear();
    loaded_ = false;
}

}  // namespace qrv::drivers
