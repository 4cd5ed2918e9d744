#include "drivers/PluginPackageReader.h"

#include <charconv>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "config/ZipReader.h"
#include "drivers/PluginCallMark.h"
#include "drivers/PluginFileNames.h"
#include "drivers/PluginLibrary.h"
#include "drivers/TextFold.h"
#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv::drivers {
namespace {

const char* const ImportTemplateError = "Ошибка загрузки шаблона импорта";
const char* const ExportTemplateError = "Ошибка загрузки шаблона экспорта";
const char* const ProtocolPackageError = "Ошибка загрузки описания протокола";

std::unique_ptr<config::ZipReader> OpenArchive(const std::string& path) {
    try {
        std::optional<std::string> bytes = win::ReadFile(path);
        if (!bytes) return nullptr;
        return config::ZipReader::Open(std::move(*bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The entries of a template package as "name=text" lines; nothing when an
// entry cannot be read. The first entry's raw bytes go to `first`.
std::optional<TTemplateList> ReadTemplateLines(config::ZipReader& zip, uint64_t maxBytes,
                                               std::string* first) {
    TTemplateList lines;
    bool more = zip.GoToFirst();
    for (size_t index = 0; more; ++index, more = zip.GoToNext()) {
        const std::string name = win::Windows1251ToUtf8(zip.CurrentName());
        config::ZipEntry entry = zip.ReadCurrent(maxBytes);
        if (entry.error != config::ZipReadError::None) return std::nullopt;
        if (index == 0 && first) *first = entry.data;
        lines.push_back(name + "=" + win::Windows1251ToUtf8(entry.data));
    }
    return lines;
}

// "Template" with "UseUtil" = "true" (keys in any letter case).
bool AsksForImportUtility(const std::string& json) {
    qrv_Object* root = qrv_ParseObject(win::Windows1251ToUtf8(json).c_str());
    if (!root) return false;
    qrv_Object* useUtil = qrv_getObjectItem(qrv_getObjectItem(root, "Template"), "UseUtil");
    const char* value = useUtil ? qrv_getValueItem(useUtil) : nullptr;
    const bool asks = value && std::string(value) == "true";
    qrv_DeleteObject(root);
    return asks;
}

// The first line as a decimal integer; throws when it is none.
uint32_t ParseNodeKinds(const std::string& text) {
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    int32_t value = 0;
    const char* end = line.data() + line.size();
    auto [last, error] = std::from_chars(line.data(), end, value);
    if (line.empty() || error != std::errc() || last != end)
        throw std::runtime_error("node kinds are not an integer: " + line);
    return uint32_t(value);
}

void TakeProtocolEntry(size_t index, const std::string& bytes, _PluginProperties& entry) {
    // The tool ends its texts with a zero byte; a text is what stands before it.
    const std::string text = win::Windows1251ToUtf8(std::string_view(bytes).substr(0, bytes.find('\0')));
    switch (index) {
    case 1: entry.Description = qrv_ParseObject(text.c_str()); break;
    case 2: entry.LicenceText = text; break;
    case 3: entry.ProtocolDescription = text; break;
    case 4: entry.DriverDescription = text; break;
    case 5: entry.NodeKinds = ParseNodeKinds(text); break;
    case 6: entry.ShortProtocolDescription = text; break;
    case 7: entry.ComDefault = text; break;
    case 8: entry.TcpIpDefault = text; break;
    default: break;
    }
}

// The library's own constructors run in the load.
void* LoadMarked(const std::string& path, const std::string& protocol) {
    const TPluginCallMark loading(protocol, "dlopen");
    return LoadPluginLibrary(path);
}

}  // namespace

TPluginPackageReader::TPluginPackageReader(const TPluginHostServices& services, std::string folder)
    : services_(services), folder_(std::move(folder)) {}

int TPluginPackageReader::ReadPluginPackage(const std::string& libraryFileName,
                                            _PluginProperties& entry) {
    const std::string protocol = DeriveProtocolName(libraryFileName);
    const std::string stem = CutExtension(libraryFileName);
    const std::string pcf = ResolveFileInFolder(
        folder_, std::string(PackagePrefix) + protocol + std::string(ProtocolPackageExtension));
    const std::string tim = ResolveFileInFolder(folder_, stem + std::string(ImportTemplatesExtension));
    const std::string tex = ResolveFileInFolder(folder_, stem + std::string(ExportTemplatesExtension));

    if (!tim.empty() && !ReadImportTemplates(tim, entry)) return 0;
    if (!tex.empty() && !ReadExportTemplates(tex, entry)) return 0;
    if (!ReadProtocolPackage(pcf, entry)) return 0;
    return LoadLibrary(folder_ + libraryFileName, ToUpperText(protocol), entry);
}

bool TPluginPackageReader::ReadImportTemplates(const std::string& path, _PluginProperties& entry) {
    std::unique_ptr<config::ZipReader> zip = OpenArchive(path);
    if (!zip) {
        services_.ShowServerMessage(services_.Translate(ImportTemplateError));
        return false;
    }
    std::string first;
    std::optional<TTemplateList> lines =
        ReadTemplateLines(*zip, services_.MaxPackageEntryBytes, &first);
    if (!lines) {
        services_.ShowMessageBox(services_.Translate(ImportTemplateError));
        return false;
    }
    if (!lines->empty()) {
        entry.UseUtil = AsksForImportUtility(first);
        entry.ImportTemplates = std::move(*lines);
    }
    return true;
}

bool TPluginPackageReader::ReadExportTemplates(const std::string& path, _PluginProperties& entry) {
    std::unique_ptr<config::ZipReader> zip = OpenArchive(path);
    std::optional<TTemplateList> lines;
    if (zip) lines = ReadTemplateLines(*zip, services_.MaxPackageEntryBytes, nullptr);
    if (!lines) {
        services_.ShowMessageBox(services_.Translate(ExportTemplateError));
        return false;
    }
    if (!lines->empty()) entry.ExportTemplates = std::move(*lines);
    return true;
}

bool TPluginPackageReader::ReadProtocolPackage(const std::string& path, _PluginProperties& entry) {
    std::unique_ptr<config::ZipReader> zip = path.empty() ? nullptr : OpenArchive(path);
    if (!zip) {
        services_.ShowServerMessage(services_.Translate(ProtocolPackageError));
        return false;
    }
    bool more = zip->GoToFirst();
    for (size_t index = 0; more && index <= 8; ++index, more = zip->GoToNext()) {
        if (index == 0) continue;
        config::ZipEntry read = zip->ReadCurrent(services_.MaxPackageEntryBytes);
        if (read.error == config::ZipReadError::Corrupt) {
            services_.ShowServerMessage(services_.Translate(ProtocolPackageError));
            return false;
        }
        if (read.error == config::ZipReadError::None) TakeProtocolEntry(index, read.data, entry);
    }
    return true;
}

int TPluginPackageReader::LoadLibrary(const std::string& path, const std::string& protocol,
                                      _PluginProperties& entry) {
    void* module = LoadMarked(path, protocol);
    if (!module) return 0;
    auto create = FindEntryPoint<OpcQX_CreateEntryPoint>(module, "OPCQX_PLUGIN_CREATE");
    if (!create) {
        UnloadPluginLibrary(module);
        return 0;
    }
    entry.GlobalInitDone = false;
    entry.GlobalInitResult = 0;
    entry.GlobalInit = FindEntryPoint<OpcQX_GlobalInitEntryPoint>(module, "OPCQX_PLUGIN_GLOBAL_INIT");
    entry.GlobalClose =
        FindEntryPoint<OpcQX_GlobalCloseEntryPoint>(module, "OPCQX_PLUGIN_GLOBAL_CLOSE");
    entry.Library = module;
    const TPluginCallMark creating(protocol, "OPCQX_PLUGIN_CREATE");
    entry.ProtocolInfo = create(0);
    entry.Reserved1 = entry.Reserved2 = entry.Reserved3 = 0;
    return 1;
}

}  // namespace qrv::drivers
