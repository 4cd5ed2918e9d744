#pragma once
// The page of the property nodeview without its window: categories and
// items, each item bound to a value it edits in place (the caller's
// variable or a working value of whoever built the page). An edit made
// through the page writes the value and then tells the page's handlers, in
// the nodeview's order: every change is a data change; a change of a text,
// number or drop-down item is then also an item change. Changes made with
// a check box (a boolean item or a member of a set) are data changes only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nodeview/ComboItemList.h"

namespace qrv::drivercraft {

enum class NodeViewItemKind {
    Category,
    Text,         // a text box
    UnsignedInt,  // an integer box, 0 to 4294967295
    Check,        // a check box
    Choice,       // a drop-down list of the enumeration's members
    Set,          // one check box per member (its children)
    SetMember,
    Double,       // a floating-point box
    ComboData,    // the text of one line of a ComboItemList and the editor behind "…"
    Color,        // a swatch and "0x" + RRGGBB, the colour dialog behind "…"
};

// A colour value as the tool keeps colours: red in the low byte, green in
// the second, blue in the third; kColorNone for no colour.
inline constexpr uint32_t kColorNone = 0x1FFFFFFF;
// "0x" and six upper-case hexadecimal digits, red, green, blue.
std::string ColorDisplayText(uint32_t color);

struct NodeViewItem {
    NodeViewItemKind Kind = NodeViewItemKind::Category;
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
    uint32_t* Color = nullptr;
    int32_t Member = 0;  // SetMember: its member index

    // A text item may refuse texts with a message; the value then stays.
    std::function<bool(const std::string&)> Accepts;
    std::string RefusalMessage;

    NodeViewItem* Parent = nullptr;
    std::vector<std::unique_ptr<NodeViewItem>> Children;

    NodeViewItem* Add(std::unique_ptr<NodeViewItem> child);
    // The shown text of the value (empty for categories, checks and members).
    std::string DisplayValue() const;
    bool IsChecked() const;
};

// The inspector's item register: the kind of item the page makes by itself
// for a value of a type (AddItemOfType).
class NodeViewItemRegister {
public:
    // The one register of the program.
    static NodeViewItemRegister& Inspector();
    // The kind becomes the default item of the type; a type registered
    // already keeps its one registration (false).
    bool RegisterAsDefaultItem(const std::string& typeName, NodeViewItemKind kind);
    void UnregisterAsDefaultItem(const std::string& typeName);
    // Text for a type nothing is registered for.
    NodeViewItemKind DefaultItemFor(const std::string& typeName) const;
    size_t Registrations() const { return kinds_.size(); }

private:
    std::vector<std::pair<std::string, NodeViewItemKind>> kinds_;
};

// What the inspector registers once at program start: the colour item for
// colour values ("TColor") and the choice item for string lists
// ("TStringList").
void RegisterInspectorItems();

class NodeViewHandlers {
public:
    virtual ~NodeViewHandlers() = default;
    virtual void DataValueChanged(NodeViewItem& item) = 0;
    // May build the page anew: the item is gone afterwards.
    virtual void ItemValueChanged(NodeViewItem& item) = 0;
};

// Told around every rebuild and after every change of values or of what is shown.
class NodeViewListener {
public:
    virtual ~NodeViewListener() = default;
    virtual void PageAboutToChange() = 0;
    virtual void PageChanged() = 0;
    virtual void ValuesChanged() = 0;
};

class NodeViewPage {
public:
    using Refuse = std::function<void(const std::string& message)>;

    NodeViewItem& Root() { return root_; }
    const NodeViewItem& Root() const { return root_; }

    // Everything goes; listeners see one change around the rebuild that follows.
    void BeginRebuild();
    void EndRebuild();
    void Clear();
    NodeViewItem* AddCategory(NodeViewItem* parent, std::string caption, bool sorted, bool expanded);
    NodeViewItem* AddItem(NodeViewItem* parent, NodeViewItemKind kind, std::string caption, std::string typeName);
    // An item of the kind the inspector's register gives for the type.
    NodeViewItem* AddItemOfType(NodeViewItem* parent, std::string caption, std::string typeName);
    // A set item with one member child per enumeration member, sorted unless `listed`.
    NodeViewItem* AddSet(NodeViewItem* parent, std::string caption, std::string typeName, uint32_t* members,
                          bool listed, bool expanded);
    // Puts the children of every sorted category or set in caption order.
    void SortItems();
    // Shows or hides an item, telling the listener.
    void SetVisible(NodeViewItem& item, bool visible);

    // The edits of the nodeview's editors.
    void SetText(NodeViewItem& item, const std::string& text);
    void SetUnsigned(NodeViewItem& item, uint32_t value);
    void SetCheck(NodeViewItem& item, bool checked);
    void SetChoice(NodeViewItem& item, int32_t index);
    void SetNumber(NodeViewItem& item, double value);
    // The colour the colour dialog gave.
    void SetColor(NodeViewItem& item, uint32_t color);
    // The "…" of a ComboData item: the list's editor routine gets the list's
    // text and the list is loaded from its answer.
    void PressButton(NodeViewItem& item);

    // The first visible item with that caption (depth first), or null.
    NodeViewItem* Find(std::string_view caption);

    void SetHandlers(NodeViewHandlers* handlers) { handlers_ = handlers; }
    void SetListener(NodeViewListener* listener) { listener_ = listener; }
    void SetRefusal(Refuse refuse) { refuse_ = std::move(refuse); }
    void SetEditors(const ComboEditorRegistry* editors) { editors_ = editors; }

private:
    void Changed(NodeViewItem& item, bool itemChange);
    void NotifyValues();

    NodeViewItem root_;
    NodeViewHandlers* handlers_ = nullptr;
    NodeViewListener* listener_ = nullptr;
    const ComboEditorRegistry* editors_ = nullptr;
    Refuse refuse_;
    int rebuilding_ = 0;
};

}  // namespace qrv::drivercraft
