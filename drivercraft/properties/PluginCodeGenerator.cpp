#include "properties/PluginCodeGenerator.h"

#include <unordered_set>

#include "model/NodeKinds.h"
#include "properties/CSourceTexts.h"
#include "properties/PropertyJson.h"

namespace qrv::drivercraft {
namespace {

struct TypeMapping {
    std::string_view Word;
    std::string_view Member;
    std::string_view Reader;
    bool Text;  // quoted default, freed at close
};

constexpr TypeMapping kMappings[] = {
    {"bool", "OpcQX_Boolean", "qrv_property_as_bool", false},
    {"int32", "OpcQX_Int32", "qrv_property_as_int", false},
    {"uint32", "OpcQX_UInt32", "qrv_property_as_uint", false},
    {"float", "OpcQX_Float", "qrv_property_as_float", false},
    {"double", "OpcQX_Double", "qrv_property_as_double", false},
    {"string", "OpcQX_String", "qrv_property_as_string", true},
    {"combo", "OpcQX_String", "qrv_property_as_string", true},
    {"combodata", "OpcQX_String", "qrv_property_as_string", true},
    {"password", "OpcQX_String", "qrv_property_as_string", true},
};

const TypeMapping* MappingOf(const PropertyRow& row) {
    for (const TypeMapping& mapping : kMappings)
        if (mapping.Word == row.At(ColumnType)) return &mapping;
    return nullptr;
}

void Append(std::vector<std::string>& target, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) target.emplace_back(line);
}

// `target` + "->" + name + " = " + reader(properties,"name",default);
std::string ReaderLine(std::string_view target, std::string_view properties, const PropertyRow& row,
                       const TypeMapping& mapping) {
    const std::string& value = row.At(ColumnValue);
    const std::string fallback = mapping.Text ? "\"" + CEscaped(value) + "\"" : value;
    return "\t" + std::string(target) + "->" + row.Caption + " = " + std::string(mapping.Reader) + "(" +
           std::string(properties) + ",\"" + row.Caption + "\"," + fallback + ");";
}

std::string SubDeviceId(const TreeNode* node) { return node->Properties().Value("SubDeviceID"); }

std::vector<const TreeNode*> SubDeviceChildren(const TreeNode* node) {
    std::vector<const TreeNode*> children;
    for (size_t i = 0; node && i < node->ChildCount(); ++i)
        if (IsCategory(node->Child(i), CategorySubDevice)) children.push_back(node->Child(i));
    return children;
}

// The device and its subdevices in subdevice order, each with its rows and
// the subdevices its functions dispatch to.
struct CodeNode {
    bool SubDevice = false;
    std::string Id;
    PropertyRowList Rows;
    bool HasDispatch = false;
    std::vector<const TreeNode*> Dispatched;

