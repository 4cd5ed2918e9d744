#include "ProtocolNodeJson.h"

#include <cstdlib>
#include <cstring>

namespace qrv::util {
namespace {

constexpr const char* kChildMember = "node";

int32_t ImageIndexOf(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        const auto [key, value] = SplitRecordLine(line);
        if (key == "ImageIndex") return int32_t(std::strtol(std::string(value).c_str(), nullptr, 10));
    }
    return -1;
}

}  // namespace

JsonPtr BuildProtocolNodeJson(const TImportNode* node) {
    JsonPtr object(cJSON_CreateObject());
    if (!node || !node->Record()) return object;
    for (const auto& line : node->Record()->lines) {
        const auto [key, value] = SplitRecordLine(line);
        cJSON_AddItemToObject(object.get(), std::string(key).c_str(), cJSON_CreateString(std::string(value).c_str()));
    }
    for (int i = 0; i < node->ChildCount(); ++i)
        cJSON_AddItemToObject(object.get(), kChildMember, BuildProtocolNodeJson(node->Child(i)).release());
    return object;
}

void RestoreImportTreeFromJson(TImportTree& tree, const cJSON* snapshot, TImportNode* root,
                               TImportRecordList& records) {
    if (!cJSON_IsObject(snapshot)) return;
    for (const cJSON* member = snapshot->child; member; member = member->next) {
        if (!cJSON_IsObject(member) || std::strcmp(member->string, kChildMember) != 0) continue;
        std::vector<std::string> lines;
        for (const cJSON* m = member->child; m; m = m->next)
            if (cJSON_IsString(m)) lines.push_back(std::string(m->string) + "=" + m->valuestring);
        const int32_t image = ImageIndexOf(lines);
        ImportNodeRecord* record = records.Add(std::move(lines), image);
        RestoreImportTreeFromJson(tree, member, tree.AddChild(root, record), records);
    }
}

}  // namespace qrv::util
