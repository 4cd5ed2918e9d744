#include "package/TranslationFile.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "config/JsonDocument.h"
#include "win/Files.h"

namespace qrv::drivercraft {
namespace {

// The text as a JSON string literal, quotes included.
std::string JsonQuoted(const std::string& text) {
    const config::JsonPtr string(cJSON_CreateString(text.c_str()));
    char* printed = string ? cJSON_PrintUnformatted(string.get()) : nullptr;
    if (!printed) return "\"\"";
    std::string quoted(printed);
    cJSON_free(printed);
    return quoted;
}

// The visible descriptions of one Properties text, in order.
void CollectMessages(const std::string& properties, std::vector<std::string>& messages,
                     std::unordered_set<std::string>& seen) {
    const config::JsonPtr root = config::ParseJson(properties);
    const cJSON* list = root ? cJSON_GetObjectItem(root.get(), "properties") : nullptr;
    for (const cJSON* property = list ? list->child : nullptr; property; property = property->next) {
        if (config::JsonStringValue(cJSON_GetObjectItem(property, "visible")) != "true") continue;
        const std::string message = config::JsonStringValue(cJSON_GetObjectItem(property, "description"));
        if (!message.empty() && seen.insert(message).second) messages.push_back(message);
    }
}

std::vector<std::string> VisibleDescriptions(const ProtocolTree& tree) {
    std::vector<std::string> messages;
    std::unordered_set<std::string> seen;
    for (const TreeNode* node = tree.Tree.GetFirst(); node; node = tree.Tree.GetNext(node)) {
        for (const std::string& line : node->Properties().Lines()) {
            if (line.find('=') != std::string::npos && TPropertyList::NameOf(line) == "Properties")
                CollectMessages(std::string(TPropertyList::ValueOf(line)), messages, seen);
        }
    }
    return messages;
}

}  // namespace

std::string BuildTranslationText(const ProtocolTree& tree, const TranslatedTexts& kept) {
    std::vector<std::string> rows = {"{", "\t\"dt\":\t{"};
    const std::vector<std::string> messages = VisibleDescriptions(tree);
    for (size_t i = 0; i < messages.size(); ++i) {
        rows.push_back("\t\t\"ls\":\t{");
        rows.push_back("\t\t\t\"msgid\" : " + JsonQuoted(messages[i]) + ",");
        const auto translated = kept.find(messages[i]);
        rows.push_back("\t\t\t\"msgstr\" : " + JsonQuoted(translated != kept.end() ? translated->second : ""));
        rows.push_back(i + 1 < messages.size() ? "\t\t}," : "\t\t}");
    }
    for (const char* row : {"\t},", "\t\"rt\":\t{", "\t\t\"ls\":\t{", "\t\t\t\"msgid\" : \"\",",
                            "\t\t\t\"msgstr\" : \"\"", "\t\t}", "\t}", "}"})
        rows.push_back(row);
    std::string text;
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

TranslatedTexts ReadTranslatedTexts(const std::string& path) {
    TranslatedTexts texts;
    const std::optional<std::string> bytes = win::ReadFile(path);
    const config::JsonPtr root = bytes ? config::ParseJson(config::AnsiToUtf8(*bytes)) : nullptr;
    const cJSON* designTime = root ? cJSON_GetObjectItemCaseSensitive(root.get(), "dt") : nullptr;
    for (const cJSON* pair = designTime ? designTime->child : nullptr; pair; pair = pair->next) {
        const std::string source = config::JsonStringValue(cJSON_GetObjectItemCaseSensitive(pair, "msgid"));
        const std::string translation = config::JsonStringValue(cJSON_GetObjectItemCaseSensitive(pair, "msgstr"));
        if (!source.empty() && !translation.empty()) texts.emplace(source, translation);
    }
    return texts;
}

bool SaveTranslationFile(const ProtocolTree& tree, const std::string& path) {
    return win::WriteFileAtomic(path, config::Utf8ToAnsi(BuildTranslationText(tree, ReadTranslatedTexts(path))));
}

}  // namespace qrv::drivercraft