    const std::vector<const TreeNode*>* DispatchList() const { return HasDispatch ? &Dispatched : nullptr; }
};

CodeNode MakeCodeNode(const TreeNode* node, bool subdevice, const ProgramServices& services) {
    CodeNode code;
    code.SubDevice = subdevice;
    code.Id = node->Properties().Value(subdevice ? "SubDeviceID" : "DeviceID");
    FillPropertyList(code.Rows, services, node->Properties().Value("Properties"));
    return code;
}

std::vector<CodeNode> DevicePlan(const TreeNode* device, const ProgramServices& services) {
    std::vector<CodeNode> plan;
    plan.push_back(MakeCodeNode(device, false, services));
    const TreeNode* statics = device->ChildCount() >= 2 ? device->Child(1) : nullptr;
    plan.front().HasDispatch = statics != nullptr;
    plan.front().Dispatched = SubDeviceChildren(statics);
    for (const TreeNode* first : plan.front().Dispatched) {
        CodeNode& level1 = plan.emplace_back(MakeCodeNode(first, true, services));
        level1.HasDispatch = true;
        level1.Dispatched = SubDeviceChildren(first);
        const std::vector<const TreeNode*> seconds = level1.Dispatched;
        for (const TreeNode* second : seconds) {
            // A level below gets no functions, so nothing dispatches to it.
            plan.emplace_back(MakeCodeNode(second, true, services)).HasDispatch = true;
        }
    }
    return plan;
}

std::string Prefix(bool subdevice) { return subdevice ? "subdevice_" : "device_"; }
std::string DataName(bool subdevice, const std::string& id) { return Prefix(subdevice) + id + "_data"; }

void DispatchLoop(const std::vector<const TreeNode*>& dispatched, std::string_view suffix,
                  std::vector<std::string>& target) {
    Append(target, {"\t// Получить количество подустройств",
                    "\tint subdevicesnumber = qrv_getPluginSubDevicesNumber(plugin);", "\t//цикл по подустройствам",
                    "\tfor (int i = 0; i < subdevicesnumber; i++){"});
    for (const TreeNode* sub : dispatched) {
        const std::string id = SubDeviceId(sub);
        Append(target, {"\t\t//получить подустройство", "\t\tsubdeviceplugin = qrv_getPluginSubDeviceByNumber(plugin,i);",
                        "\t\tID = qrv_getPluginID(subdeviceplugin);", "\t\tif(ID !=NULL){"});
        target.push_back("\t\t\tif(strcmp(ID,\"" + id + "\")==0){");
        target.push_back("\t\t\t//вызов функции инициализации");
        target.push_back("\t\t\tsubdevice_" + id + std::string(suffix) + "(subdeviceplugin);");
        Append(target, {"\t\t\t}", "\t\t}"});
    }
    target.push_back("\t}");
}

std::string DebugLine(bool subdevice, const std::string& id, std::string_view what) {
    const std::string subject = subdevice ? "subdevice " + id + " " : "";
    return "\tqrv_DebugMessage(plugin, \"plugin: " + subject + std::string(what) + "\");";
}

// A name met a second time would declare a member, a structure or a function twice.
std::optional<std::string> FirstUnusableRowName(const PropertyRowList& rows) {
    std::unordered_set<std::string> members;
    for (const PropertyRow& row : rows.Rows) {
        const TypeMapping* mapping = MappingOf(row);
        if (!mapping) continue;
        if (!IsUsableCName(row.Caption) || !members.insert(row.Caption).second) return row.Caption;
        if (!mapping->Text && !IsCLiteralOfType(mapping->Word, row.At(ColumnValue))) return row.Caption;
    }
    return std::nullopt;
}

void ShowCode(const GeneratedCode& code, CodeViewer& viewer) {
    viewer.ShowGeneratedCode(JoinCodeLines(code.Common), JoinCodeLines(code.Init), JoinCodeLines(code.Close));
}

std::optional<std::string> FirstUnusablePlanName(const std::vector<CodeNode>& plan) {
    std::unordered_set<std::string> subdevices;
    for (const CodeNode& node : plan) {
        if (!IsUsableCName(node.Id)) return node.Id;
        if (node.SubDevice && !subdevices.insert(node.Id).second) return node.Id;
        if (auto name = FirstUnusableRowName(node.Rows)) return name;
    }
    return std::nullopt;
}

GeneratedCode DeviceCodeOf(const std::vector<CodeNode>& plan) {
    GeneratedCode code;
    Append(code.Common, {"//", "// Structure of device (to place in common.h)", "//"});
    Append(code.Init, {"//", "// initialize (to place in plugin-init.cpp)", "//"});
    Append(code.Close, {"//", "// close (to place in plugin-close.cpp)", "//"});
    for (size_t i = 1; i < plan.size(); ++i) {
        code.Init.push_back(" OpcQX_status_t  subdevice_" + plan[i].Id + "_init(OpcQX_plugin_t * plugin);");
        code.Close.push_back(" OpcQX_status_t  subdevice_" + plan[i].Id + "_close(OpcQX_plugin_t * plugin);");
    }
    for (const CodeNode& node : plan) {
        GenerateDataStructure(node.Rows, code.Common, node.SubDevice, node.Id);
        GenerateInitFunction(node.DispatchList(), node.Rows, node.SubDevice, node.Id, code.Init);
        GenerateCloseFunction(node.DispatchList(), node.Rows, node.SubDevice, node.Id, code.Close);
    }
    return code;
}

}  // namespace

