#include "dialogs/core/BulkWorkingTree.h"

#include <array>

#include "runtime/KeyReaders.h"

namespace qrv::dialogs {

namespace {

struct TModeInfo {
    const char* Caption;
    const char* RowCategory;
    const char* FirstColumn;
};

constexpr std::array<TModeInfo, 7> kModes{{
    {"Видимость тегов", "Teg", "Теги"},
    {"Теги в работе", "Teg", "Теги"},
    {"HDA", "Teg", "Теги"},
    {"IEC104", "Teg", "Теги"},
    {"Устройства в работе", "Device", "Устройства"},
    {"Узлы в работе", "Bus", "Узлы"},
    {"MQTT", "Teg", "Теги"},
}};

// The keys of columns 1 to 5 on tag rows, and the keys a commit copies.
const std::vector<std::string>& ValueKeys(int mode) {
    static const std::vector<std::string> none;
    static const std::vector<std::string> hda{"IsHDA", "HDACountRecords", "HDASaveAutomatic",
                                              "HDASaveIfChange"};
    static const std::vector<std::string> iec{"IEC104_Connect", "IEC104_Address", "IEC104_Reason",
                                              "IEC104_Write"};
    static const std::vector<std::string> mqtt{"MQTT_Publish", "MQTT_PublishTopic",
                                               "MQTT_PublishOnChange", "MQTT_Subscribe",
                                               "MQTT_SubscribeTopic"};
    switch (static_cast<BulkMode>(mode)) {
        case BulkMode::HdaSettings:
            return hda;
        case BulkMode::Iec104Settings:
            return iec;
        case BulkMode::MqttSettings:
            return mqtt;
        default:
            return none;
    }
}

}  // namespace

bool IsBulkMode(int mode) { return mode >= 0 && mode <= 6; }

std::string BulkCaption(int mode) { return IsBulkMode(mode) ? kModes[mode].Caption : ""; }

std::string BulkRowCategory(int mode) { return IsBulkMode(mode) ? kModes[mode].RowCategory : ""; }

std::vector<TBulkColumn> BulkColumns(int mode) {
    if (!IsBulkMode(mode)) return {};
    std::vector<TBulkColumn> columns{{kModes[mode].FirstColumn, 300}};
    switch (static_cast<BulkMode>(mode)) {
        case BulkMode::HdaSettings:
            columns.insert(columns.end(), {{"HDA доступ", 100},
                                           {"Количество записей в архиве (100 - 4080)", 100},
                                           {"Автоматическая запись", 100},
                                           {"Запись по изменению значения тега", 100}});
            break;
        case BulkMode::Iec104Settings:
            columns.insert(columns.end(), {{"Отображать в сервере", 150},
                                           {"МЭК Адрес", 100},
                                           {"Передача по изменению", 150},
                                           {"Разрешение записи значения", 150}});
            break;
        case BulkMode::MqttSettings:
            columns.insert(columns.end(), {{"Publish", 80},
                                           {"Publish topic", 100},
                                           {"Publish on change", 80},
                                           {"Subscribe", 80},
                                           {"Subscribe topic", 150}});
            break;
        default:
            break;
    }
    return columns;
}

std::string BulkHelpTopic(int mode) {
    if (mode == 0) return "HELP/tandil.chm::/Upravlenie_vidimost_yu_tegov_dlya_klientov.htm";
    if (mode == 1) return "HELP/tandil.chm::/Upravlenie_vklyucheniem_tegov_v_rabotu.htm";
    return "HELP/tandil.chm::/upravlenie_nastrojkami_hda.htm";
}

int BulkImageIndex(const config::TPropertyList& list) {
    const std::string category = list.Value("Category");
    if (category == "Main") return 0;
    if (category == "Bus") {
        const std::string type = list.Value("TypeNode");
        return type == "COM" ? 8 : type == "TCPIP" ? 9 : 1;
    }
    if (category == "Device") return 2;
    if (category == "SubDevice") return 16;
    if (category == "Group") return 3;
    if (category == "Teg") {
        const std::string access = list.Value("Access");
        return access == "ReadWrite" ? 12 : access == "ReadOnly" ? 11 : 10;
    }
    return -1;
}

void TBulkWorkingTree::Build(config::TreeNode& node, int mode) {
    Items.clear();
    mode_ = mode;
    if (!IsBulkMode(mode)) return;
    TWorkingItem root;
    root.Copy = node.Properties();
    root.Own = &node.Properties();
    Items.push_back(std::move(root));
    AddChildren(0, node);
    for (TWorkingItem& item : Items) InitRow(item);
    SettleAll();
}

void TBulkWorkingTree::AddChildren(int parent, config::TreeNode& node) {
    const std::string category = BulkRowCategory(mode_);
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        config::TreeNode* child = node.Child(i);
        TWorkingItem item;
        item.Copy = child->Properties();
        item.Own = &child->Properties();
        item.Parent = parent;
        const int index = static_cast<int>(Items.size());
        Items.push_back(std::move(item));
        Items[parent].Children.push_back(index);
        const std::string childCategory = child->Properties().Value("Category");
        const bool stop = (mode_ == 5 && childCategory == "Bus") || (mode_ == 4 && childCategory == "Device");
        if (child->ChildCount() > 0 && !stop) AddChildren(index, *child);
    }
}

