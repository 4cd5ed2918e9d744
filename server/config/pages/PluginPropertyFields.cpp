#include "config/pages/PluginPropertyFields.h"

#include <cmath>
#include <cstdint>

#include "config/FieldSetters.h"
#include "config/JsonDocument.h"
#include "config/PluginFieldTexts.h"
#include "config/PluginPropertySets.h"
#include "config/pages/PageFields.h"
#include "config/pages/PluginChoiceRestrictions.h"
#include "config/pages/PropertyPages.h"

namespace qrv::config {

namespace {

// Shows that choices ask for within one show; more means the choices of the
// set contradict each other, and the page stays as it is.
constexpr int kMaxReshowDepth = 8;
constexpr const char* kFailure = "Непредвиденное исключение при обработке свойств";

struct TPropertyReading {
    TPluginPropertyDef Def;
    TPluginPropertyBounds Bounds;
    TPluginPropertyBoundTexts Texts;
    std::string LowerName;
};

TPropertyReading ReadProperty(const cJSON* member, const PluginPropertyErrorReport& report) {
    TPropertyReading reading;
    ReadPluginPropertyDef(member, reading.Def, reading.Bounds, report);
    ReadPluginPropertyDefText(member, reading.Def, reading.Texts, report);
    reading.LowerName = LowerText(reading.Def.Name);
    return reading;
}

struct TWholeRange {
    int64_t Low;
    int64_t High;
};

TWholeRange RangeOf(std::string_view type) {
    if (type == "uint32") return {0, INT64_C(4294967295)};
    return {INT32_MIN, INT32_MAX};
}

int64_t CutToWhole(double value, TWholeRange range) {
    if (std::isnan(value)) return 0;
    const double cut = std::trunc(value);
    if (cut <= double(range.Low)) return range.Low;
    if (cut >= double(range.High)) return range.High;
    return int64_t(cut);
}

double NumberOrZero(std::string_view text) { return ParsePluginPropertyNumber(text).value_or(0); }

// The whole number a property's inival shows and is compared as.
int64_t WholeValue(const TPropertyReading& reading) {
    return CutToWhole(NumberOrZero(reading.Def.Inival), RangeOf(reading.Def.Type));
}

bool IsWholeType(std::string_view type) { return type == "int32" || type == "uint32"; }
bool IsRealType(std::string_view type) { return type == "float" || type == "double"; }

// One filling of the protocol fields.
class TFieldFilling {
public:
    TFieldFilling(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& position,
                  cJSON* properties)
        : context_(context),
          list_(list),
          grid_(grid),
          position_(position),
          properties_(properties),
          state_(context.State.PluginPageState),
          protocol_(context.T("Cвойства протокола")),
          general_(context.T("Общие настройки")),
          localization_(context.Host.LoadPluginLocalization()),
          report_(context.PluginErrors()) {}

    void AddAll() {
        context_.Config.HiddenPluginProperties.Collect(properties_, report_);
        for (cJSON* member = properties_->child; member; member = member->next) Add(member);
        if (accessAdded_) SetReserved(state_.AccessField, context_.T("Тип доступа"));
        if (typeAdded_) SetReserved(state_.TypeField, context_.T("Тип данных в сервере"));
    }

    bool SetChanged() const { return setChanged_; }
    bool ShowAgain() const { return showAgain_; }

private:
    void Add(cJSON* member) {
        const TPropertyReading reading = ReadProperty(member, report_);
        const TPluginPropertyDef& def = reading.Def;
        if (!def.Visible) {
            context_.Host.NoteNeedReadArchive(def.Name, def.Inival);
            return;
        }
        const std::string caption = localization_
                                        ? TranslatePluginText(localization_.get(), def.Description)
                                        : def.Description;
        if (context_.Config.HiddenPluginProperties.IsHidden(def.Name)) return;
        const std::string& type = def.Type;
        if (type == "bool")
            SetBoolField(grid_, position_++, protocol_, caption, "true,false",
                         WholeValue(reading) != 0 ? "true" : "false");
        else if (IsWholeType(type))
            AddWhole(reading, caption);
        else if (IsRealType(type))
            SetExtendedField(grid_, position_++, protocol_, caption, reading.Bounds.MinVal,
                             reading.Bounds.MaxVal, NumberOrZero(def.Inival));
        else if (type == "string")
            AddText(reading, caption);
        else if (type == "combo")
            AddCombo(member, reading, caption);
        else if (type == "combodata")
            AddChoiceData(reading, caption);
        else if (type == "password")
            SetPluginPasswordField(grid_, position_++, protocol_, caption, def.Inival);
    }