GeneratedCode GenerateTagCode(const PropertyRowList& rows) {
    GeneratedCode code;
    Append(code.Common, {"//", "// Structure of tag (to place in plugin-common.h)", "//", "typedef struct{"});
    Append(code.Init, {"//", "// initialize (to place in plugin-init.cpp)", "//",
                       "OpcQX_UInt32 count_tagsproperties = qrv_getNumberTagsProperties(plugin);",
                       "for (OpcQX_Int32 i = 0; i < count_tagsproperties; i++){", "\tOpcQX_tag_t *tag;",
                       "\t//get tag by number", "\ttag = (OpcQX_tag_t *)qrv_getPluginTag(plugin, i);",
                       "\tmy_tagdata *tagdata = (my_tagdata*)qrv_malloc(plugin, sizeof(my_tagdata));",
                       "\tqrv_Object\t*propertiesnode = qrv_getTagProperties(plugin,i);"});
    Append(code.Close, {"//", "//\tclose (to place in plugin-close.cpp)", "//",
                        "int NumberTags = qrv_getPluginNumberTags(plugin);", "for (int i = 0; i < NumberTags; i++){;",
                        "\tOpcQX_tag_t *tag = (OpcQX_tag_t *)qrv_getPluginTag(plugin, i);",
                        "\tmy_tagdata * tagdata = (my_tagdata *)qrv_getTagData(tag);", "\tif (tagdata != NULL){"});
    for (const PropertyRow& row : rows.Rows) {
        const TypeMapping* mapping = MappingOf(row);
        if (!mapping) continue;
        code.Common.push_back("\t" + std::string(mapping->Member) + " " + row.Caption + ";");
        code.Init.push_back(ReaderLine("tagdata", "propertiesnode", row, *mapping));
        if (mapping->Text)
            code.Close.push_back("\t\tif(tagdata->" + row.Caption + " != NULL){qrv_free(plugin,tagdata->" +
                                 row.Caption + ");}");
    }
    code.Common.push_back("}my_tagdata;");
    Append(code.Init, {"//\tset data to tag", "\tqrv_setTagData(tag, tagdata);", "};"});
    Append(code.Close, {"\t\tqrv_free(plugin,tagdata);", "\t};", "};"});
    return code;
}

void GenerateDataStructure(const PropertyRowList& rows, std::vector<std::string>& target, bool subdevice,
                           const std::string& id) {
    Append(target, {"typedef struct{", "\tOpcQX_String ID;//Идентификатор"});
    for (const PropertyRow& row : rows.Rows) {
        if (const TypeMapping* mapping = MappingOf(row))
            target.push_back("\t" + std::string(mapping->Member) + " " + row.Caption + ";//" +
                             CLineCommentText(row.At(ColumnComment)));
    }
    target.push_back("}" + DataName(subdevice, id) + ";");
}

void GenerateInitFunction(const std::vector<const TreeNode*>* dispatched, const PropertyRowList& rows,
                          bool subdevice, const std::string& id, std::vector<std::string>& target) {
    target.push_back(subdevice ? " OpcQX_status_t  subdevice_" + id + "_init(OpcQX_plugin_t * plugin)"
                               : " OpcQX_status_t  PLUGIN_INIT(OpcQX_plugin_t * plugin)");
    Append(target, {" {", "\tchar *ID = OpcQX_Null;", "\tOpcQX_plugin_t *subdeviceplugin=OpcQX_Null;",
                    "\t// создать отладочное сообщение"});
    target.push_back(DebugLine(subdevice, id, "init"));
    if (!subdevice) Append(target, {"\t// блокировать происходящее мьютексом", "\tqrv_mutex_lock(plugin);"});
    Append(target, {"\t// получить свойства устройства",
                    "\tqrv_Object\t*propertiesdevicenode = qrv_getDeviceProperties(plugin);",
                    "\t// зарезервировать память для данных устройства"});
    const std::string data = DataName(subdevice, id);
    target.push_back("\t" + data + " *devicedata = (" + data + "*)qrv_malloc(plugin, sizeof(" + data + "));");
    Append(target, {"\t// получить ID устройства", "\tdevicedata->ID = qrv_getPluginID(plugin);"});
    for (const PropertyRow& row : rows.Rows) {
        if (const TypeMapping* mapping = MappingOf(row))
            target.push_back(ReaderLine("devicedata", "propertiesdevicenode", row, *mapping));
    }
    Append(target,
           {"\t// запомнить данные в структуре устройства", "\tqrv_setPluginData(plugin,(void *)devicedata);",
            "\t// Получить количество тегов устройства", "\tint tagsnumber = qrv_getPluginTagsNumber(plugin);",
            "\t//цикл по тегам", "\tfor (int j = 0; j < tagsnumber; j++){", "\t\tqrv_Object  *propnode;",
            "\t\tOpcQX_tag_t *tag;", "\t\tmy_tagdata  *data;", "\t\t//Cчитать тег по номеру",
            "\t\ttag = (OpcQX_tag_t *)qrv_getPluginTag(plugin, j);", "\t\t//Получить указатель на свойства",
            "\t\tpropnode = qrv_getTagProperties(plugin, j);",
            "\t\t//Установить принадлежность тега cчитав,например,его ID или общее для всех тегов свойство",
            "\t\t//ID = qrv_getTagID(tag);", "\t\t//...",
            "\t\t//зарезервировать память для данных тега, в зависимости от его принадлежности",
            "\t\t//data = (my_tagdata*)qrv_malloc(plugin, sizeof(my_tagdata));",
            "\t\t//присвоить значения свойствам ,например data->NumberChannel = qrv_property_as_int(propnode, "
            "\"channelnumber\", 1000);",
            "\t\t//Запомнить данные в структуре тега", "\t\t//qrv_setTagData(tag, data);", "\t}"});
    if (dispatched) DispatchLoop(*dispatched, "_init", target);
    if (!subdevice) Append(target, {"\t// разблокировать мьютекс", "\tqrv_mutex_unlock(plugin);"});
    target.push_back("\t// создать отладочное сообщение");
    target.push_back(DebugLine(subdevice, id, "end init"));
    Append(target, {"\treturn OPCQX_SUCCESS;", "}"});
}

