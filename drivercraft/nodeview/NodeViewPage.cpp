/*
 * Keeps the item tree of a page, where items point at values that live elsewhere. A setter checks
 * the item's kind and binding, writes through the pointer, then tells the handlers and after them
 * the listener. Changes to the tree itself run between BeginRebuild and EndRebuild, which nest so
 * that the listener hears only of the outermost pair. Display texts are computed from the bound
 * values on request, so the items hold no copy that could go stale.
 */
#include "nodeview/NodeViewPage.h"

#include <algorithm>
#include <cstdio>

#include "nodeview/NodeViewEnums.h"
#include "model/NumberTexts.h"

namespace qrv::drivercraft {
namespace {

// Code points with Latin and Cyrillic capitals folded to small letters.
std::u32string Folded(std::string_view text) {
    // Decodes UTF-8 by hand so that Cyrillic folds without a locale. Bytes D0 AF give 0x10 << 6 |
    // 0x2F = 0x42F, which folds to 0x44F. The length starts at 1, so the loop advances on
    // malformed input too.
    std::u32string folded;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t point = c;
        size_t length = 1;
        if (c >= 0xF0 && i + 3 < text.size()) {
            point = char32_t(c & 0x07) << 18 | char32_t(text[i + 1] & 0x3F) << 12 |
                    char32_t(text[i + 2] & 0x3F) << 6 | char32_t(text[i + 3] & 0x3F);
            length = 4;
        } else if (c >= 0xE0 && i + 2 < text.size()) {
            point = char32_t(c & 0x0F) << 12 | char32_t(text[i + 1] & 0x3F) << 6 | char32_t(text[i + 2] & 0x3F);
            length = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            point = char32_t(c & 0x1F) << 6 | char32_t(text[i + 1] & 0x3F);
            length = 2;
        }
        if (point >= U'A' && point <= U'Z') point += 0x20;
        if (point >= 0x410 && point <= 0x42F) point += 0x20;
        // This letter lies outside the 0x410 to 0x42F block and has its own small form. As
        // captions compare by code point, 0x451 sorts after 0x44F.
        if (point == 0x401) point = 0x451;
        folded += point;
        i += length;
    }
    return folded;
}

// The sort is stable, so captions that fold to the same text keep the order they were added in.
// Only the owning pointers move, so item addresses stay valid. Unsorted items are still descended
// into, since a child may ask for sorting.
void SortChildren(NodeViewItem& item) {
    if (item.Sorted)
        std::stable_sort(item.Children.begin(), item.Children.end(), [](const auto& a, const auto& b) {
            return Folded(a->Caption) < Folded(b->Caption);
        });
    for (auto& child : item.Children) SortChildren(*child);
}

// Depth first, exact match including case; the first of several equal captions wins. A hidden item
// hides its whole subtree from the search.
NodeViewItem* FindIn(NodeViewItem& item, std::string_view caption) {
    for (auto& child : item.Children) {
        if (!child->Visible) continue;
        if (child->Caption == caption) return child.get();
        if (NodeViewItem* found = FindIn(*child, caption)) return found;
    }
    return nullptr;
}

}  // namespace

// The child is allocated separately, so the returned pointer survives growth of the vector and
// lasts until the child is removed.
NodeViewItem* NodeViewItem::Add(std::unique_ptr<NodeViewItem> child) {
    child->Parent = this;
    Children.push_back(std::move(child));
    return Children.back().get();
}

std::string NodeViewItem::DisplayValue() const {
    switch (Kind) {
        case NodeViewItemKind::Text:
            return Text ? *Text : std::string();
        case NodeViewItemKind::UnsignedInt:
            return Unsigned ? std::to_string(*Unsigned) : std::string();
        case NodeViewItemKind::Choice: {
            const std::vector<std::string>& members = EnumMembers(TypeName);
            return Index && *Index >= 0 && size_t(*Index) < members.size() ? members[size_t(*Index)]
                                                                           : std::string();
        }
        // Captions come in the current child order. An edit set with members 0xA shows as
        // [enCopy,enMove], an empty one as [].
        case NodeViewItemKind::Set: {
            std::string text;
            for (const auto& child : Children)
                if (child->IsChecked()) text += (text.empty() ? "" : ",") + child->Caption;
            return "[" + text + "]";
        }
        case NodeViewItemKind::Double:
            return Number ? FormatGeneralNumber(*Number) : std::string();
        case NodeViewItemKind::ComboData:
            return List && List->IndexView() >= 0 ? List->Line(size_t(List->IndexView())) : std::string();
        case NodeViewItemKind::Color:
            return Color ? ColorDisplayText(*Color) : std::string();
        default:
            return {};
    }
}

