// The look-ups of TPluginCatalogue by position, entry name and library file
// name. Each answers in its own way when there is no catalogue or nothing
// matches; callers rely on these answers.
#include <cstring>

#include "drivers/PluginCatalogue.h"
#include "drivers/PluginFileNames.h"
#include "drivers/TextFold.h"

namespace qrv::drivers {
namespace {

// What the text look-ups by library file name give when no line matches. GetPluginDllPath differs:
// it gives an empty text.
const char* const NoText = "0";

}  // namespace

// The one range check behind the look-ups by position. The pointer leads into lines_, so it is
// good only while that vector stays unchanged.
const TPluginCatalogueLine* TPluginCatalogue::LineAt(int position) const {
    if (!loaded_ || position < 0 || size_t(position) >= lines_.size()) return nullptr;
    return &lines_[size_t(position)];
}

std::string TPluginCatalogue::GetPluginProtocolName(int position) const {
    const TPluginCatalogueLine* line = LineAt(position);
    // Taken from the line's file name, not from Entry->Name: "qrvplugin-modbus.spl" gives
    // "MODBUS".
    return line ? ToUpperText(DeriveProtocolName(line->Text)) : std::string();
}

qrv_Object* TPluginCatalogue::GetPluginDescription(int position) const {
    const TPluginCatalogueLine* line = LineAt(position);
    // Null stands both for a bad position and for an entry without a usable description;
    // GetPluginDescriptionFault can tell the reason for the second.
    return line ? line->Entry->Description : nullptr;
}

std::string TPluginCatalogue::GetPluginDescriptionFault(int position) const {
    const TPluginCatalogueLine* line = LineAt(position);
    return line ? line->Entry->DescriptionFault : std::string();
}

uint32_t TPluginCatalogue::GetPluginNodeKinds(int position) const {
    const TPluginCatalogueLine* line = LineAt(position);
    return line ? line->Entry->NodeKinds : 0;
}

// Both names are folded to lower case before they are compared, and the first of several equal
// names wins. This goes by Entry->Name, while FindPluginLine goes by the line's file name.
int TPluginCatalogue::FindPluginIndex(std::string_view protocol) const {
    if (!loaded_ || protocol.empty()) return -1;
    const std::string wanted = ToLowerText(protocol);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (ToLowerText(lines_[i].Entry->Name) == wanted) return int(i);
    }
    return -1;
}

_PluginProperties* TPluginCatalogue::FindPluginEntry(std::string_view protocol) const {
    const int index = FindPluginIndex(protocol);
    // The entry stays owned by its line. It comes back writable although the method is const,
    // because the line holds it through a pointer.
    return index < 0 ? nullptr : lines_[size_t(index)].Entry.get();
}

const TTemplateList* TPluginCatalogue::GetPluginImportTemplates(std::string_view protocol) const {
    const _PluginProperties* entry = FindPluginEntry(protocol);
    // The address of the list inside the optional, not a copy: it must not be used once the entry
    // is gone or its templates are replaced.
    return entry && entry->ImportTemplates ? &*entry->ImportTemplates : nullptr;
}

bool TPluginCatalogue::PluginHasImportTemplates(std::string_view protocol) const {
    // Without a catalogue or a protocol name the answer is yes, but a name that is not in a loaded
    // catalogue gives no. The export and import utility questions below follow the same rule.
    if (!loaded_ || protocol.empty()) return true;
    const _PluginProperties* entry = FindPluginEntry(protocol);
    return entry && entry->ImportTemplates.has_value();
}

bool TPluginCatalogue::PluginHasExportTemplates(std::string_view protocol) const {
    if (!loaded_ || protocol.empty()) return true;
    const _PluginProperties* entry = FindPluginEntry(protocol);
    return entry && entry->ExportTemplates.has_value();
}

bool TPluginCatalogue::PluginUsesImportUtility(std::string_view protocol) const {
    if (!loaded_ || protocol.empty()) return true;
    const _PluginProperties* entry = FindPluginEntry(protocol);
    return entry && entry->UseUtil;
}