    void AddWhole(const TPropertyReading& reading, const std::string& caption) {
        const TWholeRange range = RangeOf(reading.Def.Type);
        SetIntegerField(grid_, position_++, protocol_, caption,
                        CutToWhole(reading.Bounds.MinVal, range),
                        CutToWhole(reading.Bounds.MaxVal, range), WholeValue(reading));
    }

    void AddText(const TPropertyReading& reading, const std::string& caption) {
        const TPluginPropertyDef& def = reading.Def;
        if (const auto params = ParseGetStringDescriptor(def.Name))
            SetGetStringField(grid_, position_++, protocol_, caption, def.Inival,
                              {(*params)[0], (*params)[1], (*params)[2], (*params)[3]});
        else if (reading.LowerName == "_comment_")
            SetStringField(grid_, position_++, general_, context_.T("Комментарий"), def.Inival);
        else
            SetStringField(grid_, position_++, protocol_, caption, def.Inival);
    }

    void AddCombo(cJSON* member, const TPropertyReading& reading, const std::string& caption) {
        const TPluginPropertyDef& def = reading.Def;
        if (reading.LowerName == "_type_") {
            AddReserved(member, def, state_.TypeRestricted, state_.TypeField,
                        context_.T("Тип данных в сервере"));
            typeAdded_ = true;
        } else if (reading.LowerName == "_access_") {
            AddReserved(member, def, state_.AccessRestricted, state_.AccessField,
                        context_.T("Тип доступа"));
            accessAdded_ = true;
        } else {
            SetBoolField(grid_, position_++, protocol_, caption, def.Comboval, def.Inival);
        }
    }

    // "_type_" and "_access_": a restriction of the last filling gives the
    // items and the value, which the set then takes over.
    void AddReserved(cJSON* member, const TPluginPropertyDef& def, bool restricted,
                     TPluginFieldState& field, const std::string& caption) {
        if (restricted) {
            setChanged_ = SetJsonString(member, "inival", field.Value) || setChanged_;
            setChanged_ = SetJsonString(member, "comboval", field.Items) || setChanged_;
        } else {
            field.Items = def.Comboval;
            field.Value = def.Inival;
        }
        field.Position = position_;
        SetBoolField(grid_, position_++, general_, caption, field.Items, field.Value);
    }

    void AddChoiceData(const TPropertyReading& reading, const std::string& caption) {
        const TPluginPropertyDef& def = reading.Def;
        SetBoolField(grid_, position_++, protocol_, caption, def.Comboval, def.Inival);
        const TChoiceItem item{list_,        properties_,          def.Inival,
                               def.Comboval, reading.Texts.MaxVal, setChanged_};
        if (!state_.AccessRestricted && RestrictAccessByItem(context_, item))
            state_.AccessRestricted = showAgain_ = true;
        if (!state_.TypeRestricted && RestrictTypeByItem(context_, item))
            state_.TypeRestricted = showAgain_ = true;
        if (!state_.HistoryRestricted) {
            state_.HistoryRestricted = RestrictHistoryByItem(context_, item);
            showAgain_ = showAgain_ || state_.HistoryRestricted;
        }
        context_.Host.NoteNeedReadArchive(def.Name, def.Inival);
    }

    // A later choice may have narrowed the field after it was added.
    void SetReserved(const TPluginFieldState& field, const std::string& caption) {
        SetBoolField(grid_, field.Position, general_, caption, field.Items, field.Value);
    }