void TBulkWorkingTree::InitRow(TWorkingItem& item) const {
    const std::string category = item.Category();
    item.FollowsChildren = category != BulkRowCategory(mode_);
    if (item.Copy.Empty()) return;
    item.ImageIndex = BulkImageIndex(item.Copy);
    const config::TPropertyList& list = item.Copy;
    bool checked = false;
    if ((mode_ == 5 && category == "Bus") || (mode_ == 4 && category == "Device")) {
        checked = GetBoolValue("Enabled", list);
    } else if (category == "Device") {
        checked = true;
    } else if (category == "Teg") {
        switch (static_cast<BulkMode>(mode_)) {
            case BulkMode::TagVisibility:
                checked = !GetBoolValue("Invisible", list);
                break;
            case BulkMode::TagsInWork:
                checked = GetBoolValue("Enabled", list);
                break;
            case BulkMode::HdaSettings:
                checked = GetBoolValue("IsHDA", list);
                break;
            case BulkMode::Iec104Settings:
                checked = GetBoolValue("IEC104_Connect", list);
                break;
            case BulkMode::MqttSettings:
                checked = !(GetBoolValue("MQTT_Publish", list) && GetBoolValue("MQTT_Subscribe", list));
                break;
            default:
                checked = GetBoolValue("Invisible", list);
                break;
        }
    }
    item.State = checked ? TCheckState::Checked : TCheckState::Unchecked;
}

TCheckState TBulkWorkingTree::StateOfChildren(const TWorkingItem& item) const {
    bool any = false;
    bool all = true;
    for (int child : item.Children) {
        const TCheckState state = Items[child].State;
        any = any || state != TCheckState::Unchecked;
        all = all && state == TCheckState::Checked;
    }
    if (all) return TCheckState::Checked;
    return any ? TCheckState::Mixed : TCheckState::Unchecked;
}

void TBulkWorkingTree::SettleAll() {
    // Children come after their parents, so a backward pass settles the
    // deepest rows first.
    for (size_t i = Items.size(); i-- > 0;) {
        TWorkingItem& item = Items[i];
        if (item.FollowsChildren && !item.Children.empty()) item.State = StateOfChildren(item);
    }
}

void TBulkWorkingTree::SetBelow(int index, TCheckState state) {
    for (int child : Items[index].Children) {
        Items[child].State = state;
        SetBelow(child, state);
    }
}

void TBulkWorkingTree::UpdateAncestors(int index) {
    for (int parent = Items[index].Parent; parent >= 0; parent = Items[parent].Parent) {
        TWorkingItem& item = Items[parent];
        if (item.FollowsChildren && !item.Children.empty()) item.State = StateOfChildren(item);
    }
}

void TBulkWorkingTree::SetChecked(size_t index, bool checked) {
    TWorkingItem& item = Items.at(index);
    item.State = checked ? TCheckState::Checked : TCheckState::Unchecked;
    if (item.FollowsChildren) SetBelow(static_cast<int>(index), item.State);
    UpdateAncestors(static_cast<int>(index));
}

std::string TBulkWorkingTree::CellText(size_t index, int column) const {
    const TWorkingItem& item = Items.at(index);
    if (column == 0) return item.Copy.Value("NameInTree");
    const std::vector<std::string>& keys = ValueKeys(mode_);
    if (!item.IsTag() || column < 1 || column > static_cast<int>(keys.size())) return "";
    const config::TPropertyList& list = item.Copy;
    bool shown = true;
    if (mode_ == 2 && column >= 2) shown = GetBoolValue("IsHDA", list);
    if (mode_ == 3 && column >= 2) shown = GetBoolValue("IEC104_Connect", list);
    if (mode_ == 6 && (column == 2 || column == 3)) shown = GetBoolValue("MQTT_Publish", list);
    if (mode_ == 6 && column == 5) shown = GetBoolValue("MQTT_Subscribe", list);
    return shown ? list.Value(keys[column - 1]) : "";
}

void TBulkWorkingTree::Commit() const {
    for (const TWorkingItem& item : Items) {
        if (!item.Own) continue;
        const std::string category = item.Category();
        const char* onOff = item.Checked() ? "true" : "false";
        if ((mode_ == 4 && category == "Device") || (mode_ == 5 && category == "Bus")) {
            item.Own->SetValue("Enabled", onOff);
            continue;
        }
        if (category != "Teg") continue;
        if (mode_ == 0) item.Own->SetValue("Invisible", item.Checked() ? "false" : "true");
        if (mode_ == 1) item.Own->SetValue("Enabled", onOff);
        for (const std::string& key : ValueKeys(mode_)) item.Own->SetValue(key, item.Copy.Value(key));
    }
}

}  // namespace qrv::dialogs
