#include "app/NodeEditRules.h"

#include "model/KeyLines.h"
#include "model/NodeIdentifiers.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"
#include "model/TemplateValues.h"
#include "model/TextTrim.h"

namespace qrv::drivercraft {
namespace {

std::string BoolText(uint8_t value) { return value ? "true" : "false"; }

}  // namespace

bool ApplyNodeEdits(TreeNode* node, const std::string& category, const NodeEditBuffers& edits, bool editorOnly,
                    std::string& nodeSetText, const ProgramServices& services) {
    TPropertyList& list = node->Properties();
    const auto refuse = [&](const char* literal) {
        services.ShowProgramMessage(services.TranslateText(literal));
        return false;
    };
    TreeNode* parent = node->Parent();
    // The server's own name rule first, then the siblings'.
    const auto nameRefusal = [&](const std::string& name, const char* taken) -> const char* {
        if (const char* refusal = NodeNameRefusal(category, name)) return refusal;
        return NameInTreeIsFree(parent, node, name) ? nullptr : taken;
    };
    const auto writeCommon = [&](const std::string& name, const std::string& comment) {
        WriteKey(list, "NameInTree", name);
        WriteKey(list, "Name", name);
        WriteKey(list, "Help", comment);
    };
    if (category == CategoryProtocol) {
        writeCommon(edits.Name, edits.Comment);
        WriteKey(list, "Author", edits.Author);
        nodeSetText = std::to_string(edits.NodeKinds);
        return true;
    }
    if (category == CategoryDevice) {
        if (const char* refusal = nameRefusal(edits.Name, "Такое имя устройства уже есть")) return refuse(refusal);
        if (edits.DeviceId.empty()) return refuse("Идентификатор устройства должен быть определен");
        if (DeviceIdExists(node, edits.DeviceId)) return refuse("Такой идентификатор устройства уже есть");
        writeCommon(edits.Name, edits.Comment);
        WriteKey(list, "DeviceID", edits.DeviceId);
        WriteKey(list, "NoEnableInRuntime", editorOnly ? "true" : "false");
        return true;
    }
    if (category == CategorySubDevice) {
        if (const char* refusal = nameRefusal(edits.Name, "Такое имя подустройства уже есть")) return refuse(refusal);
        const std::string id = TrimmedText(edits.SubDeviceId);
        if (id.empty()) return refuse("Идентификатор подустройства должен быть определен");
        if (SubDeviceIdExists(node, id)) return refuse("Такой идентификатор подустройства уже есть");
        writeCommon(edits.Name, edits.Comment);
        WriteKey(list, "SubDeviceID", id);
        WriteKey(list, "EditType", std::to_string(edits.EditType));
        WriteKey(list, "enMany", std::to_string(edits.Many));
        return true;
    }
    if (category == CategoryGroup) {
        if (const char* refusal = nameRefusal(edits.Name, "Такое имя группы уже есть")) return refuse(refusal);
        const std::string id = TrimmedText(edits.GroupId);
        if (!id.empty() && GroupIdExists(node, id)) return refuse("Такой идентификатор группы уже есть");
        writeCommon(edits.Name, edits.Comment);
        WriteKey(list, "GroupID", id);
        WriteKey(list, "EditType", std::to_string(edits.EditType));
        WriteKey(list, "enMany", std::to_string(edits.Many));
        return true;
    }
    if (category == CategoryTag || category == CategoryDynamicTag) {
        const TagPageValues& tag = edits.Tag;
        if (const char* refusal = nameRefusal(tag.Name, "Такое имя тега уже есть")) return refuse(refusal);
        if (!tag.TagId.empty() && TagIdTaken(node, tag.TagId)) return refuse("Такой идентификатор тега уже есть");
        writeCommon(tag.Name, tag.Comment);
        WriteKey(list, "TagID", tag.TagId);
        WriteKey(list, "DataType", std::to_string(tag.DataType));
        WriteKey(list, "Access", std::to_string(tag.Access));
        WriteKey(list, "EditType", std::to_string(tag.EditType));
        WriteKey(list, "HDAEnable", BoolText(tag.HdaEnabled));
        WriteKey(list, "HDAMode", BoolText(tag.HdaMode));
        WriteKey(list, "HDATypeRecord", BoolText(tag.HdaType));
        WriteKey(list, "HDACountRecord", std::to_string(tag.HdaCount));
        if (category == CategoryDynamicTag) {
            const std::string templateText = list.Value("Template");
            if (!templateText.empty()) {
                const std::string renamed = RenameTemplate(templateText, tag.Name);
                if (!renamed.empty()) WriteKey(list, "Template", renamed);
            }
        }
        return true;
    }
    return true;
}

}  // namespace qrv::drivercraft
