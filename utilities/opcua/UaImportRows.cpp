#include "UaImportRows.h"

#include <charconv>

#include "UaDataTypes.h"
#include "win/TextCodec.h"

namespace qrv::opcuaimport {
namespace {

using util::NodeCategory;
using util::NodeValue;
using util::TImportNode;

bool FitsWindows1251(const std::string& text) {
    return win::Windows1251ToUtf8(win::Utf8ToWindows1251(text)) == text;
}

void Collect(const util::TImportTree& tree, std::vector<TUaCollectedTag>& tags) {
    tree.ForEach([&tags](TImportNode* node) {
        const std::string typeNode = NodeValue(node, "TypeNode");
        if (typeNode.empty() || NodeCategory(node) != "Tag" || node->CheckState() == util::TCheckState::Unchecked)
            return;
        std::string name = BuildFullTagName(node);
        if (node->ChildCount() > 0) name += "." + NodeValue(node, "NameInTree");
        tags.push_back({typeNode, name, NodeValue(node, "Description"), NodeValue(node, "DataType"),
                        NodeValue(node, "AccessLevel"), NodeValue(node, "Historizing")});
    });
}

std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string BuildFullTagName(const TImportNode* node) {
    std::string name = NodeValue(node, "NameInTree");
    for (const TImportNode* a = node->Parent(); a && a->Record(); a = a->Parent()) {
        const std::string part = NodeValue(a, "NameInTree");
        if (part == "Objects") break;
        name = part + "." + name;
    }
    return name;
}

std::vector<TUaCollectedTag> CollectCheckedTags(const util::TImportTree& tree) {
    std::vector<TUaCollectedTag> tags;
    Collect(tree, tags);
    return tags;
}

TUaImportRows BuildUaImportRows(const std::vector<TUaCollectedTag>& tags) {
    TUaImportRows out;
    for (const auto& tag : tags) {
        if (tag.dataType == "none") continue;
        if (!FitsWindows1251(tag.typeNode)) {
            out.leftOut.push_back(tag.fullName);
            continue;
        }
        const TUaDataTypeMap map = MapUaDataType(tag.dataType);
        const std::string historizing = tag.historizing == "HistoryNo" ? "false" : "true";
        if (!map.isArray) {
            out.rows.push_back({tag.fullName, map.dataType, tag.accessLevel, tag.description, tag.typeNode,
                                map.typeInServer, "false", "0", "0", historizing});
            continue;
        }
        const auto n = WholeNumber(map.sizeText);
        if (!n) {
            out.rows.clear();
            out.error = "'" + map.sizeText + "' is not a valid integer value";
            return out;
        }
        if (*n > kMaxUaArrayElements) {
            out.rows.clear();
            out.tooLarge = {tag.fullName, *n};
            return out;
        }
        for (int k = 1; k <= *n; ++k)
            out.rows.push_back({tag.fullName + "." + std::to_string(k), map.dataType, tag.accessLevel,
                                tag.description, tag.typeNode, map.typeInServer, "true", std::to_string(*n),
                                std::to_string(k - 1), historizing});
    }
    return out;
}

util::TResultFilePolicy UaResultFilePolicy(const std::string& noPathMessage, const std::string& notWrittenMessage) {
    return {{"Name", "DataType", "Access", "Comment", "NameOpcTag", "TypeInServer", "Array", "ArraySize",
             "IndexInArray", "Historizing"},
            true,
            false,
            noPathMessage,
            notWrittenMessage};
}

}  // namespace qrv::opcuaimport
