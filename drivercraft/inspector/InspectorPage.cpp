#include "inspector/InspectorPage.h"

#include <algorithm>

#include "inspector/InspectorEnums.h"
#include "model/NumberTexts.h"

namespace qrv::drivercraft {
namespace {

// Code points with Latin and Cyrillic capitals folded to small letters.
std::u32string Folded(std::string_view text) {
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
        if (point == 0x401) point = 0x451;
        folded += point;
        i += length;
    }
    return folded;
}

void SortChildren(InspectorItem& item) {
    if (item.Sorted)
        std::stable_sort(item.Children.begin(), item.Children.end(), [](const auto& a, const auto& b) {
            return Folded(a->Caption) < Folded(b->Caption);
        });
    for (auto& child : item.Children) SortChildren(*child);
}

InspectorItem* FindIn(InspectorItem& item, std::string_view caption) {
    for (auto& child : item.Children) {
        if (!child->Visible) continue;
        if (child->Caption == caption) return child.get();
        if (InspectorItem* found = FindIn(*child, caption)) return found;
    }
    return nullptr;
}

}  // namespace

InspectorItem* InspectorItem::Add(std::unique_ptr<InspectorItem> child) {
    child->Parent = this;
    Children.push_back(std::move(child));
    return Children.back().get();
}

std::string InspectorItem::DisplayValue() const {
    switch (Kind) {
        case InspectorItemKind::Text:
            return Text ? *Text : std::string();
        case InspectorItemKind::UnsignedInt:
            return Unsigned ? std::to_string(*Unsigned) : std::string();
        case InspectorItemKind::Choice: {
            const std::vector<std::string>& members = EnumMembers(TypeName);
            return Index && *Index >= 0 && size_t(*Index) < members.size() ? members[size_t(*Index)]
                                                                           : std::string();
        }
        case InspectorItemKind::Set: {
            std::string text;
            for (const auto& child : Children)
                if (child->IsChecked()) text += (text.empty() ? "" : ",") + child->Caption;
            return "[" + text + "]";
        }
        case InspectorItemKind::Double:
            return Number ? FormatGeneralNumber(*Number) : std::string();
        case InspectorItemKind::ComboData:
            return List && List->IndexView() >= 0 ? List->Line(size_t(List->IndexView())) : std::string();
        default:
            return {};
    }
}

bool InspectorItem::IsChecked() const {
    if (Kind == InspectorItemKind::Check) return Check && *Check != 0;
    if (Kind == InspectorItemKind::SetMember) return Parent && Parent->Members && (*Parent->Members >> Member & 1u);
    return false;
}

void InspectorPage::BeginRebuild() {
    if (rebuilding_++ == 0 && listener_) listener_->PageAboutToChange();
}

void InspectorPage::EndRebuild() {
    if (--rebuilding_ == 0 && listener_) listener_->PageChanged();
}

void InspectorPage::Clear() {
    BeginRebuild();
    root_.Children.clear();
    EndRebuild();
}

InspectorItem* InspectorPage::AddCategory(InspectorItem* parent, std::string caption, bool sorted, bool expanded) {
    InspectorItem* category = AddItem(parent, InspectorItemKind::Category, std::move(caption), "");
    category->Sorted = sorted;
    category->Expanded = expanded;
    return category;
}

InspectorItem* InspectorPage::AddItem(InspectorItem* parent, InspectorItemKind kind, std::string caption,
                                      std::string typeName) {
    BeginRebuild();
    auto item = std::make_unique<InspectorItem>();
    item->Kind = kind;
    item->Caption = std::move(caption);
    item->TypeName = std::move(typeName);
    InspectorItem* added = (parent ? parent : &root_)->Add(std::move(item));
    EndRebuild();
    return added;
}

InspectorItem* InspectorPage::AddSet(InspectorItem* parent, std::string caption, std::string typeName,
                                     uint32_t* members, bool listed, bool expanded) {
    BeginRebuild();
    InspectorItem* set = AddItem(parent, InspectorItemKind::Set, std::move(caption), typeName);
    set->Members = members;
    set->Sorted = !listed;
    set->Expanded = expanded;
    const std::vector<std::string>& names = EnumMembers(typeName);
    for (size_t i = 0; i < names.size(); ++i)
        AddItem(set, InspectorItemKind::SetMember, names[i], "bool")->Member = int32_t(i);
    EndRebuild();
    return set;
}

void InspectorPage::SortItems() {
    BeginRebuild();
    SortChildren(root_);
    EndRebuild();
}

void InspectorPage::SetVisible(InspectorItem& item, bool visible) {
    if (item.Visible == visible) return;
    BeginRebuild();
    item.Visible = visible;
    EndRebuild();
}

void InspectorPage::SetText(InspectorItem& item, const std::string& text) {
    if (item.Kind != InspectorItemKind::Text || !item.Text) return;
    if (item.Accepts && !item.Accepts(text)) {
        if (refuse_) refuse_(item.RefusalMessage);
        return NotifyValues();
    }
    *item.Text = text;
    Changed(item, true);
}

void InspectorPage::SetUnsigned(InspectorItem& item, uint32_t value) {
    if (item.Kind != InspectorItemKind::UnsignedInt || !item.Unsigned) return;
    *item.Unsigned = value;
    Changed(item, true);
}

void InspectorPage::SetCheck(InspectorItem& item, bool checked) {
    if (item.Kind == InspectorItemKind::Check && item.Check) {
        *item.Check = checked ? 1 : 0;
        return Changed(item, false);
    }
    InspectorItem* set = item.Parent;
    if (item.Kind != InspectorItemKind::SetMember || !set || !set->Members) return;
    const uint32_t bit = 1u << item.Member;
    *set->Members = checked ? (*set->Members | bit) : (*set->Members & ~bit);
    Changed(*set, false);
}

void InspectorPage::SetChoice(InspectorItem& item, int32_t index) {
    if (item.Kind != InspectorItemKind::Choice || !item.Index) return;
    if (index < 0 || size_t(index) >= EnumMembers(item.TypeName).size()) return;
    *item.Index = index;
    Changed(item, true);
}

void InspectorPage::SetNumber(InspectorItem& item, double value) {
    if (item.Kind != InspectorItemKind::Double || !item.Number) return;
    *item.Number = value;
    Changed(item, true);
}

void InspectorPage::PressButton(InspectorItem& item) {
    if (item.Kind != InspectorItemKind::ComboData || !item.List || !editors_) return;
    const ComboEditorRoutine* routine = editors_->Find(item.List->Handle());
    if (!routine) return;
    ComboItemList* list = item.List;
    list->SetText((*routine)(list->Text()));
    NotifyValues();
}

InspectorItem* InspectorPage::Find(std::string_view caption) { return FindIn(root_, caption); }

void InspectorPage::Changed(InspectorItem& item, bool itemChange) {
    if (handlers_) handlers_->DataValueChanged(item);
    if (itemChange && handlers_) handlers_->ItemValueChanged(item);
    NotifyValues();
}

void InspectorPage::NotifyValues() {
    if (listener_) listener_->ValuesChanged();
}

}  // namespace qrv::drivercraft
