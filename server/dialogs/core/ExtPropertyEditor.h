#pragma once
// The working state of the extended properties editor: a copy of every
// line of the element's list, the keys of the entries in tree order, the
// entry shown in the grid and the operations of the editor's buttons and
// keys. Nothing reaches the element before Save.
#include <functional>
#include <string>
#include <vector>

#include "config/FieldSet.h"
#include "config/PropertyList.h"

namespace qrv::dialogs {

// The type-choice question: name and description in and out, the type
// text to preselect; answers the chosen type code, or -1 when cancelled.
using TChooseExtPropertyType =
    std::function<int(std::string& name, std::string& description, const std::string& typeText)>;
// Shows an untranslated message.
using TExtPropertyMessage = std::function<void(const std::string& literal)>;

struct TExtPropertySaveHooks {
    std::function<void()> BeforeChange;
    std::function<void()> AfterChange;
};

class TExtPropertyEditor {
public:
    TExtPropertyEditor(config::TPropertyList& element, config::FieldSet& grid);

    // Copy, renumber, rebuild; the last entry (or the root) is selected.
    void FormShow();

    const config::TPropertyList& WorkingCopy() const { return work_; }
    const std::vector<std::string>& Keys() const { return keys_; }
    std::string ElementName() const { return element_.Value("NameInTree"); }
    // The entry names in tree order.
    std::vector<std::string> EntryNames() const;
    // The selected entry's position in the key list; -1 for the root.
    int Selected() const { return selected_; }
    bool EntryButtonsEnabled() const { return selected_ >= 0; }
    bool TimerEnabled() const { return timerEnabled_; }
    // "Атрибуты", or "Описание:" and the description (translated).
    const std::string& AttributesHeader() const { return header_; }
    const std::string& CurrentTypeText() const { return typeText_; }

    // A new selection (-1 the root): the shown rows are stored first when
    // the new selection is an entry.
    void SelectionChanged(int entry);
    // One tick of the store timer; a tick inside a store does nothing.
    void Timer1Timer();
    void StoreShownRows();

    void btnAddClick(const TChooseExtPropertyType& choose, const TExtPropertyMessage& message);
    void btnEditClick(const TChooseExtPropertyType& choose, const TExtPropertyMessage& message);
    void btnDoubleClick();
    void btnDeleteClick();
    // Ctrl+Up and Ctrl+Down; false when there is nothing to exchange.
    bool MoveSelected(int direction);

    // Stores the shown rows and writes the working copy into the element;
    // a list that then differs is written between the two hooks.
    void Save(const TExtPropertySaveHooks& hooks);

    void Renumber();

private:
    void RebuildTree(int select);
    void ShowSelected();
    bool HasName(const std::string& name) const;
    int FirstFreeNumber() const;
    std::string EntryValue(int entry) const;
    std::string T(std::string_view literal) const { return grid_.Translate(literal); }

    config::TPropertyList& element_;
    config::FieldSet& grid_;
    config::TPropertyList work_;
    std::vector<std::string> keys_;
    int selected_ = -1;
    std::string currentKey_;
    std::string name_;
    std::string description_;
    std::string typeText_;
    std::string header_;
    bool timerEnabled_ = false;
    bool storing_ = false;
};

}  // namespace qrv::dialogs
