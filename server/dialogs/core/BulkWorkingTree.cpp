/*
 * Holds a flat list of rows copied from a configuration tree, each linked to its parent and
 * children by index, with a check state and a private copy of its properties. Build fills the list
 * and derives the states, SetChecked keeps them consistent up and down the tree, and Commit writes
 * the result back through the Own pointers. Until Commit the configuration is unchanged, so
 * dropping the object discards the edits. The nodes given to Build must stay alive and in place
 * until then. The mode table decides which rows carry the check and which keys are shown and
 * saved.
 */
#include "dialogs/core/BulkWorkingTree.h"

#include <array>

#include "runtime/KeyReaders.h"

namespace qrv::dialogs {

namespace {

// The position in the table is the mode number, so entries must not be reordered, and IsBulkMode
// must cover exactly this range. In a column, the last name is the key that must be true for the
// cell to show; nullptr shows it unconditionally.
const std::array<TBulkModeInfo, 7>& Modes() {
    static const std::array<TBulkModeInfo, 7> modes{{
        {"Видимость тегов", "Teg", "Теги", {}, false, false, false},
        {"Теги в работе", "Teg", "Теги", {}, false, false, false},
        {"HDA",
         "Teg",
         "Теги",
         {{"HDA доступ", 100, "IsHDA", nullptr},
          {"Количество записей в архиве (100 - 4080)", 100, "HDACountRecords", "IsHDA"},
          {"Автоматическая запись", 100, "HDASaveAutomatic", "IsHDA"},
          {"Запись по изменению значения тега", 100, "HDASaveIfChange", "IsHDA"}},
         true,
         false,
         false},
        {"IEC104",
         "Teg",
         "Теги",
         {{"Отображать в сервере", 150, "IEC104_Connect", nullptr},
          {"МЭК Адрес", 100, "IEC104_Address", "IEC104_Connect"},
          {"Передача по изменению", 150, "IEC104_Reason", "IEC104_Connect"},
          {"Разрешение записи значения", 150, "IEC104_Write", "IEC104_Connect"}},
         true,
         false,
         false},
        {"Устройства в работе", "Device", "Устройства", {}, false, false, false},
        {"Узлы в работе", "Bus", "Узлы", {}, false, false, false},
        {"MQTT",
         "Teg",
         "Теги",
         {{"Publish", 80, "MQTT_Publish", nullptr},
          {"Publish topic", 100, "MQTT_PublishTopic", "MQTT_Publish"},
          {"Publish on change", 80, "MQTT_PublishOnChange", "MQTT_Publish"},
          {"Subscribe", 80, "MQTT_Subscribe", nullptr},
          {"Subscribe topic", 150, "MQTT_SubscribeTopic", "MQTT_Subscribe"}},
         true,
         true,
         true},
    }};
    return modes;
}

const std::vector<TBulkValueColumn>& ValueColumns(int mode) {
    // The result is a reference, so an unknown mode needs an empty list that outlives the call.
    static const std::vector<TBulkValueColumn> none;
    const TBulkModeInfo* info = BulkModeInfo(mode);
    return info ? info->Columns : none;
}

}  // namespace

bool IsBulkMode(int mode) { return mode >= 0 && mode <= 6; }

const TBulkModeInfo* BulkModeInfo(int mode) { return IsBulkMode(mode) ? &Modes()[size_t(mode)] : nullptr; }

std::string BulkCaption(int mode) { return IsBulkMode(mode) ? Modes()[size_t(mode)].Caption : ""; }

std::string BulkRowCategory(int mode) { return IsBulkMode(mode) ? Modes()[size_t(mode)].RowCategory : ""; }

std::vector<TBulkColumn> BulkColumns(int mode) {
    const TBulkModeInfo* info = BulkModeInfo(mode);
    if (!info) return {};
    // The tree column comes first, so value column n of the table is grid column n + 1; CellText
    // undoes this shift.
    std::vector<TBulkColumn> columns{{info->FirstColumn, 300}};
    for (const TBulkValueColumn& column : info->Columns) columns.push_back({column.Title, column.Width});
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
    // Own states must be set on all rows before SettleAll derives those of the parents from them.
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
        // Taken before the push, this is the index the new row will have. Rows are linked by index
        // because push_back may move the whole list, which would leave a reference to the parent
        // dangling.
        const int index = static_cast<int>(Items.size());
        Items.push_back(std::move(item));
        Items[parent].Children.push_back(index);
        const std::string childCategory = child->Properties().Value("Category");
        // When buses or devices carry the check, the rows below them are not needed and are left
        // out.
        const bool stop = (mode_ == 5 && childCategory == "Bus") || (mode_ == 4 && childCategory == "Device");
        if (child->ChildCount() > 0 && !stop) AddChildren(index, *child);
    }
}

