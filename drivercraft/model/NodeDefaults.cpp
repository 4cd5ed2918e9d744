#include "model/NodeDefaults.h"

#include <initializer_list>
#include <string>

#include "model/NodeKinds.h"

namespace qrv::drivercraft {
namespace {

std::string Line(std::string_view key, std::string_view value) {
    return std::string(key) + "=" + std::string(value);
}

struct IdLine {
    std::string_view Key;
    std::string_view Value;  // empty: no line
};

// Category, NameInTree, the identifier line if any, Name and Help, then the
// fixed lines of the kind.
void BuildValues(TPropertyList& list, std::string_view category, std::string_view name, IdLine id,
                 std::string_view help, std::initializer_list<std::string_view> tail) {
    list.AddLine(Line("Category", category));
    list.AddLine(Line("NameInTree", name));
    if (!id.Value.empty()) list.AddLine(Line(id.Key, id.Value));
    list.AddLine(Line("Name", name));
    list.AddLine(Line("Help", help));
    for (std::string_view line : tail) list.AddLine(std::string(line));
}

}  // namespace

void BuildDeviceValues(TPropertyList& list, std::string_view name, std::string_view help,
                       std::string_view deviceId) {
    BuildValues(list, CategoryDevice, name, {"DeviceID", deviceId}, help, {"Properties="});
}

void BuildSubDeviceValues(TPropertyList& list, std::string_view name, std::string_view help) {
    BuildValues(list, CategorySubDevice, name, {"SubDeviceID", name}, help, {"Properties="});
}

void BuildGroupValues(TPropertyList& list, std::string_view name, std::string_view help) {
    BuildValues(list, CategoryGroup, name, {}, help, {"EditType=0"});
}

void BuildTagValues(TPropertyList& list, std::string_view name, std::string_view help) {
    BuildValues(list, CategoryTag, name, {}, help, {"DataType=2", "Access=2", "EditType=0", "Properties="});
}

void BuildDynamicTagValues(TPropertyList& list, std::string_view name, std::string_view help) {
    BuildValues(list, CategoryDynamicTag, name, {}, help,
                {"DataType=32703", "Access=7", "EditType=15", "Properties="});
}

void BuildDynamicGroupValues(TPropertyList& list, std::string_view name, std::string_view help) {
    BuildValues(list, CategoryDynamicGroup, name, {}, help, {});
}

void BuildStaticGroupValues(TPropertyList& list, std::string_view name, std::string_view help) {
    BuildValues(list, CategoryStaticGroup, name, {}, help, {});
}

std::string DynamicGroupHelp(const ProgramServices& services) {
    return services.TranslateText("Группа динамических тегов");
}

std::string StaticGroupHelp(const ProgramServices& services) {
    return services.TranslateText("Группа статических тегов");
}

}  // namespace qrv::drivercraft
