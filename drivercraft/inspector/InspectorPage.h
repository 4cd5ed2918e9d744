#pragma once
// The page of the property inspector without its window: categories and
// items, each item bound to a value it edits in place (the caller's
// variable or a working value of whoever built the page). An edit made
// through the page writes the value and then tells the page's handlers, in
// the inspector's order: every change is a data change; a change of a text,
// number or drop-down item is then also an item change. Changes made with
// a check box (a boolean item or a member of a set) are data changes only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/ComboItemList.h"

namespace qrv::drivercraft {

enum class InspectorItemKind {
    Category,
    Text,         // a text box
    UnsignedInt,  // an integer box, 0 to 4294967295
    Check,        // a check box
    Choice,       // a drop-down list of the enumeration's members
    Set,          // one check box per member (its children)
    SetMember,
    Double,       // a floating-point box
    ComboData,    // the text of one line of a ComboItemList and the editor behind "…"
};

struct InspectorItem {
    InspectorItemKind Kind = InspectorItemKind::Category;
    std::string Caption;   // as shown (translated)
    std::string TypeName;  // "TMyString", "bool", "TMyTypeNodeSet", ...
    bool Visible = true;
    bool Expanded = false;
    // Children sorted by caption, without regard to letter case, rather than in the order made.
    bool Sorted = false;
    bool MultiLine = false;

    // The bound value of the item's kind.
    std::string* Text = nullptr;
    uint32_t* Unsigned = nullptr;
    uint8_t* Check = nullptr;
    int32_t* Index = nullptr;    // Choice
    uint32_t* Members = nullptr;  // Set: bit i for member i
    double* Number = nullptr;
    ComboItemList* List = nullptr;
    int32_t Member = 0;  // SetMember: its member index

    // A text item may refuse texts with a message; the value then stays.
    std::function<bool(const std::string&)> Accepts;
    std::string RefusalMessage;

    InspectorItem* Parent = nullptr;
    std::vector<std::unique_ptr<InspectorItem>> Children;

    InspectorItem* Add(std::unique_ptr<InspectorItem> child);
    // The shown text of the value (empty for categories, checks and members).
    std::string DisplayValue() const;
    bool IsChecked() const;
};

class InspectorHandlers {
public:
    virtual ~InspectorHandlers() = default;
    virtual void DataValueChanged(InspectorItem& item) = 0;
    // May build the page anew: the item is gone afterwards.
    virtual void ItemValueChanged(InspectorItem& item) = 0;
};

// Told around every rebuild and after every change of values or of what is shown.
class InspectorListener {
public:
    virtual ~InspectorListener() = default;
    virtual void PageAboutToChange() = 0;
    virtual void PageChanged() = 0;
    virtual void ValuesChanged() = 0;
};

class InspectorPage {
public:
    using Refuse = std::function<void(const std::string& message)>;

    InspectorItem& Root() { return root_; }
    const InspectorItem& Root() const { return root_; }

    // Everything goes; listeners see one change around the rebuild that follows.
    void BeginRebuild();
    void EndRebuild();
    void Clear();
    InspectorItem* AddCategory(InspectorItem* parent, std::string caption, bool sorted, bool expanded);
    InspectorItem* AddItem(InspectorItem* parent, InspectorItemKind kind, std::string caption, std::string typeName);
    // A set item with one member child per enumeration member, sorted unless `listed`.
    InspectorItem* AddSet(InspectorItem* parent, std::string caption, std::string typeName, uint32_t* members,
                          bool listed, bool expanded);
    // Puts the children of every sorted category or set in caption order.
    void SortItems();
    // Shows or hides an item, telling the listener.
    void SetVisible(InspectorItem& item, bool visible);

    // The edits of the inspector's editors.
    void SetText(InspectorItem& item, const std::string& text);
    void SetUnsigned(InspectorItem& item, uint32_t value);
    void SetCheck(InspectorItem& item, bool checked);
    void SetChoice(InspectorItem& item, int32_t index);
    void SetNumber(InspectorItem& item, double value);
    // The "…" of a ComboData item: the list's editor routine gets the list's
    // text and the list is loaded from its answer.
    void PressButton(InspectorItem& item);

    // The first visible item with that caption (depth first), or null.
    InspectorItem* Find(std::string_view caption);

    void SetHandlers(InspectorHandlers* handlers) { handlers_ = handlers; }
    void SetListener(InspectorListener* listener) { listener_ = listener; }
    void SetRefusal(Refuse refuse) { refuse_ = std::move(refuse); }
    void SetEditors(const ComboEditorRegistry* editors) { editors_ = editors; }

private:
    void Changed(InspectorItem& item, bool itemChange);
    void NotifyValues();

    InspectorItem root_;
    InspectorHandlers* handlers_ = nullptr;
    InspectorListener* listener_ = nullptr;
    const ComboEditorRegistry* editors_ = nullptr;
    Refuse refuse_;
    int rebuilding_ = 0;
};

}  // namespace qrv::drivercraft