void TBulkWorkingTree::InitRow(TWorkingItem& item) const {
    const std::string category = item.Category();
    // Only rows of the mode's own category hold a check of their own; the others sum up the rows
    // below them.
    item.FollowsChildren = category != BulkRowCategory(mode_);
    if (item.Copy.Empty()) return;
    item.ImageIndex = BulkImageIndex(item.Copy);
    const config::TPropertyList& list = item.Copy;
    bool checked = false;
    if ((mode_ == 5 && category == "Bus") || (mode_ == 4 && category == "Device")) {
        checked = GetBoolValue("Enabled", list);
    } else if (category == "Device") {
        // This lasts only for a device without children, as SettleAll replaces it otherwise.
        // Counted as checked, an empty device does not turn a fully checked bus to Mixed.
        checked = true;
    } else if (category == "Teg") {
        switch (static_cast<BulkMode>(mode_)) {
            case BulkMode::TagVisibility:
                // A check means visible, the reverse of the stored key; Commit turns it round
                // again.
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

// A Mixed child counts as partly checked, so it makes the parent Mixed too. With no children the
// result would be Checked, which is why the callers test for an empty list first.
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
    // Goes from the nearest parent outwards, since each state is worked out from children that
    // must already be settled.
    for (int parent = Items[index].Parent; parent >= 0; parent = Items[parent].Parent) {
        TWorkingItem& item = Items[parent];
        if (item.FollowsChildren && !item.Children.empty()) item.State = StateOfChildren(item);
    }
}

void TBulkWorkingTree::SetChecked(size_t index, bool checked) {
    TWorkingItem& item = Items.at(index);
    item.State = checked ? TCheckState::Checked : TCheckState::Unchecked;
    // A summing row hands its state to everything below it. A row with its own check changes
    // alone, and in both cases the ancestors are worked out anew.
    if (item.FollowsChildren) SetBelow(static_cast<int>(index), item.State);
    UpdateAncestors(static_cast<int>(index));
}

std::string TBulkWorkingTree::CellText(size_t index, int column) const {
    const TWorkingItem& item = Items.at(index);
    if (column == 0) return item.Copy.Value("NameInTree");
    const std::vector<TBulkValueColumn>& columns = ValueColumns(mode_);
    if (!item.IsTag() || column < 1 || column > static_cast<int>(columns.size())) return "";
    const TBulkValueColumn& shown = columns[size_t(column - 1)];
    // For example, the archive record count stays blank while IsHDA is not true, even if the tag
    // holds a number.
    if (shown.ShownWhen && !GetBoolValue(shown.ShownWhen, item.Copy)) return "";
    return item.Copy.Value(shown.Key);
}

// Rows that only sum up others are passed over, so a Mixed state is never saved.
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
        // Only keys listed as columns reach the configuration. Every key that ApplyToCheckedTags
        // writes has a column; a new one without it would be lost here. All tags are written,
        // checked or not, so values applied before a tag was unchecked are saved as well.
        for (const TBulkValueColumn& column : ValueColumns(mode_))
            item.Own->SetValue(column.Key, item.Copy.Value(column.Key));
    }
}

}  // namespace qrv::dialogs
