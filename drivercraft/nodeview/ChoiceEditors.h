#pragma once
// The two editors behind the choice items of the property settings page,
// without their forms: the choice string of a combo or combo-data property
// (TfrmCombo: one choice a line) and the synchronisation string of a
// combo-data property (TfrmComboData: per choice its data type, access and
// archiving, and the node properties it hides).
//
// Synchronisation string: one record per choice, joined by ","; a record is
// type$access$archive, then "#" and the hidden names joined by ";" when it
// hides any. Each field is "none" or the checked values joined by ";" in the
// order they were checked.
#include <functional>
#include <string>
#include <vector>

namespace qrv::drivercraft {

// The memo lines of a choice string (cut at ","); none for an empty one.
std::vector<std::string> ChoiceLines(const std::string& choiceString);
// Each line trimmed of blanks and control characters, joined by ",".
std::string ChoiceStringOfLines(const std::vector<std::string>& lines);

// _NodeStruct: one choice while the synchronisation editor is open.
struct SyncNode {
    std::string Choice;
    std::string Type = "none";
    std::string Access = "none";
    std::string Archive = "none";
    std::vector<std::string> Hidden;
};

// Record `index` of the records read for a choice; "none" fields without one.
SyncNode ReadSyncRecord(const std::string& choice, const std::vector<std::string>& records, size_t index);
// Empty fields written as "none".
std::string WriteSyncRecords(const std::vector<SyncNode>& nodes);

// A drop-down list with a check box per offered value; its text is the
// checked values joined by ";" in the order they were checked.
class CheckedList {
public:
    explicit CheckedList(std::vector<std::string> offered) : offered_(std::move(offered)) {}

    const std::vector<std::string>& Offered() const { return offered_; }
    bool IsChecked(const std::string& value) const;
    // Values that are not offered are ignored.
    void SetChecked(const std::string& value, bool checked);
    void UncheckAll() { checked_.clear(); }
    // Unchecks all, then checks the first offered value equal to each piece
    // of the field cut at ";", in the field's order.
    void CheckField(const std::string& field);
    std::string Text() const;

private:
    std::vector<std::string> offered_;
    std::vector<std::string> checked_;
};

class SyncStringEditor {
public:
    // The choices cut from the choice string, each with its record; the
    // check list holds the node's property names, the edited one disabled.
    SyncStringEditor(const std::string& choiceString, const std::string& syncString,
                     std::vector<std::string> propertyNames, std::string editedName);

    std::vector<SyncNode> Nodes;
    CheckedList Types;
    CheckedList Access;
    CheckedList Archive;
    std::vector<std::string> Properties;
    std::vector<bool> PropertyChecked;
    // Index of the entry that cannot be checked, -1 for none.
    int DisabledProperty = -1;

    int Current() const { return current_; }
    // Makes the node current and shows its details in the lists; hidden
    // names that are no property of the node are dropped from it.
    void SelectNode(int index);
    // After a check in a list: the current node's field becomes the list's text ("none" when empty).
    void TypeChanged();
    void AccessChanged();
    void ArchiveChanged();
    // After a check in the property list: the current node hides the checked entries, in list order.
    void SetPropertyChecked(size_t entry, bool checked);
    // "Готово": the records of all nodes.
    std::string Result() const;

private:
    void FieldChanged(const CheckedList& list, std::string SyncNode::*field);

    int current_ = -1;
};

// The two forms, run modally.
class ChoiceDialogs {
public:
    virtual ~ChoiceDialogs() = default;
    // TfrmCombo on the lines; true on "Готово" with the memo's lines.
    virtual bool RunChoiceDialog(std::vector<std::string>& lines) = 0;
    // TfrmComboData on the editor; true on "Готово".
    virtual bool RunSyncDialog(SyncStringEditor& editor) = 0;
};

// Each takes the five-line text of a choice list and returns the new text
// (the given one when cancelled), calling `changed` when a confirmed text
// differs from the given one.
std::string EditChoiceString(const std::string& listText, ChoiceDialogs& dialogs, const std::function<void()>& changed);
std::string EditSyncString(const std::string& listText, const std::string& choiceString,
                           std::vector<std::string> propertyNames, const std::string& editedName,
                           ChoiceDialogs& dialogs, const std::function<void()>& changed);

}  // namespace qrv::drivercraft