std::string ColorDisplayText(uint32_t color) {
    // The stored value has red in its low byte: the text reads red first.
    const uint32_t rgb = (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
    // Room for 0x, six digits and the terminator; rgb has no bits above 24, so the text fits.
    // Stored 0x0000FF reads as 0xFF0000.
    char text[9];
    std::snprintf(text, sizeof text, "0x%06X", rgb);
    return text;
}

NodeViewItemRegister& NodeViewItemRegister::Inspector() {
    static NodeViewItemRegister inspector;
    return inspector;
}

// The first registration of a type stays in force; a second one is refused with false, so repeated
// calls add no duplicates.
bool NodeViewItemRegister::RegisterAsDefaultItem(const std::string& typeName, NodeViewItemKind kind) {
    for (const auto& [type, registered] : kinds_)
        if (type == typeName) return false;
    kinds_.emplace_back(typeName, kind);
    return true;
}

void NodeViewItemRegister::UnregisterAsDefaultItem(const std::string& typeName) {
    std::erase_if(kinds_, [&](const auto& entry) { return entry.first == typeName; });
}

NodeViewItemKind NodeViewItemRegister::DefaultItemFor(const std::string& typeName) const {
    for (const auto& [type, kind] : kinds_)
        if (type == typeName) return kind;
    return NodeViewItemKind::Text;
}

// Has to run before AddItemOfType is used for these types: the kind is fixed when the item is
// made, and an unregistered type falls back to Text.
void RegisterInspectorItems() {
    NodeViewItemRegister& inspector = NodeViewItemRegister::Inspector();
    inspector.RegisterAsDefaultItem("TColor", NodeViewItemKind::Color);
    inspector.RegisterAsDefaultItem("TStringList", NodeViewItemKind::ComboData);
}

bool NodeViewItem::IsChecked() const {
    if (Kind == NodeViewItemKind::Check) return Check && *Check != 0;
    // A set member has no value of its own; it reads its bit in the parent's mask. With mask 0xA,
    // member 3 is checked and member 2 is not.
    if (Kind == NodeViewItemKind::SetMember) return Parent && Parent->Members && (*Parent->Members >> Member & 1u);
    return false;
}

// The counter lets rebuilds nest. AddSet with four names opens six levels, yet the listener gets
// one call before and one after. Each call needs its EndRebuild, or the listener never hears that
// the page is complete.
void NodeViewPage::BeginRebuild() {
    if (rebuilding_++ == 0 && listener_) listener_->PageAboutToChange();
}

void NodeViewPage::EndRebuild() {
    if (--rebuilding_ == 0 && listener_) listener_->PageChanged();
}

// Destroys the items, so pointers handed out earlier by the Add methods must not be used
// afterwards.
void NodeViewPage::Clear() {
    BeginRebuild();
    root_.Children.clear();
    EndRebuild();
}

NodeViewItem* NodeViewPage::AddCategory(NodeViewItem* parent, std::string caption, bool sorted, bool expanded) {
    NodeViewItem* category = AddItem(parent, NodeViewItemKind::Category, std::move(caption), "");
    category->Sorted = sorted;
    category->Expanded = expanded;
    return category;
}

// A null parent puts the item under the root. The item comes back unbound and the setters ignore
// it until the caller sets its value pointer.
NodeViewItem* NodeViewPage::AddItem(NodeViewItem* parent, NodeViewItemKind kind, std::string caption,
                                      std::string typeName) {
    BeginRebuild();
    auto item = std::make_unique<NodeViewItem>();
    item->Kind = kind;
    item->Caption = std::move(caption);
    item->TypeName = std::move(typeName);
    NodeViewItem* added = (parent ? parent : &root_)->Add(std::move(item));
    EndRebuild();
    return added;
}

NodeViewItem* NodeViewPage::AddItemOfType(NodeViewItem* parent, std::string caption, std::string typeName) {
    const NodeViewItemKind kind = NodeViewItemRegister::Inspector().DefaultItemFor(typeName);
    return AddItem(parent, kind, std::move(caption), std::move(typeName));
}

NodeViewItem* NodeViewPage::AddSet(NodeViewItem* parent, std::string caption, std::string typeName,
                                     uint32_t* members, bool listed, bool expanded) {
    // Held open around the whole method so that the listener does not see the set before its mask
    // and members are in place.
    BeginRebuild();
    NodeViewItem* set = AddItem(parent, NodeViewItemKind::Set, std::move(caption), typeName);
    set->Members = members;
    set->Sorted = !listed;
    set->Expanded = expanded;
    const std::vector<std::string>& names = EnumMembers(typeName);
    // Each child stores its enumeration index, so sorting by caption does not change which bit it
    // stands for. An unknown type name leaves the set without children.
    for (size_t i = 0; i < names.size(); ++i)
        AddItem(set, NodeViewItemKind::SetMember, names[i], "bool")->Member = int32_t(i);
    EndRebuild();
    return set;
}

void NodeViewPage::SortItems() {
    BeginRebuild();
    SortChildren(root_);
    EndRebuild();
}

void NodeViewPage::SetVisible(NodeViewItem& item, bool visible) {
    // Without a real change the listener is spared a full page change.
    if (item.Visible == visible) return;
    BeginRebuild();
    item.Visible = visible;
    EndRebuild();
}

void NodeViewPage::SetText(NodeViewItem& item, const std::string& text) {
    if (item.Kind != NodeViewItemKind::Text || !item.Text) return;
    if (item.Accepts && !item.Accepts(text)) {
        if (refuse_) refuse_(item.RefusalMessage);
        // The stored text is unchanged and the handlers are not called; the listener is still
        // told, so that a view can show the old value in place of the refused input.
        return NotifyValues();
    }
    *item.Text = text;
    Changed(item, true);
}

void NodeViewPage::SetUnsigned(NodeViewItem& item, uint32_t value) {
    if (item.Kind != NodeViewItemKind::UnsignedInt || !item.Unsigned) return;
    *item.Unsigned = value;
    Changed(item, true);
}

void NodeViewPage::SetCheck(NodeViewItem& item, bool checked) {
    if (item.Kind == NodeViewItemKind::Check && item.Check) {
        *item.Check = checked ? 1 : 0;
        return Changed(item, false);
    }
    // The change belongs to the set, so the handlers receive the set and not the member. With mask
    // 0xA, checking member 0 gives 0xB and clearing member 3 gives 0x2.
    NodeViewItem* set = item.Parent;
    if (item.Kind != NodeViewItemKind::SetMember || !set || !set->Members) return;
    const uint32_t bit = 1u << item.Member;
    *set->Members = checked ? (*set->Members | bit) : (*set->Members & ~bit);
    Changed(*set, false);
}

void NodeViewPage::SetChoice(NodeViewItem& item, int32_t index) {
    if (item.Kind != NodeViewItemKind::Choice || !item.Index) return;
    // An index without a name is dropped silently, so TMyTypeAccess takes 0 to 2 and an unknown
    // type takes nothing.
    if (index < 0 || size_t(index) >= EnumMembers(item.TypeName).size()) return;
    *item.Index = index;
    Changed(item, true);
}

void NodeViewPage::SetNumber(NodeViewItem& item, double value) {
    if (item.Kind != NodeViewItemKind::Double || !item.Number) return;
    *item.Number = value;
    Changed(item, true);
}

// The color is stored as given; the red-first order applies only to the display text.
void NodeViewPage::SetColor(NodeViewItem& item, uint32_t color) {
    if (item.Kind != NodeViewItemKind::Color || !item.Color) return;
    *item.Color = color;
    Changed(item, true);
}

void NodeViewPage::PressButton(NodeViewItem& item) {
    if (item.Kind != NodeViewItemKind::ComboData || !item.List || !editors_) return;
    const ComboEditorRoutine* routine = editors_->Find(item.List->Handle());
    if (!routine) return;
    // Taken before the routine runs, so the item is not read again afterwards. The routine gets
    // the current text and its result replaces it; only the listener is told, not the handlers.
    ComboItemList* list = item.List;
    list->SetText((*routine)(list->Text()));
    NotifyValues();
}

NodeViewItem* NodeViewPage::Find(std::string_view caption) { return FindIn(root_, caption); }

// The handlers run before the listener, so a view that refreshes also sees what they changed.
// Check boxes and sets pass false for itemChange and reach DataValueChanged only.
void NodeViewPage::Changed(NodeViewItem& item, bool itemChange) {
    if (handlers_) handlers_->DataValueChanged(item);
    if (itemChange && handlers_) handlers_->ItemValueChanged(item);
    NotifyValues();
}

// For new values in an unchanged tree; changes of structure or visibility go through EndRebuild
// instead.
void NodeViewPage::NotifyValues() {
    if (listener_) listener_->ValuesChanged();
}

}  // namespace qrv::drivercraft
