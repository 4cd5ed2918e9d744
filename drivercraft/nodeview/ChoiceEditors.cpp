/*
 * Turns the choice string and the synchronisation string of a choice list into editable data and
 * back. EditChoiceString and EditSyncString take one line out of the list text, let a dialog work
 * on it, and put the result back into the same line. For the synchronisation string,
 * SyncStringEditor pairs choices with records by position and shows one node at a time through
 * three check lists and a property list. A check in one of these lists is first made there and
 * then written to the current node, and Result joins the nodes again.
 */
#include "nodeview/ChoiceEditors.h"

#include <algorithm>

#include "core/SplitText.h"
#include "model/TextTrim.h"
#include "nodeview/ComboItemList.h"

namespace qrv::drivercraft {
namespace {

const std::vector<std::string> kTypes = {"none",   "bool",  "byte",   "sbyte",  "int16",
                                         "uint16", "int32", "uint32", "int64",  "uint64",
                                         "float",  "double", "string", "bytestring", "datetime"};
const std::vector<std::string> kAccess = {"none", "ReadWrite", "ReadOnly", "WriteOnly"};
const std::vector<std::string> kArchive = {"none", "true", "false"};

// Zero-based positions in the five-line list text; they have to agree with the layout described
// for ComboItemList.
constexpr size_t kChoiceLine = 3;
constexpr size_t kSyncLine = 4;

// Without a "#", find gives npos and substr returns the whole field; "true#Name" becomes "true".
std::string WithoutHiddenPart(const std::string& field) { return field.substr(0, field.find('#')); }

std::string NoneIfEmpty(const std::string& field) { return field.empty() ? "none" : field; }

// The list's text with one line replaced.
std::string WithLine(const std::string& listText, size_t line, const std::string& value) {
    ComboItemList list;
    list.SetText(listText);
    // A text with fewer lines is padded with empty ones, so the assignment below stays in range
    // and the value lands on its fixed line.
    if (list.Lines.size() <= line) list.Lines.resize(line + 1);
    list.Lines[line] = value;
    return list.Text();
}

std::string Confirmed(const std::string& given, const std::string& result, const std::function<void()>& changed) {
    // The callback may be empty, and it runs before the caller receives the new text.
    if (result != given && changed) changed();
    return result;
}

}  // namespace

std::vector<std::string> ChoiceLines(const std::string& choiceString) {
    return choiceString.empty() ? std::vector<std::string>() : SplitTextToList(choiceString, ",");
}

std::string ChoiceStringOfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "," : "") + TrimmedText(lines[i]);
    return text;
}

// The record "int16;bool$ReadOnly$true#Name;Comment" gives Type "int16;bool", Access "ReadOnly",
// Archive "true" and the hidden names Name and Comment. With fewer records than choices, the
// remaining choices keep the "none" fields.
SyncNode ReadSyncRecord(const std::string& choice, const std::vector<std::string>& records, size_t index) {
    SyncNode node;
    node.Choice = choice;
    if (index >= records.size()) return node;
    const std::string& record = records[index];
    // Without a "$" the three fields stay "none", but a hidden part after "#" is still read below.
    if (record.find('$') != std::string::npos) {
        const std::vector<std::string> parts = SplitTextToList(record, "$");
        node.Type = !parts.empty() ? parts[0] : "none";
        node.Access = parts.size() > 1 ? WithoutHiddenPart(parts[1]) : "none";
        // The last field carries the hidden names behind it, as in "true#Name;Comment", so they
        // are cut off here and read separately.
        node.Archive = parts.size() > 2 ? WithoutHiddenPart(parts[2]) : "none";
    }
    const size_t hash = record.find('#');
    if (hash != std::string::npos) {
        const size_t next = record.find('#', hash + 1);
        // The hidden part ends at a second "#" if there is one. In "a$b$c#X;Y#Z" the marks stand
        // at 5 and 9, so 9 - 5 - 1 = 3 characters, "X;Y", are taken; otherwise npos takes the
        // rest.
        node.Hidden = SplitTextToList(record.substr(hash + 1, next == std::string::npos ? next : next - hash - 1), ";");
    }
    return node;
}

std::string WriteSyncRecords(const std::vector<SyncNode>& nodes) {
    std::string text;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SyncNode& node = nodes[i];
        // A field is never left blank, so a fresh node is written as "none$none$none" and the
        // reader finds the fields by position.
        text += (i ? "," : "") + NoneIfEmpty(node.Type) + "$" + NoneIfEmpty(node.Access) + "$" +
                NoneIfEmpty(node.Archive);
        if (node.Hidden.empty()) continue;
        text += "#";
        for (size_t h = 0; h < node.Hidden.size(); ++h) text += (h ? ";" : "") + node.Hidden[h];
    }
    return text;
}

bool CheckedList::IsChecked(const std::string& value) const {
    return std::find(checked_.begin(), checked_.end(), value) != checked_.end();
}

void CheckedList::SetChecked(const std::string& value, bool checked) {
    if (std::find(offered_.begin(), offered_.end(), value) == offered_.end()) return;
    const auto at = std::find(checked_.begin(), checked_.end(), value);
    // New checks go to the end, so the order follows the user's actions: with int16 and bool
    // checked, unchecking and rechecking int16 gives "bool;int16".
    if (checked && at == checked_.end()) checked_.push_back(value);
    if (!checked && at != checked_.end()) checked_.erase(at);
}