void GenerateCloseFunction(const std::vector<const TreeNode*>* dispatched, const PropertyRowList& rows,
                           bool subdevice, const std::string& id, std::vector<std::string>& target) {
    target.push_back(subdevice ? " OpcQX_status_t  subdevice_" + id + "_close(OpcQX_plugin_t * plugin)"
                               : " OpcQX_status_t  PLUGIN_CLOSE(OpcQX_plugin_t * plugin)");
    Append(target, {" {", "\tchar *ID = OpcQX_Null;", "\tOpcQX_plugin_t *subdeviceplugin = OpcQX_Null;",
                    "\t//создать отладочное сообщение"});
    target.push_back(DebugLine(subdevice, id, "close"));
    if (!subdevice) Append(target, {"\t//блокировать происходящее мьютексом", "\tqrv_mutex_lock(plugin);"});
    target.push_back("\t//получить память данных устройства");
    const std::string data = DataName(subdevice, id);
    target.push_back("\t" + data + " *devicedata = (" + data + "*)qrv_getPluginData(plugin);");
    for (const PropertyRow& row : rows.Rows) {
        const TypeMapping* mapping = MappingOf(row);
        if (!mapping || !mapping->Text) continue;
        target.push_back("\tif(devicedata->" + row.Caption + " != NULL){");
        target.push_back("\t\tqrv_free(plugin,devicedata->" + row.Caption + ");");
        target.push_back(mapping->Word == "password" ? "\t}" : "\t\t}");
    }
    Append(target, {"\t// Получить количество тегов устройства", "\tint tagsnumber = qrv_getPluginTagsNumber(plugin);",
                    "\t//цикл по тегам", "\tfor (int j = 0; j < tagsnumber; j++){", "\t\tOpcQX_tag_t *tag;",
                    "\t\t//my_tagdata  *data;", "\t\t//Cчитать тег по номеру",
                    "\t\ttag = (OpcQX_tag_t *)qrv_getPluginTag(plugin, j);", "\t\t//Получить данные тега",
                    "\t\t//data = (my_tagdata *)qrv_getTagData(tag);", "\t\t//...",
                    "\t\t//Освободить необходимую память у структуры тега", "\t\t//...",
                    "\t\t//Освободить память данных", "\t\t//qrv_free(plugin,data);", "\t}"});
    if (dispatched) DispatchLoop(*dispatched, "_close", target);
    Append(target, {"\t//Освободить память устройства", "\tqrv_free(plugin,(void *)devicedata);"});
    if (!subdevice) Append(target, {"\t//разблокировать мьютекс", "\tqrv_mutex_unlock(plugin);"});
    Append(target, {"\treturn OPCQX_SUCCESS;", " }"});
}

GeneratedCode GenerateDeviceCode(const TreeNode* device, const ProgramServices& services) {
    return DeviceCodeOf(DevicePlan(device, services));
}

std::optional<std::string> FirstUnusableTagName(const PropertyRowList& rows) { return FirstUnusableRowName(rows); }

std::optional<std::string> FirstUnusableDeviceName(const TreeNode* device, const ProgramServices& services) {
    return FirstUnusablePlanName(DevicePlan(device, services));
}

std::string JoinCodeLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

void GeneratePropertyCode(PropertyRowList& rows, const TreeNode* current, const ProgramServices& services,
                          CodeViewer& viewer) {
    if (rows.Rows.empty() || !current) return;
    const bool device = IsAnyCategory(current, {CategoryDevice, CategorySubDevice});
    const std::vector<CodeNode> plan = device ? DevicePlan(current, services) : std::vector<CodeNode>();
    if (const auto unusable = device ? FirstUnusablePlanName(plan) : FirstUnusableRowName(rows)) {
        services.ShowProgramMessage(services.TranslateText("Имя") + " <<" + *unusable + ">> " +
                                    services.TranslateText("не может быть использовано в коде C"));
        return;
    }
    if (!device) return ShowCode(GenerateTagCode(rows), viewer);
    const GeneratedCode code = DeviceCodeOf(plan);
    FillPropertyList(rows, services, current->Properties().Value("Properties"));
    ShowCode(code, viewer);
}

}  // namespace qrv::drivercraft
