#include "dialogs/core/PluginChoosers.h"

#include "config/JsonDocument.h"
#include "config/TextCase.h"
#include "config/TreeAccess.h"
#include "dialogs/core/CommNodeAdd.h"
#include "dialogs/core/PluginElementAdd.h"
#include "dialogs/core/PluginJson.h"
#include "drivers/TextFold.h"

namespace qrv::dialogs {

std::vector<TChooserRow> BuildDescriptionRows(const cJSON* object) {
    std::vector<TChooserRow> rows;
    for (int i = 0; i < MemberCount(object); ++i) {
        const cJSON* member = MemberAt(object, i);
        rows.push_back({drivers::ToUpperText(MemberText(member, "name")), MemberText(member, "description")});
    }
    return rows;
}

const cJSON* ShowAddProtocolDevice(TDialogsContext& context, const cJSON* devices) {
    context.ProtocolDevices = devices;
    context.ChosenDevice = nullptr;
    if (!context.Choosers) return nullptr;
    const int row = context.Choosers->RunDeviceChooser(BuildDescriptionRows(devices));
    context.ChosenDevice = MemberAt(devices, row);
    return context.ChosenDevice;
}

bool IsSubDeviceMember(const cJSON* member) {
    return member && config::TextEqualsNoCase(MemberName(member), "subdevice");
}

std::vector<TSubDeviceRow> BuildSubDeviceRows(TDialogsContext& context, const cJSON* subDevices,
                                              std::vector<int>& flags, bool newDevice) {
    std::vector<TSubDeviceRow> rows;
    const int existing = context.Host.CountDeviceSubDevices();
    for (int j = 0; j < MemberCount(subDevices) && size_t(j) < flags.size(); ++j) {
        const cJSON* member = MemberAt(subDevices, j);
        if (!IsSubDeviceMember(member)) continue;
        const std::string name = MemberText(member, "name");
        if (MemberText(member, "en_del") == "false") {
            if (newDevice) flags[size_t(j)] = 1;
            continue;
        }
        if (MemberText(member, "en_many") == "false" && existing != 0 && context.Host.DeviceHasSubDevice(name))
            continue;
        rows.push_back({{drivers::ToUpperText(name), MemberText(member, "description")}, size_t(j), newDevice});
    }
    return rows;
}

bool AnyRowTicked(const std::vector<TSubDeviceRow>& rows) {
    for (const TSubDeviceRow& row : rows)
        if (row.Ticked) return true;
    return false;
}

void ShowAddProtocolSubDevice(TDialogsContext& context, const cJSON* subDevices, std::vector<int>& flags,
                              bool newDevice) {
    context.SubDeviceChoice = {subDevices, &flags, newDevice};
    bool optional = false;
    for (int j = 0; j < MemberCount(subDevices) && size_t(j) < flags.size(); ++j) {
        const cJSON* member = MemberAt(subDevices, j);
        if (!IsSubDeviceMember(member)) continue;
        if (MemberText(member, "en_del") != "false") optional = true;
        else if (newDevice) flags[size_t(j)] = 1;
    }
    if (!optional) return;
    std::vector<TSubDeviceRow> rows = BuildSubDeviceRows(context, subDevices, flags, newDevice);
    if (rows.empty() || !context.Choosers) return;
    if (!context.Choosers->RunSubDeviceChooser(rows)) return;
    for (const TSubDeviceRow& row : rows) flags[row.FlagIndex] = row.Ticked ? 1 : 0;
}

bool PluginHasManySubDevices(TDialogsContext& context, const std::string& text) {
    if (text.empty()) return false;
    const config::JsonPtr root = config::ParseJson(text);
    if (!root) return false;
    const cJSON* subs = Member(root.get(), "subdevices");
    if (!subs) {
        const cJSON* first = root->child;
        if (!first) return false;
        subs = Member(first, "subdevices");
    }
    for (int i = 0; i < MemberCount(subs); ++i) {
        const cJSON* member = MemberAt(subs, i);
        if (!IsSubDeviceMember(member) || !Member(member, "en_many")) continue;
        if (MemberText(member, "en_many") != "false" ||
            !context.Host.DeviceHasSubDevice(MemberText(member, "name")))
            return true;
    }
    return false;
}

void AddProtocolTegOfRow(TDialogsContext& context, int row) {
    context.ChosenSingleTag = MemberAt(context.ProtocolSingleTags, row);
    config::TreeNode* selected = context.Host.SelectedTreeNode();
    const config::TPropertyList* list = config::GetItemProperties(selected);
    if (!context.ChosenSingleTag || !list) return;
    const std::string device = list->Value("NameDevice");
    if (device == "PROGRAM") return;
    AddPluginSingleTag(context, device, std::string(), list->Value("SubTypeDevice"), row,
                       context.Host.GetMainTree(), selected);
}

const std::array<const char*, TNodeAndProtocolChooser::kKindCount> TNodeAndProtocolChooser::kKindCaptions = {
    "PROGRAM", "COM", "TCP/IP", "COM SLAVE", "TCP/IP SLAVE", "UDP", "UDP SLAVE"};
const std::array<unsigned, TNodeAndProtocolChooser::kKindCount> TNodeAndProtocolChooser::kKindBits = {
    0x01, 0x02, 0x04, 0x20, 0x40, 0x08, 0x80};
const std::array<const char*, TNodeAndProtocolChooser::kKindCount> TNodeAndProtocolChooser::kKindTexts = {
    "PROGRAM", "COM", "TCPIP", "COMSLAVE", "TCPIPSLAVE", "UDP", "UDPSLAVE"};

TNodeAndProtocolChooser::TNodeAndProtocolChooser(TDialogsContext& context) : context_(context) {
    const drivers::TPluginCatalogue* catalogue = context.Catalogue;
    if (!catalogue || !catalogue->IsPluginCatalogueLoaded()) return;
    for (size_t i = 0; i < catalogue->Lines().size(); ++i) {
        const std::string name = catalogue->GetPluginProtocolName(int(i));
        const std::string description = catalogue->GetPluginProtocolDescription(name, false);
        rows_.push_back({name, description.empty() ? std::string(1, '0') : description});
    }
}

void TNodeAndProtocolChooser::lvProtocolClick(int row) {
    yesEnabled_ = false;
    row_ = row >= 0 && size_t(row) < rows_.size() ? row : -1;
    if (row_ < 0) return;
    const uint32_t flags = context_.Catalogue->GetPluginNodeKinds(row_);
    int count = 0;
    kind_ = -1;
    for (size_t i = 0; i < kKindCount; ++i) {
        enabled_[i] = (flags & kKindBits[i]) != 0;
        if (!enabled_[i]) continue;
        if (count++ == 0) kind_ = int(i);
    }
    if (count > 1) {
        kindsVisible_ = true;
        kindsEnabled_ = true;
    } else if (count == 1) {
        kindsVisible_ = false;
    }
    if (kind_ >= 0) rgrNodeClick(kind_);
    yesEnabled_ = kind_ >= 0;
}

void TNodeAndProtocolChooser::rgrNodeClick(int item) {
    if (item < 0 || item >= kKindCount || !enabled_[size_t(item)]) return;
    kind_ = item;
    switch (item) {
    case 0: label_ = context_.T("Узел, не связанный с оборудованием"); break;
    case 1:
    case 3: label_ = context_.T("Узел, связанный с оборудованием (RS-232 и т.д.)"); break;
    case 2:
    case 4: label_ = context_.T("Узел, связанный с TCPIP стеком"); break;
    default: break;
    }
}

bool TNodeAndProtocolChooser::btYesClick() {
    if (row_ < 0) return false;
    ChosenProtocolName = rows_[size_t(row_)].Caption;
    const std::string kind = kind_ >= 0 ? kKindTexts[size_t(kind_)] : "PROGRAM";
    IDialogHost& host = context_.Host;
    if (AddCommNodeForProtocol(context_, host.GetMainTree(), host.SelectedTreeNode(), kind, ChosenProtocolName))
        host.SetModifiedWithSnapshotAfter();
    return true;
}

}  // namespace qrv::dialogs
