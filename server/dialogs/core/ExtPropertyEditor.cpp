/*
 * Edits the numbered extension properties of one element on a working copy of its list, and writes
 * the copy back only in Save. FormShow has to run first: it takes the copy, closes gaps in the
 * numbering and selects the last entry. From then on ShowSelected loads the selected entry into
 * the grid and StoreShownRows reads the grid back into the copy, on timer ticks and before most
 * operations that reload the grid. Each entry is one text of joined fields: name, description,
 * type and three fields whose use depends on the type. The position in keys_ is the entry index
 * that callers use.
 */
#include "dialogs/core/ExtPropertyEditor.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <stdexcept>

#include "config/FieldSetters.h"
#include "core/DoubleTexts.h"
#include "dialogs/core/ExtPropertyEntry.h"

namespace qrv::dialogs {

namespace {

constexpr const char* kValueCaption = "Начальное значение";
constexpr int64_t kNumberLimit = 20000000;

std::string Join(const std::vector<std::string>& fields) {
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? ExtFieldSeparator : "") + fields[i];
    return text;
}

// Asks until a name and a description are given: the chosen type code with
// both texts cleaned, or -1 when the choice is cancelled.
int ChooseNameAndDescription(const TChooseExtPropertyType& choose, const TExtPropertyMessage& message,
                             std::string& name, std::string& description, const std::string& type) {
    // Name and description are passed by reference, so after a message the next round starts with
    // what was entered before. A code outside 0 to 5 counts as cancelled.
    for (;;) {
        const int code = choose(name, description, type);
        if (code < 0 || code > 5) return -1;
        if (name.empty()) {
            message("Не введено имя свойства");
            continue;
        }
        if (description.empty()) {
            message("Не введено описание свойства");
            continue;
        }
        // Cleaned before returning, so the caller compares and stores the same form of the name.
        name = CleanExtPropertyText(name);
        description = CleanExtPropertyText(description);
        return code;
    }
}

}  // namespace

// Loads nothing yet: the working copy and the entries come with FormShow.
TExtPropertyEditor::TExtPropertyEditor(config::TPropertyList& element, config::FieldSet& grid)
    : element_(element), grid_(grid) {}

void TExtPropertyEditor::FormShow() {
    // All edits go to this copy, so closing without Save leaves the element as it was.
    work_ = element_;
    Renumber();
    RebuildTree(-2);
}

std::string TExtPropertyEditor::EntryValue(int entry) const {
    return entry >= 0 && entry < static_cast<int>(keys_.size()) ? work_.Value(keys_[entry]) : "";
}

std::vector<std::string> TExtPropertyEditor::EntryNames() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < keys_.size(); ++i) {
        const std::vector<std::string> fields = SplitExtProperty(EntryValue(static_cast<int>(i)));
        // An entry without fields still gets an empty name, which keeps the positions in step with
        // keys_.
        names.push_back(fields.empty() ? "" : fields[0]);
    }
    return names;
}

// Renumbers the entries from 0 without gaps, in the order of their numbers, not of their lines:
// numbers 0, 2 and 5 become 0, 1 and 2. The entries end up as the last lines of the list.
void TExtPropertyEditor::Renumber() {
    std::vector<std::string> values;
    for (int n = 0; n < MaxExtProperties; ++n) {
        const int at = work_.IndexOfName(ExtPropertyKey(n));
        if (at < 0) continue;
        // The value is copied out before work_ is replaced below.
        values.emplace_back(config::TPropertyList::ValueOf(work_.Line(at)));
        std::vector<std::string> lines = work_.Lines();
        lines.erase(lines.begin() + at);
        work_ = config::TPropertyList(std::move(lines));
    }
    // Appending waits until every old entry is taken out, so a new key cannot meet an old one that
    // is still in the list.
    for (size_t i = 0; i < values.size(); ++i)
        work_.AddLine(ExtPropertyKey(static_cast<int>(i)) + "=" + values[i]);
}

