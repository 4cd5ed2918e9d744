/*
 * Reads the files of one protocol package into a _PluginProperties and then loads its library.
 * ReadPluginPackage runs the steps in order: import templates, export templates, protocol
 * description, library. The first step that fails ends the read with 0, and what earlier steps
 * stored stays in the entry. Archive entries are read under the size limit of the services,
 * decoded from Windows-1251 to UTF-8, and faults in the archives are told through the services'
 * message calls.
 */
#include "drivers/PluginPackageReader.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include <cjson/cJSON.h>

#include "config/ElementNames.h"
#include "config/PackageEntryLimit.h"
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

// An unreadable file and a lack of memory both come back as null, so callers need one test.
// Without the catch, an archive too big for memory would throw out of the whole package read.
std::unique_ptr<config::ZipReader> OpenArchive(const std::string& path) {
    try {
        std::optional<std::string> bytes = win::ReadFile(path);
        if (!bytes) return nullptr;
        return config::ZipReader::Open(std::move(*bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// ": <file>, <entry and why it was not read>" for an entry too large or
// without the memory to unpack it; empty for any other fault.
std::string UnreadEntryText(const TPluginHostServices& services, const std::string& path,
                            const std::string& name, const config::ZipEntry& entry) {
    const auto translate = [&services](std::string_view text) { return services.Translate(std::string(text)); };
    std::string why;
    if (entry.error == config::ZipReadError::TooLarge)
        why = config::OversizeEntryText(translate, name, entry.size, services.MaxPackageEntryBytes);
    else if (entry.error == config::ZipReadError::NoMemory)
        why = translate("раздел") + " \"" + name + "\": " + translate("не хватило памяти");
    return why.empty() ? why : ": " + FileNameOf(path) + ", " + why;
}

// The entries of a template package as "name=text" lines; nothing when an
// entry cannot be read, with what names it in `why`. The first entry's raw
// bytes go to `first`.
std::optional<TTemplateList> ReadTemplateLines(const TPluginHostServices& services, const std::string& path,
                                               config::ZipReader& zip, std::string* first, std::string& why) {
    TTemplateList lines;
    // An archive without entries gives an empty list, which callers treat differently from the
    // nullopt of a failed read.
    bool more = zip.GoToFirst();
    for (size_t index = 0; more; ++index, more = zip.GoToNext()) {
        const std::string name = win::Windows1251ToUtf8(zip.CurrentName());
        config::ZipEntry entry = zip.ReadCurrent(services.MaxPackageEntryBytes);
        if (entry.error != config::ZipReadError::None) {
            why = UnreadEntryText(services, path, name, entry);
            return std::nullopt;
        }
        // Kept undecoded because AsksForImportUtility does its own conversion from Windows-1251; a
        // second one would garble the text.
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
    // Settled before the tree is deleted, since the value belongs to it. Only the exact text
    // "true" counts.
    const bool asks = value && std::string(value) == "true";
    qrv_DeleteObject(root);
    return asks;
}

// The first line as a decimal integer; throws when it is none.
uint32_t ParseNodeKinds(const std::string& text) {
    // Without a line end, find_first_of gives npos and the whole text is taken; "3\r\nnote" gives
    // "3".
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    int32_t value = 0;
    const char* end = line.data() + line.size();
    auto [last, error] = std::from_chars(line.data(), end, value);
    // from_chars stops at the first character that is no digit without calling it an error, so
    // "12a" is caught only by last != end. A number outside int32_t comes back as an error.
    if (line.empty() || error != std::errc() || last != end)
        throw std::runtime_error("node kinds are not an integer: " + line);
    // A negative number keeps its bit pattern: "-1" becomes 4294967295, with all 32 bits set.
    return uint32_t(value);
}

// The position in the archive alone decides which field an entry fills; entry names are not looked
// at. Position 0 does not arrive here, because ReadProtocolPackage skips it.
void TakeProtocolEntry(size_t index, const std::string& bytes, _PluginProperties& entry) {
    // The tool ends its texts with a zero byte; a text is what stands before it.
    const std::string text = win::Windows1251ToUtf8(std::string_view(bytes).substr(0, bytes.find('\0')));
    switch (index) {
    case 1: entry.Description = qrv_ParseObject(text.c_str()); break;
    case 2: entry.LicenceText = text; break;
    case 3: entry.ProtocolDescription = text; break;
    case 4: entry.DriverDescription = text; break;
    // A text that is no integer throws, and nothing in this class catches it, so the exception
    // leaves ReadPluginPackage.
    case 5: entry.NodeKinds = ParseNodeKinds(text); break;
    case 6: entry.ShortProtocolDescription = text; break;
    case 7: entry.ComDefault = text; break;
    case 8: entry.TcpIpDefault = text; break;
    default: break;
    }
}

// The library's own constructors run in the load.
void* LoadMarked(const std::string& path, const std::string& protocol) {
    // The mark lives until the load has returned, so a crash in a constructor of the library is
    // reported as "during dlopen".
    const TPluginCallMark loading(protocol, "dlopen");
    return LoadPluginLibrary(path);
}

}  // namespace

// File names are appended to the folder without a separator, so it must end with "/".
TPluginPackageReader::TPluginPackageReader(const TPluginHostServices& services, std::string folder)
    : services_(services), folder_(std::move(folder)) {}

int TPluginPackageReader::ReadPluginPackage(const std::string& libraryFileName,
                                            _PluginProperties& entry) {
    const std::string protocol = DeriveProtocolName(libraryFileName);
    const std::string stem = CutExtension(libraryFileName);
    // The description is looked for under the fixed prefix and the templates under the library's
    // own stem. For "qrvplugin-Modbus.spl" both begin with "qrvplugin-Modbus", but "x-Modbus.spl"
    // would go with "qrvplugin-Modbus.pcf" and "x-Modbus.tim".
    const std::string pcf = ResolveFileInFolder(
        folder_, std::string(PackagePrefix) + protocol + std::string(ProtocolPackageExtension));
    const std::string tim = ResolveFileInFolder(folder_, stem + std::string(ImportTemplatesExtension));
    const std::string tex = ResolveFileInFolder(folder_, stem + std::string(ExportTemplatesExtension));

    // A package may lack template files, but one that is there and cannot be read stops it. The
    // description is required: an empty path fails in ReadProtocolPackage.
    if (!tim.empty() && !ReadImportTemplates(tim, entry)) return 0;
    if (!tex.empty() && !ReadExportTemplates(tex, entry)) return 0;
    if (!ReadProtocolPackage(pcf, entry)) return 0;
    // Loading comes last, so no code of the library runs for a package whose other files were
    // refused.
    return LoadLibrary(folder_ + libraryFileName, ToUpperText(protocol), entry);
}

// The entry is changed only after every template has been read, so a failure leaves no partial
// list behind.
bool TPluginPackageReader::ReadImportTemplates(const std::string& path, _PluginProperties& entry) {
    std::unique_ptr<config::ZipReader> zip = OpenArchive(path);
    if (!zip) {
        services_.ShowServerMessage(services_.Translate(ImportTemplateError));
        return false;
    }
    std::string first;
    std::string why;
    std::optional<TTemplateList> lines = ReadTemplateLines(services_, path, *zip, &first, why);
    if (!lines) {
        services_.ShowMessageBox(services_.Translate(ImportTemplateError) + why);
        return false;
    }
    // For an empty archive the optional stays unset, and PluginHasImportTemplates then answers no.
    // Otherwise the first template alone decides UseUtil for the whole list.
    if (!lines->empty()) {
        entry.UseUtil = AsksForImportUtility(first);
        entry.ImportTemplates = std::move(*lines);
    }
    return true;
}

bool TPluginPackageReader::ReadExportTemplates(const std::string& path, _PluginProperties& entry) {
    std::unique_ptr<config::ZipReader> zip = OpenArchive(path);
    std::optional<TTemplateList> lines;
    std::string why;
    if (zip) lines = ReadTemplateLines(services_, path, *zip, nullptr, why);
    // Reached with no list both when the archive did not open and when an entry failed; in the
    // first case `why` is empty and the message stands alone.
    if (!lines) {
        services_.ShowMessageBox(services_.Translate(ExportTemplateError) + why);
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
    // Entries after position 8 are not read. An archive with fewer entries is accepted and leaves
    // the remaining fields as they were.
    for (size_t index = 0; more && index <= 8; ++index, more = zip->GoToNext()) {
        if (index == 0) continue;
        config::ZipEntry read = zip->ReadCurrent(services_.MaxPackageEntryBytes);
        // Damaged data refuses the whole package, whereas an entry that is too large or lacks
        // memory costs only its own field.
        if (read.error == config::ZipReadError::Corrupt) {
            services_.ShowServerMessage(services_.Translate(ProtocolPackageError));
            return false;
        }
        if (read.error != config::ZipReadError::None) {
            // The protocol stays offered; what it lacks is said now and, for
            // its description, again when a device of it is added.
            const std::string text = services_.Translate(ProtocolPackageError) +
                                     UnreadEntryText(services_, path, win::Windows1251ToUtf8(zip->CurrentName()), read);
            services_.ShowServerMessage(text);
            if (index == 1) entry.DescriptionFault = text;
            continue;
        }
        TakeProtocolEntry(index, read.data, entry);
        // Must follow TakeProtocolEntry directly: that call stores the parse result unchecked, and
        // this one turns a null or refused description into a fault text.
        if (index == 1) TakeDescription(path, entry);
    }
    return true;
}

// Afterwards either Description is set and its names were accepted, or it is null and
// DescriptionFault says why.
void TPluginPackageReader::TakeDescription(const std::string& path, _PluginProperties& entry) {
    std::string why;
    if (!entry.Description) {
        why = services_.Translate("не является JSON");
    } else {
        // The cast reads the description as a cJSON tree, so qrv_Object must have the layout of a
        // cJSON node.
        why = DescriptionNameRefusal(reinterpret_cast<const cJSON*>(entry.Description));
        if (why.empty()) return;
        // `why` holds its own copy of the refused name, so it can still be used after the tree is
        // gone.
        qrv_DeleteObject(entry.Description);
        entry.Description = nullptr;
    }
    entry.DescriptionFault = services_.Translate(ProtocolPackageError) + ": " + FileNameOf(path) + ", " +
                             services_.Translate("раздел") + " \"Properties\": " + why;
    services_.ShowServerMessage(entry.DescriptionFault);
}

// Walks the tree with a list of open nodes instead of recursion and stops at the first refused
// name; an empty result means all were accepted. The path in the message names the parents: a bad
// tag "x" in group "A" of device "PLC" is reported as "x" (PLC/A).
std::string TPluginPackageReader::DescriptionNameRefusal(const cJSON* description) const {
    // The members that list elements, with the kind of their elements. Keys
    // are matched as the adds of the main window match them: in any letter
    // case, and every object in a list is one of its elements.
    static const std::pair<const char*, const char*> kLists[] = {
        {"devices", "Device"}, {"subdevices", "SubDevice"}, {"groups", "Group"}, {"tags", "Teg"}, {"singletags", "Teg"}};
    struct TDue {
        const cJSON* Object;
        std::string Path;
    };
    std::vector<TDue> due{{description, {}}};
    while (!due.empty()) {
        // Moved out before pop_back, because a reference to the last element would dangle after
        // the pop and the pushes below.
        const TDue next = std::move(due.back());
        due.pop_back();
        for (const auto& [list, category] : kLists) {
            // cJSON_GetObjectItem ignores letter case. The lists are objects with one member per
            // element, so a missing list or a JSON array is passed over.
            const cJSON* elements = cJSON_GetObjectItem(next.Object, list);
            for (const cJSON* m = cJSON_IsObject(elements) ? elements->child : nullptr; m; m = m->next) {
                if (!cJSON_IsObject(m)) continue;
                const cJSON* item = cJSON_GetObjectItem(m, "name");
                // A name that is missing or not a string is checked as an empty text.
                const std::string name = cJSON_IsString(item) ? item->valuestring : "";
                if (const char* refusal = config::ElementNameRefusal(category, name))
                    return services_.Translate(refusal) + ": \"" + name + "\"" +
                           (next.Path.empty() ? "" : " (" + next.Path + ")");
                // Every accepted element is queued whatever its kind, so lists are followed to any
                // depth of nesting.
                due.push_back({m, next.Path.empty() ? name : next.Path + "/" + name});
            }
        }
    }
    return {};
}

// On 1 the entry holds the module in Library; on 0 the entry is untouched and no reference to the
// module is kept.
int TPluginPackageReader::LoadLibrary(const std::string& path, const std::string& protocol,
                                      _PluginProperties& entry) {
    void* module = LoadMarked(path, protocol);
    if (!module) return 0;
    // The one entry point a library must have. The global ones below may be missing and are then
    // stored as null.
    auto create = FindEntryPoint<OpcQX_CreateEntryPoint>(module, "OPCQX_PLUGIN_CREATE");
    if (!create) {
        UnloadPluginLibrary(module);
        return 0;
    }
    // The global start is only looked up here, not called, and these two fields record that it has
    // not run.
    entry.GlobalInitDone = false;
    entry.GlobalInitResult = 0;
    entry.GlobalInit = FindEntryPoint<OpcQX_GlobalInitEntryPoint>(module, "OPCQX_PLUGIN_GLOBAL_INIT");
    entry.GlobalClose =
        FindEntryPoint<OpcQX_GlobalCloseEntryPoint>(module, "OPCQX_PLUGIN_GLOBAL_CLOSE");
    entry.Library = module;
    // Stays in force to the end of the method, so a crash inside create names the protocol and
    // this call.
    const TPluginCallMark creating(protocol, "OPCQX_PLUGIN_CREATE");
    entry.ProtocolInfo = create(0);
    entry.Reserved1 = entry.Reserved2 = entry.Reserved3 = 0;
    return 1;
}

}  // namespace qrv::drivers
