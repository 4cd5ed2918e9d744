// The add submenu's plug-in entries, the plug-in subdevice command, and the
// edit lock's menus.
#include "app/core/MainWindowController.h"
#include "config/JsonDocument.h"
#include "config/TextCase.h"
#include "config/TreeAccess.h"
#include "dialogs/core/CommNodeAdd.h"
#include "dialogs/core/PluginElementAdd.h"
#include "drivers/TextFold.h"

namespace qrv::app {

std::string TMainWindowController::PluginProtocolCaption(const std::string& fileName) {
    std::string name = fileName;
    const size_t dash = name.find('-');
    if (dash != std::string::npos) name.erase(0, dash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot, 4);
    return drivers::ToUpperText(name);
}

void TMainWindowController::BuildPluginMenus() {
    if (!App.Catalogue.IsPluginCatalogueLoaded()) return;
    std::vector<TPluginPackage> packages;
    const auto& lines = App.Catalogue.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        packages.push_back({lines[i].Text, App.Catalogue.GetPluginNodeKinds(int(i))});
    BuildPluginMenus(packages);
}

void TMainWindowController::BuildPluginMenus(const std::vector<TPluginPackage>& packages) {
    TWindowMenus& m = Menus;
    m.PluginNodeEntries.clear();
    m.PluginDeviceItems.clear();
    PluginDeviceEntries.clear();
    for (size_t i = 0; i < packages.size(); ++i) {
        const std::string caption = PluginProtocolCaption(packages[i].FileName);
        m.pmiAllAddPlugin.SetEnabled(false);
        TWindowMenus::TPluginProtocolEntries entries;
        // Hidden until a page offers them (ShowElementPage).
        entries.Protocol = std::make_unique<TUiCommand>("pmiPlugin" + std::to_string(i), caption);
        entries.Protocol->SetTag(intptr_t(i));
        entries.Protocol->SetVisible(false);
        entries.Heading = std::make_unique<TUiCommand>("pmiPluginHeading" + std::to_string(i),
                                                       T("Коммуникационный узел"), false);
        entries.Heading->SetTag(-1);
        int position = 0;
        for (const auto& [flag, kind] : {std::pair<uint32_t, const char*>{0x01, "PROGRAM"}, {0x02, "COM"}}) {
            if (!(packages[i].NodeKinds & flag)) continue;
            auto entry = std::make_unique<TUiCommand>("ind" + std::to_string(position++) + caption, kind);
            entry->SetTag(intptr_t(i));
            TUiCommand* item = entry.get();
            entry->Bind(UnlessEditLocked([this, item] { PluginNodeKindItemClick(*item); }));
            entries.Kinds.push_back(std::move(entry));
        }
        m.PluginNodeEntries.push_back(std::move(entries));
        m.pmiAllAddPluginDevice.SetEnabled(false);
        auto device = std::make_unique<TUiCommand>("pmiPluginDevice" + std::to_string(i), caption);
        device->SetTag(intptr_t(i));
        device->SetVisible(false);
        TUiCommand* item = device.get();
        device->Bind(UnlessEditLocked([this, item] { PluginDeviceItemClick(*item); }));
        m.PluginDeviceItems.push_back(std::move(device));
        PluginDeviceEntries.push_back(caption);
    }
    m.PluginMenusBuilt = true;
    for (auto& protocol : m.PluginNodeEntries) {
        m.Observe(*protocol.Protocol);
        m.Observe(*protocol.Heading);
        for (auto& kind : protocol.Kinds) m.Observe(*kind);
    }
    for (auto& device : m.PluginDeviceItems) m.Observe(*device);
    if (m.LayoutChanged) m.LayoutChanged();
}

void TMainWindowController::PluginNodeKindItemClick(const TUiCommand& entry) {
    const std::string protocol = entry.Name().size() > 4 ? entry.Name().substr(4) : "";
    dialogs::AddCommNodeForProtocol(Dialogs, Config.MainTree, SelectedTreeNode, entry.Caption(), protocol);
}

void TMainWindowController::PluginDeviceItemClick(const TUiCommand& entry) { acAddPluginExecute(int(entry.Tag())); }

void TMainWindowController::pmiAddSubDeviceClick() {
    if (!SelectedTreeNode) return;
    const config::TPropertyList& list = SelectedTreeNode->Properties();
    const std::string text = list.Value("PluginProperties");
    if (text.empty()) return;
    const config::JsonPtr description = config::ParseJson(text);
    if (!description || !description->child) return;
    const cJSON* subDevices = cJSON_GetObjectItemCaseSensitive(description.get(), "subdevices");
    if (!subDevices) subDevices = cJSON_GetObjectItemCaseSensitive(description->child, "subdevices");
    if (!subDevices) return;
    if (dialogs::AddPluginSubDevice(Dialogs, list.Value("SubTypeDevice"), list.Value("NameDevice"), subDevices,
                                    Config.MainTree, SelectedTreeNode, false))
        config::UpdateItemImages(Config.MainTree);
}

void TMainWindowController::AddProtocolTag() {
    RunTreeCommand(
        [this] {
            // The top-level device: the ancestor at depth 2 (or the node).
            std::vector<config::TreeNode*> path;
            for (config::TreeNode* walk = SelectedTreeNode; walk; walk = walk->Parent()) path.push_back(walk);
            if (path.size() < 3) return;
            const config::TPropertyList& device = path[path.size() - 3]->Properties();
            dialogs::AddPluginSingleTag(Dialogs, device.Value("NameDevice"), std::string(),
                                        device.Value("SubTypeDevice"), 0, Config.MainTree, SelectedTreeNode);
            config::UpdateItemImages(Config.MainTree);
        },
        true);
}

void TMainWindowController::pupmAddTegProtocolClick() {
    const TUiCommand* entry = Menus.ProtocolTagEntry.get();
    if (!entry || !entry->Tag() || !Ports.TreeDialogs) return;
    const auto* singleTags = reinterpret_cast<const cJSON*>(entry->Tag());
    RunTreeCommand(
        [&] {
            Ports.TreeDialogs->ShowAddProtocolTeg(singleTags);
            config::UpdateItemImages(Config.MainTree);
        },
        true);
}

void TMainWindowController::pupmCfgPswPopup() {
    const bool forGood = config::TextEqualsNoCase(Config.EditLock.CfgPsw, config::kPermanentLockMarker);
    Menus.pmiEnableCfgEdit.SetCaption(forGood ? T("Редактирование данногo проекта запрещено. ") +
                                                    T("Возможен только запуск в режиме исполнения.")
                                              : T("Разрешить редактирование"));
}

void TMainWindowController::pmiEnableCfgEditClick() {
    config::EditLockState& lock = Config.EditLock;
    if (lock.CfgPsw == config::kPermanentLockMarker || !Ports.TreeDialogs) return;
    const std::optional<std::string> entered = Ports.TreeDialogs->AskUnlockPassword();
    if (!entered || *entered != lock.CfgPsw) return;
    ShowEditControls();
    lock.CfgEditEnabled = true;
}

}  // namespace qrv::app