// Selects the given position, or the last entry if the position is past the end. An empty list
// gives -1, which ShowSelected takes as no selection.
void TExtPropertyEditor::RebuildTree(int select) {
    keys_.clear();
    for (int n = 0; n < MaxExtProperties; ++n)
        if (work_.IndexOfName(ExtPropertyKey(n)) >= 0) keys_.push_back(ExtPropertyKey(n));
    // -2: the last node of the tree.
    selected_ = select == -2 ? static_cast<int>(keys_.size()) - 1 : std::min(select, static_cast<int>(keys_.size()) - 1);
    ShowSelected();
}

void TExtPropertyEditor::ShowSelected() {
    // Off while the rows are torn down and rebuilt, so that no tick stores a half-filled grid.
    // Without a selection it stays off.
    timerEnabled_ = false;
    grid_.HideFields();
    grid_.Fields.clear();
    if (selected_ < 0) {
        currentKey_.clear();
        typeText_.clear();
        header_ = T("Атрибуты");
        grid_.RefreshFields();
        return;
    }
    currentKey_ = keys_[selected_];
    const std::vector<std::string> fields = SplitExtProperty(work_.Value(currentKey_));
    auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    name_ = field(0);
    description_ = field(1);
    typeText_ = field(2);
    header_ = T("Описание:") + " " + description_;
    // Prefix and type are looked up as one text, so a translation has to exist for the whole of
    // it.
    const std::string category = T("Тип: " + typeText_);
    const std::string value = T(kValueCaption);
    // The cases below index up to fields[5], so this check has to vouch for all six fields. An
    // entry that fails it shows its description but no rows.
    if (IsWellFormedExtProperty(fields)) {
        switch (ExtPropertyTypeCode(typeText_)) {
            case 0:
                config::SetBoolField(grid_, 0, category, value, "false,true", fields[3]);
                break;
            case 1:
                config::SetIntegerField(grid_, 0, category, value, -kNumberLimit, kNumberLimit,
                                        ExtPropertyInteger(fields[3], 0));
                config::SetIntegerField(grid_, 1, category, T("Минимум"), -kNumberLimit, kNumberLimit,
                                        ExtPropertyInteger(fields[4], 0));
                config::SetIntegerField(grid_, 2, category, T("Mаксимум"), -kNumberLimit, kNumberLimit,
                                        ExtPropertyInteger(fields[5], 100));
                break;
            case 2:
                config::SetExtendedField(grid_, 0, category, value, -kNumberLimit, kNumberLimit,
                                         ExtPropertyDouble(fields[3], 0));
                config::SetExtendedField(grid_, 1, category, T("Минимум"), -kNumberLimit, kNumberLimit,
                                         ExtPropertyDouble(fields[4], 0));
                config::SetExtendedField(grid_, 2, category, T("Mаксимум"), -kNumberLimit, kNumberLimit,
                                         ExtPropertyDouble(fields[5], 100));
                break;
            case 3:
                config::SetStringField(grid_, 0, category, value, fields[3]);
                break;
            case 4:
                // Shown masked and read-only: the editor stores no password.
                config::SetGetStringField(grid_, 0, category, value, std::string(fields[3].size(), '*'), {});
                break;
            case 5:
                config::SetBoolField(grid_, 0, category, value, "false,true", fields[3]);
                config::SetIntegerField(grid_, 1, category, T("Количество скрываемых свойств"), 0, 99,
                                        ExtPropertyInteger(fields[4], 0));
                break;
        }
    }
    grid_.RefreshFields();
    timerEnabled_ = true;
}

