/*
 * Builds the property page for the selected node and carries edits back into the caller's values.
 * A Show method starts a page, binds items straight to the caller's fields where the types match,
 * and uses members of this class or of the shared page state where they do not, as for bit masks
 * shown as sets or choices. When the page reports an edit, DataValueChanged and ItemValueChanged
 * convert those working values back and then call the owner's callback. The bound values must
 * outlive the page, and StartPage drops earlier bindings, so page-specific pointers are set after
 * it.
 */
#include "nodeview/DMProp.h"

#include <cmath>

#include "core/NumberParsing.h"
#include "nodeview/NodeViewEnums.h"
#include "model/NumberTexts.h"
#include "properties/PropertyTypes.h"

namespace qrv::drivercraft {
namespace {

// Upper limit of the record count; an entry outside the range is also set to this value. The
// caption below repeats it as text.
constexpr uint32_t kHdaMaximum = 4080;
constexpr const char* kHdaCount = "Количество записей (1-4080)";
constexpr const char* kHdaEnable = "Разрешение HDA";

// The connection defaults are 32-bit integers shown as unsigned numbers.
uint32_t& AsUnsigned(int32_t& value) { return reinterpret_cast<uint32_t&>(value); }

double NumberOr(const std::string& text, double fallback) {
    // Text that is no number falls back, and so does an infinity or NaN, which could not serve as
    // a limit or a start value.
    const auto value = ParseDecimalNumber(text);
    return value && std::isfinite(*value) ? *value : fallback;
}

// Relies on the enumeration keeping the numeric types together between tdpInt32 and tdpDouble; a
// type inserted between them would be treated as numeric.
bool IsNumericType(int32_t type) { return type >= tdpInt32 && type <= tdpDouble; }
bool IsChoiceType(int32_t type) { return type == tdpCombo || type == tdpComboData; }

// An address of the default settings cannot hold what separates or ends the stored text.
bool IsStorableAddress(const std::string& text) { return text.find_first_of(";\r\n") == std::string::npos; }

}  // namespace

// The page receives the address of the editor registry in the state and a callback that captures
// this object, so the state has to outlive the page's use of it.
TDMProp::TDMProp(PropertyPageState& state, const ProgramServices& services) : state_(state), services_(services) {
    page_.SetEditors(&state_.Editors);
    page_.SetRefusal([this](const std::string& message) { services_.ShowProgramMessage(message); });
}

// The page was given this object as its handler, so it is detached before the object goes away.
TDMProp::~TDMProp() { page_.SetHandlers(nullptr); }

void TDMProp::CreateNodeView(std::function<void()> changed) {
    // The callback is stored before the handlers are connected, so an edit reported from then on
    // finds it in place.
    changed_ = std::move(changed);
    page_.SetHandlers(this);
}

void TDMProp::FreeNodeView() {
    // The items go first, as they point into the values whose bindings are dropped next.
    // CreateNodeView has to run again before edits reach an owner.
    page_.Clear();
    ClearPageBindings();
    page_.SetHandlers(nullptr);
    changed_ = nullptr;
}

// Forgets the pointers into the caller's values and the page's items. The handlers test these
// pointers before writing through them, so an event after this leaves the former values untouched.
// The working indexes and member sets keep their contents until the next page sets them.
void TDMProp::ClearPageBindings() {
    kind_ = PageKind::None;
    root_ = hda_ = nullptr;
    nodeKinds_ = editType_ = nullptr;
    tag_ = nullptr;
    settings_ = nullptr;
}

NodeViewItem* TDMProp::StartPage(PageKind kind, const char* title) {
    // Comes before kind_ is set, since it resets the kind to None. For the same reason callers
    // assign tag_, settings_ and the mask pointers only after StartPage returns.
    ClearPageBindings();
    kind_ = kind;
    page_.Clear();
    root_ = page_.AddCategory(nullptr, Tr(title), false, true);
    return root_;
}

NodeViewItem* TDMProp::Text(NodeViewItem* parent, const char* caption, std::string& value, const char* type) {
    NodeViewItem* item = page_.AddItem(parent, NodeViewItemKind::Text, Tr(caption), type);
    // The item edits the caller's string in place, with no copy to write back. The other item
    // helpers below bind their values in the same way, so a reference to a local variable must not
    // be passed.
    item->Text = &value;
    return item;
}

NodeViewItem* TDMProp::Unsigned(NodeViewItem* parent, const char* caption, uint32_t& value) {
    NodeViewItem* item = page_.AddItem(parent, NodeViewItemKind::UnsignedInt, Tr(caption), "TMyUnsignedInt");
    item->Unsigned = &value;
    return item;
}

NodeViewItem* TDMProp::Check(NodeViewItem* parent, const char* caption, uint8_t& value) {
    NodeViewItem* item = page_.AddItem(parent, NodeViewItemKind::Check, Tr(caption), "bool");
    item->Check = &value;
    return item;
}

NodeViewItem* TDMProp::Choice(NodeViewItem* parent, const char* caption, std::string_view type, int32_t& index) {
    NodeViewItem* item = page_.AddItem(parent, NodeViewItemKind::Choice, Tr(caption), std::string(type));
    item->Index = &index;
    return item;
}

NodeViewItem* TDMProp::Number(NodeViewItem* parent, const char* caption, const char* type, double& value) {
    NodeViewItem* item = page_.AddItem(parent, NodeViewItemKind::Double, Tr(caption), type);
    item->Number = &value;
    return item;
}

NodeViewItem* TDMProp::ComboData(NodeViewItem* parent, const char* caption, ComboItemList* list) {
    NodeViewItem* item = page_.AddItem(parent, NodeViewItemKind::ComboData, Tr(caption), "TComboData");
    item->List = list;
    return item;
}

void TDMProp::ShowProtocolPage(std::string& name, std::string& comment, uint32_t& nodeKinds,
                               ProtocolConnectionDefaults& defaults) {
    page_.BeginRebuild();
    NodeViewItem* root = StartPage(PageKind::Protocol, "Cвойства протокола");
    Text(root, "Название", name);
    Text(root, "Комментарий", comment);
    nodeKinds_ = &nodeKinds;
    // The mask is unpacked into a member set for the item to edit; DataValueChanged packs it into
    // the caller's mask again.
    nodeMembers_ = NodeKindMembers(nodeKinds);
    page_.AddSet(root, Tr("Коммуникационный узел"), std::string(TypeNodeSet), &nodeMembers_, false, true);
    // Each connection type is recognised by either of two bits. A mask of 0x24 has 0x20 and 0x4
    // set, so the page gets the COM and the TCP/IP category but not the UDP one. The choice is
    // made while the page is built; editing the set does not add or remove categories by itself.
    if (nodeKinds & (0x2 | 0x20))
        AddComItems(page_.AddCategory(root, Tr("Cвойства COM по умолчанию"), false, true), defaults);
    if (nodeKinds & (0x4 | 0x40))
        AddNetItems(page_.AddCategory(root, Tr("Cвойства TCP/IP по умолчанию"), true, true), defaults, false);
    if (nodeKinds & (0x8 | 0x80))
        AddNetItems(page_.AddCategory(root, Tr("Cвойства UDP по умолчанию"), true, true), defaults, true);
    page_.SortItems();
    page_.EndRebuild();
}

void TDMProp::AddComItems(NodeViewItem* category, ProtocolConnectionDefaults& defaults) {
    Unsigned(category, "Порт", AsUnsigned(defaults.ComPort));
    Choice(category, "Скорость", TypeComSpeed, defaults.ComSpeedIndex);
    Choice(category, "Данные", TypeComData, defaults.ComDataBitsIndex);
    Choice(category, "Стоп биты", TypeComStop, defaults.ComStopBitsIndex);
    Choice(category, "Контроль четности", TypeComPar, defaults.ComParityIndex);
    Unsigned(category, "Meжсимвольный таймаут (мс)", AsUnsigned(defaults.ComCharTimeout));
    Choice(category, "Поддержка режима эхо", TypeBool, defaults.ComEcho);
}

// The TCP/IP and UDP categories are bound to the same four fields and differ only in captions.
// With both on the page, an edit in one changes the value behind the other too.
void TDMProp::AddNetItems(NodeViewItem* category, ProtocolConnectionDefaults& defaults, bool udp) {
    NodeViewItem* address = Text(category, udp ? "UDP адрес" : "IP адрес", defaults.NetAddress);
    // Connects the check of the text to the item, along with the message for a refused address.
    // The separator matters because an address such as "a;b" would split into two fields in the
    // stored text.
    address->Accepts = IsStorableAddress;
    address->RefusalMessage = Tr("Адрес не может содержать \";\" и переводы строк");
    Unsigned(category, udp ? "UDP порт" : "IP порт", AsUnsigned(defaults.NetPort));
    Unsigned(category, "Время ожидания соединения (с)", AsUnsigned(defaults.NetConnectTimeout));
    Unsigned(category, "Meжсимвольный таймаут (мс)", AsUnsigned(defaults.NetCharTimeout));
}

void TDMProp::ShowDevicePage(std::string& name, std::string& comment, std::string& deviceId) {
    page_.BeginRebuild();
    NodeViewItem* root = StartPage(PageKind::Device, "Cвойства устройства");
    Text(root, "Название", name);
    Text(root, "Комментарий", comment);
    Text(root, "Идентификатор устройства", deviceId);
    NodeViewItem* editing = page_.AddCategory(nullptr, Tr("Свойства режима редактирования"), false, true);
    // This flag belongs to the shared page state, not to the device, so its value carries over
    // when another device is shown.
    Check(editing, "Использовать только в редакторе", state_.EditorOnly);
    page_.EndRebuild();
}

void TDMProp::ShowSubDevicePage(std::string& name, std::string& comment, uint32_t& editType,
                                std::string& subDeviceId, uint8_t& many) {
    page_.BeginRebuild();
    NodeViewItem* root = StartPage(PageKind::SubDevice, "Cвойства подустройства");
    Text(root, "Название", name);
    Text(root, "Комментарий", comment);
    // Bound after StartPage, which would have cleared it. The item works on editMembers_, and the
    // mask behind this pointer is updated from there.
    editType_ = &editType;
    editMembers_ = EditMembers(editType);
    page_.AddSet(root, Tr("Тип редактирования"), std::string(TypeEditSet), &editMembers_, false, true);
    Check(root, "Разрешение нескольких экземпляров", many);
    Text(root, "Идентификатор подустройства", subDeviceId);
    page_.SortItems();
    page_.EndRebuild();
}

void TDMProp::ShowGroupPage(std::string& name, std::string& comment, uint32_t& editType, std::string& groupId,
                            uint8_t&) {
    page_.BeginRebuild();
    NodeViewItem* root = StartPage(PageKind::Group, "Cвойства группы");
    Text(root, "Название", name);
    Text(root, "Комментарий", comment);
    editType_ = &editType;
    editMembers_ = EditMembers(editType);
    page_.AddSet(root, Tr("Тип редактирования"), std::string(TypeEditSet), &editMembers_, false, true);
    Text(root, "Идентификатор группы", groupId);
    page_.SortItems();
    page_.EndRebuild();
}

void TDMProp::ShowEmptyPage() {
    page_.BeginRebuild();
    StartPage(PageKind::Empty, "Свойств нет");
    page_.EndRebuild();
}

void TDMProp::ShowTagPage(TagPageValues& values) { ShowTagPageOf(values, false); }
void TDMProp::ShowDynamicTagPage(TagPageValues& values) { ShowTagPageOf(values, true); }

// Both tag pages share this layout. A dynamic tag may allow several data types and access modes,
// so its masks become sets; a plain tag has one of each, so its masks become list indexes. Both
// forms are converted back by the handlers according to the page or item type.
void TDMProp::ShowTagPageOf(TagPageValues& values, bool dynamic) {
    page_.BeginRebuild();
    NodeViewItem* root = StartPage(dynamic ? PageKind::DynamicTag : PageKind::Tag,
                                    dynamic ? "Cвойства динамического тега" : "Cвойства тега");
    // Has to be set before ShowHdaSection is called below, which does nothing without a tag and a
    // root category.
    tag_ = &values;
    Text(root, "Название", values.Name);
    Text(root, "Комментарий", values.Comment);
    if (dynamic) {
        dataMembers_ = DataTypeMembers(values.DataType);
        accessMembers_ = AccessMembers(values.Access);
        page_.AddSet(root, Tr("Тип данных"), std::string(TypeDataSet), &dataMembers_, true, false);
        page_.AddSet(root, Tr("Тип доступа"), std::string(TypeAccessSet), &accessMembers_, false, false);
    } else {
        dataIndex_ = DataTypeIndex(values.DataType);
        accessIndex_ = AccessIndex(values.Access);
        Choice(root, "Тип данных", TypeData, dataIndex_);
        Choice(root, "Тип доступа", TypeAccess, accessIndex_);
    }
    editType_ = &values.EditType;
    editMembers_ = EditMembers(values.EditType);
    page_.AddSet(root, Tr("Тип редактирования"), std::string(TypeEditSet), &editMembers_, !dynamic, !dynamic);
    Text(root, "Идентификатор тега", values.TagId);
    Check(root, kHdaEnable, values.HdaEnabled);
    // The section is created only for a tag with HDA enabled; ticking the check box later creates
    // it then. The call opens its own rebuild pair inside this one, so the pairs nest.
    if (values.HdaEnabled) ShowHdaSection(true);
    page_.SortItems();
    page_.EndRebuild();
}

// Creates the section on first use and afterwards only hides or shows it, so switching HDA off and
// on keeps the items and the tag's values. hda_ is valid for the current page only; StartPage
// resets it, so the next page starts without a section.
void TDMProp::ShowHdaSection(bool enabled) {
    if (!tag_ || !root_) return;
    if (!enabled) {
        if (hda_) page_.SetVisible(*hda_, false);
        return;
    }
    if (hda_) {
        page_.SetVisible(*hda_, true);
    } else {
        page_.BeginRebuild();
        hda_ = page_.AddCategory(root_, Tr("HDA Свойства"), true, true);
        Check(hda_, "Режим (Aвтоматический,Из драйвера)", tag_->HdaMode);
        Check(hda_, "Tип (Каждый цикл,По изменению)", tag_->HdaType);
        Unsigned(hda_, kHdaCount, tag_->HdaCount);
        page_.SortItems();
        page_.EndRebuild();
    }
    // Applies to a new section and to one shown again, so enabling HDA presents its items opened.
    hda_->Expanded = true;
}

void TDMProp::ShowPropertyPage(PropertySettings& settings) {
    page_.BeginRebuild();
    // The lists belong to the previous property; MakeChoiceLists creates new ones if this type
    // needs them, and otherwise they stay null.
    state_.ChoiceList.reset();
    state_.SyncList.reset();
    NodeViewItem* root = StartPage(PageKind::Property, "Настройки свойства");
    settings_ = &settings;
    // The page edits this copy of the type, not settings.Type, which is written in
    // StorePageValues. That lets the page be rebuilt for the new type first.
    typeIndex_ = settings.Type;
    // Only the exact text "0" means false; an empty text or any other one is shown as true.
    if (typeIndex_ == tdpBool) state_.InitBool = settings.Value == "0" ? 0 : 1;
    if (IsNumericType(typeIndex_)) {
        // Unreadable texts are replaced one by one: a value "5" with empty limits is shown as 5
        // with the range 0 to 100.
        state_.InitNumber = NumberOr(settings.Value, 0);
        state_.MinNumber = NumberOr(settings.Minimum, 0);
        state_.MaxNumber = NumberOr(settings.Maximum, 100);
    }
    if (IsChoiceType(typeIndex_)) {
        state_.InitText = settings.Value;
        // For choice types the limit fields have another use: Minimum holds the choice string and,
        // for combo data, Maximum holds the synchronisation string. StorePageValues follows the
        // same mapping.
        state_.ChoiceText = settings.Minimum;
    }
    if (typeIndex_ == tdpComboData) state_.SyncText = settings.Maximum;
    AddPropertyItems(root);
    AddValueItems(root, true);
    page_.EndRebuild();
}

// Rebuilds the page after the property's type was changed. Unlike ShowPropertyPage it does not
// read the settings into the page state again, so numbers and texts entered earlier are there when
// the user returns to a type.
void TDMProp::RebuildPropertyPage() {
    if (!settings_) return;
    // StartPage sets settings_ to null, so the object is held by reference here and bound again
    // afterwards; AddPropertyItems dereferences the pointer without a test.
    PropertySettings& settings = *settings_;
    page_.BeginRebuild();
    state_.ChoiceList.reset();
    state_.SyncList.reset();
    const int32_t type = typeIndex_;
    NodeViewItem* root = StartPage(PageKind::Property, "Настройки дополнительного свойства");
    settings_ = &settings;
    typeIndex_ = type;
    AddPropertyItems(root);
    AddValueItems(root, false);
    page_.EndRebuild();
}

void TDMProp::AddPropertyItems(NodeViewItem* root) {
    PropertySettings& settings = *settings_;
    Text(root, "Название", settings.Name, "TStringPropName");
    Text(root, "Комментарий", settings.Comment, "TStringPropHelp");
    Choice(root, "Разрешение редактирования", TypeBool, settings.Editable);
    // Visibility at run time is offered only for properties of tags; on other nodes settings.View
    // is left alone.
    if (state_.CurrentNodeCategory == "Tag" || state_.CurrentNodeCategory == "DynamicTag")
        Choice(root, "Видимость в рантайме", TypeView, settings.View);
    // This item's type name is what ItemValueChanged looks for to rebuild the page with the value
    // items of the new type.
    Choice(root, "Тип данных свойства", TypePropData, typeIndex_);
}

// Adds the value items that suit the current type. multiLine is true when a property is first
// shown and false when the page is rebuilt after a type change.
void TDMProp::AddValueItems(NodeViewItem* root, bool multiLine) {
    if (typeIndex_ == tdpBool) {
        Choice(root, "Начальное значение", TypeBool, state_.InitBool);
    } else if (IsNumericType(typeIndex_)) {
        Number(root, "Начальное значение", "TDoubleInitValue", state_.InitNumber);
        Number(root, "Минимальное значение", "TDoubleMinValue", state_.MinNumber);
        Number(root, "Максимальное значение", "TDoubleMaxValue", state_.MaxNumber);
    } else if (IsChoiceType(typeIndex_)) {
        Text(root, "Начальное значение", state_.InitText, "TStringInitValueCombo");
        // Must run before the two items below are added, since they are given raw pointers to the
        // lists it creates.
        MakeChoiceLists();
        ComboData(root, "Строка выбора", state_.ChoiceList.get())->MultiLine = multiLine;
        if (typeIndex_ == tdpComboData)
            ComboData(root, "Строка синхронизации", state_.SyncList.get())->MultiLine = multiLine;
    } else {
        // The remaining types edit the stored value directly, so StorePageValues has nothing to
        // copy for them.
        Text(root, "Начальное значение", settings_->Value, "TStringInitValue");
    }
}

// Builds the five-line lists from the current texts. With handle 7, initial value "a", choices
// "a,b" and no synchronisation text, the choice list holds "7", "3", "a", "a,b" and an empty line.
// Both lists carry the same three texts and differ only in the handle and in the number of the
// line to show.
void TDMProp::MakeChoiceLists() {
    const std::vector<std::string> texts = {state_.InitText, state_.ChoiceText, state_.SyncText};
    auto list = [&](int handle, const char* line) {
        auto made = std::make_unique<ComboItemList>();
        made->Lines = {std::to_string(handle), line};
        made->Lines.insert(made->Lines.end(), texts.begin(), texts.end());
        return made;
    };
    state_.ChoiceList = list(state_.ChoiceEditorEntry, "3");
    if (typeIndex_ == tdpComboData) state_.SyncList = list(state_.SyncEditorEntry, "4");
}

// Writes all three numbers even if one was edited, so a limit that was empty or unreadable in the
// settings is replaced by the default the page showed for it.
void TDMProp::WriteNumbers() {
    if (!settings_) return;
    settings_->Value = FormatGeneralNumber(state_.InitNumber);
    settings_->Minimum = FormatGeneralNumber(state_.MinNumber);
    settings_->Maximum = FormatGeneralNumber(state_.MaxNumber);
}

// Takes over an edited value by recognising the item from its caption or type name. The HDA
// captions are compared in translated form, so they must come from the same constants as when the
// page was built. The pointer tests limit each branch to pages where its target is bound.
void TDMProp::DataValueChanged(NodeViewItem& item) {
    if (tag_ && item.Caption == Tr(kHdaCount)) {
        // Zero and values above the limit both become the limit: 0 and 5000 turn into 4080, while
        // 1 to 4080 stay as entered.
        if (tag_->HdaCount == 0 || tag_->HdaCount > kHdaMaximum) tag_->HdaCount = kHdaMaximum;
        ShowHdaSection(tag_->HdaEnabled != 0);
    }
    if (tag_ && item.Caption == Tr(kHdaEnable)) ShowHdaSection(tag_->HdaEnabled != 0);
    const std::string& type = item.TypeName;
    // Set and choice items change only the working members; here the result is packed into the
    // caller's mask. Without this step the page would show the edit but the node would keep its
    // old mask.
    if (type == TypeNodeSet && nodeKinds_) *nodeKinds_ = NodeKindMask(nodeMembers_);
    if (type == TypeEditSet && editType_) *editType_ = EditMask(editMembers_);
    if (tag_ && type == TypeData) tag_->DataType = DataTypeBit(dataIndex_);
    if (tag_ && type == TypeDataSet) tag_->DataType = dataMembers_ ? DataTypeMask(dataMembers_) : 0x2;
    if (tag_ && type == TypeAccess) tag_->Access = AccessBit(accessIndex_);
    if (tag_ && type == TypeAccessSet) tag_->Access = accessMembers_ ? AccessMask(accessMembers_) : 0x2;
    if (type == "TDoubleInitValue" || type == "TDoubleMinValue" || type == "TDoubleMaxValue") WriteNumbers();
    // Comes last, so the owner's callback sees the converted values.
    if (changed_) changed_();
}

void TDMProp::ItemValueChanged(NodeViewItem& item) {
    // The rebuild clears the page the item belongs to, so the item must not be used after this
    // call; the lines below work on members only.
    if (item.TypeName == TypePropData) RebuildPropertyPage();
    StorePageValues();
    if (changed_) changed_();
}

// Writes the working values of the current page into the bound targets, whichever item changed.
// Null pointers and kind_ select the part that applies, so nothing is written for a page that is
// not shown.
void TDMProp::StorePageValues() {
    if (editType_) *editType_ = EditMask(editMembers_);
    // A plain tag's indexes and a dynamic tag's sets are separate members, and those of the page
    // not shown may hold values from an earlier tag. Testing kind_ keeps them out of this tag.
    if (tag_ && kind_ == PageKind::Tag) {
        tag_->DataType = DataTypeBit(dataIndex_);
        tag_->Access = AccessBit(accessIndex_);
    }
    if (tag_ && kind_ == PageKind::DynamicTag) {
        tag_->DataType = DataTypeMask(dataMembers_);
        tag_->Access = accessMembers_ ? AccessMask(accessMembers_) : 0x1;
    }
    if (!settings_) return;
    settings_->Type = typeIndex_;
    // Writes exactly one character, "1" or "0", which ShowPropertyPage reads back; Minimum and
    // Maximum keep their texts for this type.
    if (typeIndex_ == tdpBool) settings_->Value.assign(1, state_.InitBool ? '1' : '0');
    if (IsNumericType(typeIndex_)) WriteNumbers();
    if (IsChoiceType(typeIndex_)) {
        settings_->Value = state_.InitText;
        settings_->Minimum = state_.ChoiceText;
    }
    // Only combo data uses Maximum for the synchronisation string; for a plain combo the field is
    // left as it was.
    if (typeIndex_ == tdpComboData) settings_->Maximum = state_.SyncText;
}

}  // namespace qrv::drivercraft
