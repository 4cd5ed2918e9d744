/*
 * Keeps the bulk settings in stored values and moves them three ways: RebuildSettingsPanel lays
 * them out as grid fields, ReadSettingsPanel takes them back, and ApplyToCheckedTags writes them
 * into the working copies of the checked tags. Fields are known only by position, so building and
 * reading must walk the same order and the same conditions. Some choices add or remove fields;
 * when one changes, reading stops and the grid is built again. The real tags are not touched here,
 * only each row's Copy.
 */
#include "dialogs/core/BulkSettingsPanel.h"

#include "config/FieldSetters.h"
#include "runtime/KeyReaders.h"

#include <stdexcept>

namespace qrv::dialogs {

namespace {

constexpr const char* kCategory = "Настройки изменения";
// The position of an item is the stored choice: 0 leaves the key, 1 is true, 2 is false. A
// translation must keep three items in this order.
constexpr const char* kChoiceItems = "Не изменять,true,false";

// Reads a choice; true when it differs from the last read-back, which it
// then becomes.
// The item index of a choice field.
int64_t ChoiceIndex(const config::FieldSet& grid, size_t index) {
    const config::TField& field = grid.Fields.at(index);
    const int64_t* value = std::get_if<int64_t>(&field.Data);
    // A grid out of step with the expected layout throws here instead of passing another field's
    // value off as a choice.
    if (field.DataType != config::dtCombo || !value) throw std::out_of_range("no choice field");
    return *value;
}

// Last is moved at once, so one change is reported once: going from 0 to 1 gives true, and the
// next read of the same 1 gives false. Without that, each read would rebuild the grid again.
bool ReadChoice(const config::FieldSet& grid, size_t index, TPanelChoice& choice) {
    choice.Value = ChoiceIndex(grid, index);
    if (choice.Value == choice.Last) return false;
    choice.Last = choice.Value;
    return true;
}

// Choice 0 and values outside 1 and 2 write nothing, so the empty text of ChoiceText never
// replaces a tag's value.
void SetChoiceKey(config::TPropertyList& list, const char* key, int64_t choice) {
    if (choice == 1 || choice == 2) list.SetValue(key, ChoiceText(choice));
}

}  // namespace

const char* ChoiceText(int64_t choice) { return choice == 1 ? "true" : choice == 2 ? "false" : ""; }

void TBulkSettingsPanel::SetUpGridTexts(config::FieldSet& grid) {
    config::TPropertyTreeOptions& options = grid.PropertyTreeOptions();
    options.SetRangeErrorText(grid.Translate("Значение  должно быть в диапазоне  %d - %d"));
    options.SetValidityErrorText(grid.Translate("\"%s\" не правильное значение"));
    options.SetErrorTitle(grid.Translate("Ошибка"));
}

void TBulkSettingsPanel::AddChoice(config::FieldSet& grid, size_t& index, const char* caption,
                                   const TPanelChoice& choice) const {
    const std::string items = grid.Translate(kChoiceItems);
    const std::vector<std::string> list = config::SplitComboItems(items);
    // A stored value beyond the list falls back to item 0, which changes nothing. The field is
    // given the item's text, whereas ChoiceIndex reads back a position.
    const size_t at = choice.Value >= 0 && static_cast<size_t>(choice.Value) < list.size() ? choice.Value : 0;
    config::SetBoolField(grid, index++, grid.Translate(kCategory), grid.Translate(caption), items,
                         list.empty() ? "" : list[at]);
}

// Adds five fields and moves index past them. ReadTopicFields takes them in this same order, so a
// field added, dropped or moved here must be changed there too.
void TBulkSettingsPanel::AddTopicFields(config::FieldSet& grid, size_t& index, const TTopicNumbering& topic) const {
    const std::string category = grid.Translate(kCategory);
    config::SetStringField(grid, index++, category, grid.Translate("Topic Prefix"), topic.Prefix);
    config::SetStringField(grid, index++, category, grid.Translate("Topic "), topic.Topic);
    config::SetIntegerField(grid, index++, category, grid.Translate("Topic Index"), -1, MaxAddress, topic.Index);
    config::SetIntegerField(grid, index++, category, grid.Translate("Topic offset"), -1, MaxAddress, topic.Offset);
    config::SetStringField(grid, index++, category, grid.Translate("Topic Postfix"), topic.Postfix);
}

void TBulkSettingsPanel::ReadTopicFields(const config::FieldSet& grid, size_t& index, TTopicNumbering& topic) {
    topic.Prefix = config::FieldText(grid, index++);
    topic.Topic = config::FieldText(grid, index++);
    topic.Index = config::FieldInteger(grid, index++);
    topic.Offset = config::FieldInteger(grid, index++);
    topic.Postfix = config::FieldText(grid, index++);
}

// The layout depends on the stored choices, so they must be up to date before the call. An unknown
// mode leaves the grid empty.
void TBulkSettingsPanel::RebuildSettingsPanel(config::FieldSet& grid, int mode) const {
    grid.HideFields();
    grid.Fields.clear();
    const std::string category = grid.Translate(kCategory);
    size_t index = 0;
    switch (static_cast<BulkMode>(mode)) {
        case BulkMode::HdaSettings:
            config::SetBoolField(grid, index++, category, grid.Translate("HDA доступ"), "true,false", Hda.IsHDA);
            config::SetIntegerField(grid, index++, category,
                                    grid.Translate("Количество записей в архиве (100 - 4080)"), 100, 4080,
                                    Hda.CountRecords);
            config::SetBoolField(grid, index++, category, grid.Translate("Автоматическая запись"), "true,false",
                                 Hda.SaveAutomatic);
            config::SetBoolField(grid, index++, category, grid.Translate("Запись по изменению значения тега"),
                                 "true,false", Hda.SaveIfChange);
            break;
        case BulkMode::Iec104Settings: {
            AddChoice(grid, index, "Отображать в сервере", ShowInServer);
            const std::string modes = grid.Translate("Не изменять,По смещению,По суммe");
            const std::vector<std::string> items = config::SplitComboItems(modes);
            const size_t at = AddressMode.Value >= 0 && static_cast<size_t>(AddressMode.Value) < items.size()
                                  ? AddressMode.Value
                                  : 0;
            config::SetBoolField(grid, index++, category, grid.Translate("МЭК Адрес"), modes,
                                 items.empty() ? "" : items[at]);
            // The optional fields sit between the address mode and the send choice: mode 0 puts
            // "Передача по изменению" at position 2, mode 1 at 4 and mode 2 at 3.
            if (AddressMode.Value == 1) {
                config::SetIntegerField(grid, index++, category, grid.Translate("Базовый адрес"), 0, MaxAddress,
                                        BaseAddress);
                config::SetIntegerField(grid, index++, category, grid.Translate("Смещение"), -1, MaxAddress,
                                        AddressOffset);
            }
            if (AddressMode.Value == 2) {
                config::SetIntegerField(grid, index++, category, grid.Translate("Слагаемое"), -MaxAddress,
                                        MaxAddress, Addend);
            }
            AddChoice(grid, index, "Передача по изменению", SendOnChange);
            AddChoice(grid, index, "Разрешение записи значения", WriteEnabled);
            break;
        }
        case BulkMode::MqttSettings:
            AddChoice(grid, index, "Publish", Publish);
            // With publishing on, its choice and five topic fields take positions 1 to 6 and
            // Subscribe moves from 1 to 7.
            if (Publish.Value == 1) {
                AddChoice(grid, index, "Publish on change", PublishOnChange);
                AddTopicFields(grid, index, PublishTopic);
            }
            AddChoice(grid, index, "Subscribe", Subscribe);
            if (Subscribe.Value == 1) AddTopicFields(grid, index, SubscribeTopic);
            break;
        default:
            break;
    }
    grid.RefreshFields();
}

// Expects the grid that RebuildSettingsPanel made for the same mode. Inside the switch, break
// means rebuild and return true, while a direct return false leaves the grid as it stands.
bool TBulkSettingsPanel::ReadSettingsPanel(config::FieldSet& grid, int mode) {
    size_t index = 0;
    switch (static_cast<BulkMode>(mode)) {
        case BulkMode::HdaSettings:
            // This mode has no optional fields, so the positions are fixed and no rebuild is
            // needed.
            Hda.IsHDA = config::FieldItem(grid, 0);
            Hda.CountRecords = config::FieldInteger(grid, 1);
            Hda.SaveAutomatic = config::FieldItem(grid, 2);
            Hda.SaveIfChange = config::FieldItem(grid, 3);
            return false;
        case BulkMode::Iec104Settings:
            if (ReadChoice(grid, index++, ShowInServer)) break;
            // The grid still has the layout of the old mode. After a change from 0 to 1, position
            // 2 holds the send choice, not the base address, so reading on would take the wrong
            // fields.
            if (ReadChoice(grid, index++, AddressMode)) break;
            if (AddressMode.Value == 1) {
                BaseAddress = config::FieldInteger(grid, index++);
                AddressOffset = config::FieldInteger(grid, index++);
            }
            if (AddressMode.Value == 2) Addend = config::FieldInteger(grid, index++);
            if (ReadChoice(grid, index++, SendOnChange)) break;
            if (ReadChoice(grid, index++, WriteEnabled)) break;
            return false;
        case BulkMode::MqttSettings: {
            if (ReadChoice(grid, index++, Publish)) break;
            bool rebuild = false;
            if (Publish.Value == 1) {
                // The topic fields are read before a rebuild would put the
                // stored values back over what was just typed.
                rebuild = ReadChoice(grid, index++, PublishOnChange);
                ReadTopicFields(grid, index, PublishTopic);
            }
            if (ReadChoice(grid, index++, Subscribe)) break;
            if (Subscribe.Value == 1) ReadTopicFields(grid, index, SubscribeTopic);
            // PublishOnChange does not alter the layout, so its rebuild can wait until the
            // remaining fields are read.
            if (rebuild) break;
            return false;
        }
        default:
            return false;
    }
    RebuildSettingsPanel(grid, mode);
    return true;
}

// Tags are numbered in row order, and only checked ones use up a number. The running values are
// local, so each call starts again from the stored base and indexes.
std::vector<std::string> TBulkSettingsPanel::ApplyToCheckedTags(TBulkWorkingTree& tree, int mode) const {
    std::vector<std::string> badAddresses;
    int64_t runningAddress = BaseAddress;
    int64_t publishSum = 0;
    int64_t subscribeSum = 0;
    const auto inRange = [](int64_t value) { return value >= 0 && value <= MaxAddress; };
    const auto topicText = [](const TTopicNumbering& topic, int64_t& sum) {
        // The number is the index plus the offsets added so far: index 5 with offset 2 gives 5, 7,
        // 9. Publish and subscribe topics count separately, each with its own sum.
        int64_t n = topic.Index + sum;
        // Past MaxAddress the number is written as 0, but the sum keeps growing, so numbering does
        // not start over from the index.
        if (n > MaxAddress) n = 0;
        sum += topic.Offset;
        return topic.Prefix + topic.Topic + std::to_string(n) + topic.Postfix;
    };
    for (TWorkingItem& item : tree.Items) {
        if (!item.IsTag() || !item.Checked()) continue;
        config::TPropertyList& list = item.Copy;
        switch (static_cast<BulkMode>(mode)) {
            case BulkMode::HdaSettings:
                list.SetValue("IsHDA", Hda.IsHDA);
                list.SetValue("HDACountRecords", std::to_string(Hda.CountRecords));
                list.SetValue("HDASaveAutomatic", Hda.SaveAutomatic);
                list.SetValue("HDASaveIfChange", Hda.SaveIfChange);
                break;
            case BulkMode::Iec104Settings: {
                // A tag whose address is no whole number is left as it is.
                const std::optional<int> current = ParseWholeNumber(list.Value("IEC104_Address"));
                // This test comes before the first write, so a skipped tag keeps all of its keys
                // and not just its address. The break leaves the switch only, and the loop goes on
                // to the next tag. The other address modes never use the old address, so they skip
                // no tag.
                if (AddressMode.Value == 2 && !current) {
                    badAddresses.push_back(list.Value("IEC104_Address"));
                    break;
                }
                SetChoiceKey(list, "IEC104_Connect", ShowInServer.Value);
                if (AddressMode.Value == 1) {
                    // Base 100 with offset 10 gives 100, 110, 120. A value outside 0 to MaxAddress
                    // is written as 0, while the running address still moves on by the offset.
                    list.SetValue("IEC104_Address", std::to_string(inRange(runningAddress) ? runningAddress : 0));
                    runningAddress += AddressOffset;
                } else if (AddressMode.Value == 2) {
                    // The sum is formed in 64 bits, so it cannot overflow before the range check.
                    // Address 50 with addend 10 gives 60; with addend -60 it gives -10, which is
                    // written as 0.
                    const int64_t sum = *current + Addend;
                    list.SetValue("IEC104_Address", std::to_string(inRange(sum) ? sum : 0));
                }
                SetChoiceKey(list, "IEC104_Reason", SendOnChange.Value);
                SetChoiceKey(list, "IEC104_Write", WriteEnabled.Value);
                break;
            }
            case BulkMode::MqttSettings:
                SetChoiceKey(list, "MQTT_Publish", Publish.Value);
                SetChoiceKey(list, "MQTT_PublishOnChange", PublishOnChange.Value);
                SetChoiceKey(list, "MQTT_Subscribe", Subscribe.Value);
                // Offset -1 means the tags keep their present topics; offset 0 gives every checked
                // tag the same number.
                if (Publish.Value == 1 && PublishTopic.Offset != -1)
                    list.SetValue("MQTT_PublishTopic", topicText(PublishTopic, publishSum));
                if (Subscribe.Value == 1 && SubscribeTopic.Offset != -1)
                    list.SetValue("MQTT_SubscribeTopic", topicText(SubscribeTopic, subscribeSum));
                break;
            default:
                // Modes without a settings panel have nothing to write, so the first checked tag
                // ends the run with an empty list.
                return badAddresses;
        }
    }
    return badAddresses;
}

}  // namespace qrv::dialogs