// Reads the rows back in the order in which ShowSelected laid them out, so the two switches have
// to change together. It does nothing without a selected, well-formed entry and its rows.
void TExtPropertyEditor::StoreShownRows() {
    if (selected_ < 0 || currentKey_.empty() || work_.IndexOfName(currentKey_) < 0) return;
    const std::vector<std::string> stored = SplitExtProperty(work_.Value(currentKey_));
    if (!IsWellFormedExtProperty(stored) || grid_.Fields.empty()) return;
    const int code = ExtPropertyTypeCode(typeText_);
    std::vector<std::string> fields{name_, description_, typeText_};
    try {
        switch (code) {
            case 0:
                fields.insert(fields.end(), {config::FieldItem(grid_, 0), " ", " "});
                break;
            case 1: {
                int64_t value = config::FieldInteger(grid_, 0);
                int64_t low = config::FieldInteger(grid_, 1);
                int64_t high = config::FieldInteger(grid_, 2);
                // Reversed limits are swapped first, because std::clamp needs low <= high. Value
                // 150 with minimum 100 and maximum 0 is stored as 100, 0, 100.
                if (high < low) std::swap(low, high);
                value = std::clamp(value, low, high);
                fields.insert(fields.end(), {std::to_string(value), std::to_string(low), std::to_string(high)});
                break;
            }
            case 2: {
                long double value = config::FieldExtended(grid_, 0);
                long double low = config::FieldExtended(grid_, 1);
                long double high = config::FieldExtended(grid_, 2);
                if (high < low) std::swap(low, high);
                value = std::clamp(value, low, high);
                // The limits are applied to the unrounded numbers; the grid's precision only
                // shapes the stored texts.
                const int precision = grid_.Globals().PropertiesPrecisionKoefficient;
                for (long double number : {value, low, high})
                    fields.push_back(FormatDoubleByPrecision(static_cast<double>(number), precision));
                break;
            }
            case 3:
                fields.insert(fields.end(), {CleanExtPropertyString(config::FieldText(grid_, 0)), " ", " "});
                break;
            case 5:
                fields.insert(fields.end(),
                              {config::FieldItem(grid_, 0), std::to_string(config::FieldInteger(grid_, 1)), " "});
                break;
            default:
                // Type 4 ends here on purpose: its row holds asterisks, and storing them would
                // replace the password with its mask.
                return;
        }
    } catch (const std::out_of_range&) {
        // The copy is written only after all rows were read, so a row that cannot be read leaves
        // the previous entry whole.
        return;
    }
    work_.SetValue(currentKey_, Join(fields));
}

void TExtPropertyEditor::Timer1Timer() {
    // storing_ keeps a tick that arrives during a store from starting a second one.
    if (!timerEnabled_ || storing_) return;
    storing_ = true;
    StoreShownRows();
    storing_ = false;
}

void TExtPropertyEditor::SelectionChanged(int entry) {
    timerEnabled_ = false;
    // Has to come before selected_ and currentKey_ change, since the rows still belong to the
    // entry being left. A negative entry skips the store.
    if (entry >= 0) StoreShownRows();
    selected_ = entry >= 0 && entry < static_cast<int>(keys_.size()) ? entry : -1;
    ShowSelected();
}

// Compares exactly, case included, and also looks at the selected entry, which btnDoubleClick
// relies on.
bool TExtPropertyEditor::HasName(const std::string& name) const {
    for (int n = 0; n < MaxExtProperties; ++n) {
        const int at = work_.IndexOfName(ExtPropertyKey(n));
        if (at < 0) continue;
        const std::vector<std::string> fields = SplitExtProperty(config::TPropertyList::ValueOf(work_.Line(at)));
        if (!fields.empty() && fields[0] == name) return true;
    }
    return false;
}

// As long as the numbering has no gaps this is the count of entries, so a new entry becomes the
// last one. -1 means that all MaxExtProperties numbers are taken.
int TExtPropertyEditor::FirstFreeNumber() const {
    for (int n = 0; n < MaxExtProperties; ++n)
        if (work_.IndexOfName(ExtPropertyKey(n)) < 0) return n;
    return -1;
}

void TExtPropertyEditor::btnAddClick(const TChooseExtPropertyType& choose, const TExtPropertyMessage& message) {
    std::string name;
    std::string description;
    for (;;) {
        const int code = ChooseNameAndDescription(choose, message, name, description, "");
        if (code < 0) return;
        // A name in use reopens the choice with both texts still filled in.
        if (HasName(name)) {
            message("Такое имя свойства уже есть");
            continue;
        }
        const int number = FirstFreeNumber();
        if (number < 0) return;
        // RebuildTree loads the grid anew from the copy, so pending edits of the shown entry are
        // saved first.
        if (selected_ >= 0) StoreShownRows();
        work_.SetValue(ExtPropertyKey(number), NewExtPropertyValue(name, description, code));
        RebuildTree(-2);
        return;
    }
}

