#pragma once
// The settings panel of the bulk dialog's HDA, IEC 104 and MQTT modes: the
// stored values, the grid fields built from them, their read-back and
// their application to the checked tags' working copies.
#include <cstdint>
#include <string>
#include <vector>

#include "config/FieldSet.h"
#include "dialogs/core/BulkWorkingTree.h"

namespace qrv::dialogs {

struct THdaPanelValues {
    std::string IsHDA = "false";
    int64_t CountRecords = 240;
    std::string SaveAutomatic = "false";
    std::string SaveIfChange = "false";
};

// A choice: 0 leave the key, 1 "true", 2 "false"; with the value it had at
// the last read-back.
struct TPanelChoice {
    int64_t Value = 0;
    int64_t Last = 0;
};

struct TTopicNumbering {
    std::string Prefix;
    std::string Topic;
    std::string Postfix;
    int64_t Index = -1;
    int64_t Offset = -1;
};

class TBulkSettingsPanel {
public:
    THdaPanelValues Hda;

    TPanelChoice ShowInServer;
    TPanelChoice AddressMode;  // 0 leave, 1 by offset, 2 by sum
    int64_t BaseAddress = 1;
    int64_t AddressOffset = 1;
    int64_t Addend = 1;
    TPanelChoice SendOnChange;
    TPanelChoice WriteEnabled;

    TPanelChoice Publish;
    TPanelChoice PublishOnChange;
    TPanelChoice Subscribe;
    TTopicNumbering PublishTopic;
    TTopicNumbering SubscribeTopic;

    static constexpr int64_t MaxAddress = 10000000;

    // The grid's texts: range and validity messages and their title.
    static void SetUpGridTexts(config::FieldSet& grid);
    // Empties the grid and adds the mode's fields from the stored values.
    void RebuildSettingsPanel(config::FieldSet& grid, int mode) const;
    // Reads the fields back; true when it rebuilt the grid.
    bool ReadSettingsPanel(config::FieldSet& grid, int mode);
    // Writes the values into the working copies of the checked tags. Tags
    // whose address cannot be added to (mode 3, by sum) are skipped; their
    // values are returned.
    std::vector<std::string> ApplyToCheckedTags(TBulkWorkingTree& tree, int mode) const;

private:
    void AddChoice(config::FieldSet& grid, size_t& index, const char* caption, const TPanelChoice& choice) const;
    void AddTopicFields(config::FieldSet& grid, size_t& index, const TTopicNumbering& topic) const;
    static void ReadTopicFields(const config::FieldSet& grid, size_t& index, TTopicNumbering& topic);
};

// The text of a choice's key: "true", "false", or empty to leave it.
const char* ChoiceText(int64_t choice);

}  // namespace qrv::dialogs