    TPageContext& context_;
    TPropertyList& list_;
    FieldSet& grid_;
    size_t& position_;
    cJSON* properties_;
    TPluginPageState& state_;
    const std::string protocol_;
    const std::string general_;
    const JsonPtr localization_;
    const PluginPropertyErrorReport report_;
    bool setChanged_ = false;
    bool showAgain_ = false;
    bool accessAdded_ = false;
    bool typeAdded_ = false;
};

void StorePluginSet(TPropertyList& list, const cJSON* root) {
    if (const auto text = PrintJson(root)) list.SetValue("PluginProperties", *text);
}

bool FillFields(TPageContext& context, TPropertyList& list, const std::string& set, FieldSet& grid,
                size_t& position) {
    context.State.PluginPageState.HistoryRestricted = false;
    const JsonPtr root = ParseJson(set);
    cJSON* properties = FindPluginProperties(root.get());
    if (!properties || !properties->child) return false;
    TFieldFilling filling(context, list, grid, position, properties);
    filling.AddAll();
    if (filling.SetChanged()) StorePluginSet(list, root.get());
    if (!filling.ShowAgain() || context.PluginReshowDepth >= kMaxReshowDepth) return false;
    ++context.PluginReshowDepth;
    ShowObjectProperties(context, list, grid);
    --context.PluginReshowDepth;
    return true;
}

// Writes the field of one property back; true when its inival changed.
bool StoreProperty(TPageContext& context, TPropertyList& list, cJSON* member,
                   const TPropertyReading& reading, const FieldSet& grid, size_t& position) {
    const TPluginPropertyDef& def = reading.Def;
    const std::string& type = def.Type;
    if (type == "bool" || IsWholeType(type)) {
        const int64_t now = type == "bool" ? (FieldItem(grid, position++) == "true" ? 1 : 0)
                                           : FieldInteger(grid, position++);
        if (now == WholeValue(reading)) return false;
        return SetJsonString(member, "inival", context.Host.FormatDoubleByPrecision(double(now)));
    }
    if (IsRealType(type)) {
        const double now = double(FieldExtended(grid, position++));
        if (now == NumberOrZero(def.Inival)) return false;
        return SetJsonString(member, "inival", context.Host.FormatDoubleByPrecision(now));
    }
    if (type == "string" || type == "password") {
        const std::string text = FieldText(grid, position++);
        if (type == "string" && reading.LowerName == "_comment_") list.SetValue("Comment", text);
        return text != def.Inival && SetJsonString(member, "inival", text);
    }
    if (type != "combo" && type != "combodata") return false;
    const std::string text = FieldItem(grid, position++);
    if (text == def.Inival) return false;
    const std::string lower = LowerText(text);
    if (type == "combodata") context.Host.ApplyNeedReadArchive(def.Name, text);
    if (type == "combo" && reading.LowerName == "_type_" && IsTagTypeName(lower))
        list.SetValue("Type", text);
    if (type == "combo" && reading.LowerName == "_access_" && IsAccessName(lower))
        list.SetValue("Access", text);
    return SetJsonString(member, "inival", text);
}

bool StoreFields(TPageContext& context, TPropertyList& list, cJSON* root, FieldSet& grid,
                 size_t& position) {
    cJSON* properties = FindPluginProperties(root);
    const PluginPropertyErrorReport report = context.PluginErrors();
    bool changed = false;
    for (cJSON* member = properties->child; member; member = member->next) {
        const TPropertyReading reading = ReadProperty(member, report);
        if (!reading.Def.Visible ||
            context.Config.HiddenPluginProperties.IsHidden(reading.Def.Name))
            continue;
        changed = StoreProperty(context, list, member, reading, grid, position) || changed;
    }
    if (!changed) return false;
    StorePluginSet(list, root);
    ShowObjectProperties(context, list, grid);
    return true;
}

}  // namespace

bool AddPluginPropertyFields(TPageContext& context, TPropertyList& list, const std::string& set,
                             FieldSet& grid, size_t& position) {
    try {
        return FillFields(context, list, set, grid, position);
    } catch (const std::exception&) {
        context.Config.Window.ShowServerMessage(context.T(kFailure));
        return false;
    }
}

bool StorePluginPropertyFields(TPageContext& context, TPropertyList& list, const std::string& set,
                               FieldSet& grid, size_t& position) {
    TPluginPageState& state = context.State.PluginPageState;
    state.AccessRestricted = false;
    state.TypeRestricted = false;
    const JsonPtr root = ParseJson(set);
    const cJSON* properties = FindPluginProperties(root.get());
    if (!properties || !properties->child) return false;
    try {
        return StoreFields(context, list, root.get(), grid, position);
    } catch (const std::exception&) {
        context.Config.Window.ShowServerMessage(context.T(kFailure));
        ShowObjectProperties(context, list, grid);
        return true;
    }
}

}  // namespace qrv::config
