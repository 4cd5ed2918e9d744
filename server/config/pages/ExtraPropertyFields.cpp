#include "config/pages/ExtraPropertyFields.h"

#include <optional>
#include <vector>

#include "config/FieldSetters.h"
#include "config/pages/PageFields.h"
#include "config/pages/PropertyPages.h"
#include "core/NumberParsing.h"
#include "core/SplitText.h"

namespace qrv::config {

namespace {

constexpr size_t kEntries = 100;
constexpr std::string_view kSeparator = "{:}";

// The six parts of an entry, or none when it has fewer (such an entry gets
// no field and is never rewritten).
std::optional<std::vector<std::string>> EntryParts(const TPropertyList& list, size_t number) {
    const std::string key = "Property{:}" + std::to_string(number);
    if (list.IndexOfName(key) < 0) return std::nullopt;
    std::vector<std::string> parts = SplitTextToList(list.Value(key), kSeparator);
    if (parts.size() < 6) return std::vector<std::string>{};
    return parts;
}

int64_t WholeOr(std::string_view text, int64_t fallback) {
    return ParseWholeInteger(text, INT32_MIN, INT32_MAX).value_or(fallback);
}

double RealOr(std::string_view text, double fallback) { return ReadReal(text).value_or(fallback); }

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i ? std::string(kSeparator) : "") + parts[i];
    return text;
}

// Adds the field of one entry; false for a type that has none.
bool AddField(FieldSet& grid, size_t index, const std::string& category,
              const std::vector<std::string>& parts) {
    const std::string& caption = parts[1];
    const std::string& type = parts[2];
    const std::string& value = parts[3];
    if (type == "TrueFalse" || type == "PropertyHide")
        SetBoolField(grid, index, category, caption, "false,true", value);
    else if (type == "Integer")
        SetIntegerField(grid, index, category, caption, WholeOr(parts[4], 0),
                        WholeOr(parts[5], 100), WholeOr(value, 0));
    else if (type == "Double")
        SetExtendedField(grid, index, category, caption, RealOr(parts[4], 0), RealOr(parts[5], 100),
                         RealOr(value, 0));
    else if (type == "String")
        SetStringField(grid, index, category, caption, value);
    else if (type == "Password")
        SetPluginPasswordField(grid, index, category, caption, value);
    else
        return false;
    return true;
}

// The entry as stored back, or none for a type that has no field.
std::optional<std::vector<std::string>> StoredParts(TPageContext& context, const FieldSet& grid,
                                                    size_t index, std::vector<std::string> parts) {
    const std::string& type = parts[2];
    parts.resize(6);
    if (type == "TrueFalse" || type == "PropertyHide") {
        parts[3] = FieldItem(grid, index);
        if (type == "TrueFalse") parts[4] = " ";
        parts[5] = " ";
    } else if (type == "Integer") {
        parts[3] = std::to_string(FieldInteger(grid, index));
    } else if (type == "Double") {
        parts[3] = context.Host.FormatDoubleByPrecision(double(FieldExtended(grid, index)));
    } else if (type == "String" || type == "Password") {
        parts[3] = FieldText(grid, index);
        parts[4] = parts[5] = " ";
    } else {
        return std::nullopt;
    }
    return parts;
}

}  // namespace

void AddExtraPropertyFields(TPageContext& context, TPropertyList& list, FieldSet& grid,
                            size_t& position) {
    const std::string category = context.T("Дополнительные свойства");
    int64_t skip = 0;
    for (size_t number = 0; number < kEntries; ++number) {
        const auto parts = EntryParts(list, number);
        if (!parts) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (parts->empty() || !AddField(grid, position, category, *parts)) continue;
        ++position;
        if ((*parts)[2] != "PropertyHide") continue;
        const bool shown = (*parts)[3] == "true";
        context.State.PropertyHideFlags[number] = shown;
        skip = shown ? 0 : WholeOr((*parts)[4], 0);
    }
}

bool StoreExtraPropertyFields(TPageContext& context, TPropertyList& list, FieldSet& grid,
                              size_t& position) {
    int64_t skip = 0;
    for (size_t number = 0; number < kEntries; ++number) {
        const auto parts = EntryParts(list, number);
        if (!parts) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (parts->empty()) continue;
        const auto stored = StoredParts(context, grid, position, *parts);
        if (!stored) continue;
        ++position;
        list.SetValue("Property{:}" + std::to_string(number), Join(*stored));
        if ((*stored)[2] != "PropertyHide") continue;
        const bool shown = (*stored)[3] == "true";
        if (shown != context.State.PropertyHideFlags[number]) {
            ShowObjectProperties(context, list, grid);
            return true;
        }
        skip = shown ? 0 : WholeOr((*stored)[4], 0);
    }
    return false;
}

}  // namespace qrv::config