void CheckedList::CheckField(const std::string& field) {
    UncheckAll();
    for (const std::string& piece : SplitTextToList(field, ";")) SetChecked(piece, true);
}

std::string CheckedList::Text() const {
    std::string text;
    for (size_t i = 0; i < checked_.size(); ++i) text += (i ? ";" : "") + checked_[i];
    return text;
}

SyncStringEditor::SyncStringEditor(const std::string& choiceString, const std::string& syncString,
                                   std::vector<std::string> propertyNames, std::string editedName)
    : Types(kTypes), Access(kAccess), Archive(kArchive), Properties(std::move(propertyNames)) {
    const std::vector<std::string> choices = ChoiceLines(choiceString);
    const std::vector<std::string> records = SplitTextToList(syncString, ",");
    // Pairing is by index alone. Records beyond the last choice are dropped, so inserting or
    // removing a choice in the middle shifts the records of those after it.
    for (size_t i = 0; i < choices.size(); ++i) Nodes.push_back(ReadSyncRecord(choices[i], records, i));
    PropertyChecked.assign(Properties.size(), false);
    for (size_t i = 0; i < Properties.size(); ++i)
        if (Properties[i] == editedName) DisabledProperty = int(i);
    // Has to come after PropertyChecked got its size, because SelectNode writes one flag per
    // property. Without choices there is no current node and current_ stays -1.
    if (!Nodes.empty()) SelectNode(0);
}

void SyncStringEditor::SelectNode(int index) {
    if (index < 0 || size_t(index) >= Nodes.size()) return;
    current_ = index;
    SyncNode& node = Nodes[size_t(index)];
    // Filling the lists does not write to the node. A stored value that is not offered is missing
    // from the list but stays in the node until that list's change is reported.
    Types.CheckField(node.Type);
    Access.CheckField(node.Access);
    Archive.CheckField(node.Archive);
    // Only the node being selected loses its unknown names; a node that is never selected is
    // written back with them.
    std::erase_if(node.Hidden, [this](const std::string& name) {
        return std::find(Properties.begin(), Properties.end(), name) == Properties.end();
    });
    for (size_t i = 0; i < Properties.size(); ++i)
        PropertyChecked[i] = std::find(node.Hidden.begin(), node.Hidden.end(), Properties[i]) != node.Hidden.end();
}

void SyncStringEditor::FieldChanged(const CheckedList& list, std::string SyncNode::*field) {
    // The list's text replaces the whole field, so the list must already show the current node;
    // SelectNode sees to that.
    if (current_ >= 0) Nodes[size_t(current_)].*field = NoneIfEmpty(list.Text());
}

void SyncStringEditor::TypeChanged() { FieldChanged(Types, &SyncNode::Type); }
void SyncStringEditor::AccessChanged() { FieldChanged(Access, &SyncNode::Access); }
void SyncStringEditor::ArchiveChanged() { FieldChanged(Archive, &SyncNode::Archive); }

void SyncStringEditor::SetPropertyChecked(size_t entry, bool checked) {
    // The disabled entry keeps the state SelectNode gave it, so if the node already hid that name,
    // it goes on hiding it.
    if (entry >= Properties.size() || int(entry) == DisabledProperty) return;
    PropertyChecked[entry] = checked;
    if (current_ < 0) return;
    std::vector<std::string>& hidden = Nodes[size_t(current_)].Hidden;
    // Rebuilt from all flags rather than edited, which gives the names the order of Properties,
    // whatever the order of the clicks.
    hidden.clear();
    for (size_t i = 0; i < Properties.size(); ++i)
        if (PropertyChecked[i]) hidden.push_back(Properties[i]);
}

std::string SyncStringEditor::Result() const { return WriteSyncRecords(Nodes); }

std::string EditChoiceString(const std::string& listText, ChoiceDialogs& dialogs, const std::function<void()>& changed) {
    ComboItemList list;
    list.SetText(listText);
    std::vector<std::string> lines = ChoiceLines(list.Line(kChoiceLine));
    if (!dialogs.RunChoiceDialog(lines)) return listText;
    // Confirming without an edit can still count as a change, since joining trims the choices and
    // rewriting ends each line with a line break.
    return Confirmed(listText, WithLine(listText, kChoiceLine, ChoiceStringOfLines(lines)), changed);
}

std::string EditSyncString(const std::string& listText, const std::string& choiceString,
                           std::vector<std::string> propertyNames, const std::string& editedName,
                           ChoiceDialogs& dialogs, const std::function<void()>& changed) {
    ComboItemList list;
    list.SetText(listText);
    // The choices come from the caller's choiceString, not from the choice line of this list text;
    // only the synchronisation line is read from it.
    SyncStringEditor editor(choiceString, list.Line(kSyncLine), std::move(propertyNames), editedName);
    if (!dialogs.RunSyncDialog(editor)) return listText;
    return Confirmed(listText, WithLine(listText, kSyncLine, editor.Result()), changed);
}

}  // namespace qrv::drivercraft