const TPluginCatalogueLine* TPluginCatalogue::FindPluginLine(std::string_view protocol) const {
    if (!loaded_) return nullptr;
    // Only the protocol is folded here, so a line matches only if its Text is already in lower
    // case: "Modbus" is looked for as "qrvplugin-modbus.spl".
    const std::string text =
        std::string(PackagePrefix) + ToLowerText(protocol) + std::string(LibraryExtension);
    for (const TPluginCatalogueLine& line : lines_) {
        if (line.Text == text) return &line;
    }
    return nullptr;
}

win::TCriticalSection* TPluginCatalogue::GetPluginProtocolLock(std::string_view protocol) const {
    const TPluginCatalogueLine* line = FindPluginLine(protocol);
    // The lock is a member of the entry, so callers that name the protocol in different letter
    // case still get the same lock.
    return line ? &line->Entry->ProtocolLock : nullptr;
}

int32_t TPluginCatalogue::GetPluginReservedValue(std::string_view protocol) const {
    const TPluginCatalogueLine* line = FindPluginLine(protocol);
    return line ? line->Entry->Reserved1 : 0;
}

qrv_Object* TPluginCatalogue::FindPluginDeviceDescription(std::string_view protocol,
                                                          std::string_view deviceType) const {
    const TPluginCatalogueLine* line = FindPluginLine(protocol);
    if (!line || !line->Entry->Description) return nullptr;
    // The device list is found by its position, index 1, not by its key, so the order of the
    // description's members matters.
    qrv_Object* devices = qrv_getArrayItem(line->Entry->Description, 1);
    if (!devices) return nullptr;
    const int count = qrv_getArraySize(devices);
    for (int i = 0; i < count; ++i) {
        qrv_Object* item = qrv_getArrayItem(devices, i);
        if (!item) return nullptr;
        const char* key = qrv_getNameItem(item);
        // Members under another key are passed over, and the key must be "device" in exactly this
        // letter case. A null item, in contrast, ends the search.
        if (!qrv_ItemIsObject(item) || !key || std::strcmp(key, "device") != 0) continue;
        qrv_Object* name = qrv_getObjectItem(item, "name");
        const char* value = name ? qrv_getValueItem(name) : nullptr;
        // The device type is compared with its letter case, unlike the protocol. The result is a
        // node inside the entry's description, not a copy.
        if (value && deviceType == value) return item;
    }
    return nullptr;
}

std::string TPluginCatalogue::GetPluginProtocolDescription(std::string_view protocol,
                                                           bool full) const {
    const TPluginCatalogueLine* line = FindPluginLine(protocol);
    if (!line) return NoText;
    return full ? line->Entry->ProtocolDescription : line->Entry->ShortProtocolDescription;
}

std::string TPluginCatalogue::GetPluginDriverDescription(std::string_view protocol) const {
    const TPluginCatalogueLine* line = FindPluginLine(protocol);
    return line ? line->Entry->DriverDescription : NoText;
}

std::string TPluginCatalogue::GetPluginAgreementText(std::string_view protocol) const {
    const TPluginCatalogueLine* line = FindPluginLine(protocol);
    return line ? line->Entry->LicenceText : NoText;
}

std::string TPluginCatalogue::GetPluginDefaultConnection(std::string_view protocol,
                                                         std::string_view nodeKind) const {
    const TPluginCatalogueLine* line = FindPluginLine(protocol);
    if (!line) return NoText;
    const _PluginProperties& entry = *line->Entry;
    // Kinds are matched exactly. A known kind without a default gives its empty text, while an
    // unknown kind gives "0" just as an unknown protocol does.
    if (nodeKind == "COM") return entry.ComDefault;
    if (nodeKind == "TCPIP") return entry.TcpIpDefault;
    if (nodeKind == "UDP") return entry.UdpDefault;
    if (nodeKind == "COMSLAVE") return entry.ComSlaveDefault;
    if (nodeKind == "TCPIPSLAVE") return entry.TcpIpSlaveDefault;
    if (nodeKind == "UDPSLAVE") return entry.UdpSlaveDefault;
    return NoText;
}

std::string TPluginCatalogue::GetPluginDllPath(std::string_view protocol) const {
    const TPluginCatalogueLine* line = FindPluginLine(protocol);
    return line ? line->LibraryPath : std::string();
}

}  // namespace qrv::drivers