void TExtPropertyEditor::btnEditClick(const TChooseExtPropertyType& choose, const TExtPropertyMessage& message) {
    if (selected_ < 0) return;
    // Brings the latest grid values into the entry before its fields are split and carried over.
    StoreShownRows();
    const int position = selected_;
    const std::vector<std::string> fields = SplitExtProperty(work_.Value(currentKey_));
    std::string name = fields.size() > 0 ? fields[0] : "";
    std::string description = fields.size() > 1 ? fields[1] : "";
    const std::string type = fields.size() > 2 ? fields[2] : "";
    // Everything from the type onwards. The min keeps the start inside the vector when the entry
    // has fewer than two fields.
    std::vector<std::string> kept(fields.begin() + std::min<size_t>(2, fields.size()), fields.end());
    const int code = ChooseNameAndDescription(choose, message, name, description, type);
    if (code < 0) return;
    // With the type unchanged the value and limits survive a rename; another type starts from the
    // fresh value for that type, because the old fields would not fit it.
    const std::string value = code == ExtPropertyTypeCode(type)
                                  ? name + ExtFieldSeparator + description + ExtFieldSeparator + Join(kept)
                                  : NewExtPropertyValue(name, description, code);
    work_.SetValue(currentKey_, value);
    RebuildTree(position);
}

// Copies the selected entry under the next free name. "Lamp7" is tried as "Lamp8" and so on,
// "Lamp" as "Lamp1", and "Lamp07" as "Lamp7", since the number is written without leading zeros.
void TExtPropertyEditor::btnDoubleClick() {
    if (selected_ < 0) return;
    StoreShownRows();
    const std::string value = work_.Value(currentKey_);
    const size_t cut = value.find(ExtFieldSeparator);
    const std::string name = value.substr(0, cut);
    // The 3 has to match the length of ExtFieldSeparator.
    const std::string rest = cut == std::string::npos ? "" : value.substr(cut + 3);
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    const std::string base = name.substr(0, digits);
    long long number = 1;
    if (digits < name.size()) {
        number = ExtPropertyInteger(name.substr(digits), 1);
        // A trailing number beyond INT_MAX is not counted on from; the search starts at 1 instead.
        if (number > INT_MAX) number = 1;
    }
    // The entry's own name is taken, so the loop runs at least once and moves on to a numbered
    // name.
    std::string candidate = name;
    while (HasName(candidate)) candidate = base + std::to_string(number++);
    const int free = FirstFreeNumber();
    if (free < 0) return;
    work_.SetValue(ExtPropertyKey(free), candidate + ExtFieldSeparator + rest);
    Renumber();
    RebuildTree(-2);
}

void TExtPropertyEditor::btnDeleteClick() {
    if (selected_ < 0 || work_.IndexOfName(currentKey_) < 0) return;
    // The shown rows belong to the entry being removed, so they are not stored. After renumbering,
    // its key can belong to the next entry: with 0, 1 and 2, deleting 1 turns 2 into 1. The timer
    // therefore stays off until ShowSelected has loaded another entry.
    timerEnabled_ = false;
    work_.SetValue(currentKey_, "");
    Renumber();
    RebuildTree(-2);
}

// Swaps the selected entry with the one direction places away and keeps it selected. False, with
// nothing changed, when there is no selection or no entry at that place.
bool TExtPropertyEditor::MoveSelected(int direction) {
    const int other = selected_ + direction;
    if (selected_ < 0 || other < 0 || other >= static_cast<int>(keys_.size())) return false;
    StoreShownRows();
    const std::string a = work_.Value(keys_[selected_]);
    const std::string b = work_.Value(keys_[other]);
    // The values change places while the keys stay, because the order shown follows the key
    // numbers.
    work_.SetValue(keys_[selected_], b);
    work_.SetValue(keys_[other], a);
    Renumber();
    RebuildTree(other);
    return true;
}

void TExtPropertyEditor::Save(const TExtPropertySaveHooks& hooks) {
    StoreShownRows();
    timerEnabled_ = false;
    // An unchanged list calls neither hook. Renumbering counts as a change here, even if the
    // operator edited nothing.
    if (element_ == work_) return;
    // Runs while the element still holds its old list; either hook may be left empty.
    if (hooks.BeforeChange) hooks.BeforeChange();
    element_ = work_;
    if (hooks.AfterChange) hooks.AfterChange();
}

}  // namespace qrv::dialogs
