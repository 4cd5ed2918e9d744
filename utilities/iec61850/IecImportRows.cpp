/*
 * Turns the ticked tags of the browse tree into the rows of the result CSV file.
 * CollectCheckedTags copies what it needs out of the nodes, BuildIec61850ImportRows lays out the
 * fields, and WriteIec61850ImportCsv adds the column names and writes.
 */
#include "IecImportRows.h"

#include "core/SplitText.h"

namespace qrv::iecimport {
namespace {

using util::NodeValue;
using util::TImportNode;

void Collect(const util::TImportTree& tree, std::vector<TIecCollectedTag>& tags) {
    tree.ForEach([&tags](TImportNode* node) {
        if (!NodeValue(node, "FC").empty() && util::NodeCategory(node) == "Tag" &&
            node->CheckState() == util::TCheckState::Checked)
            tags.push_back({BuildFullTagName(node), NodeValue(node, "FC"), NodeValue(node, "DataTypeMMS"),
                            NodeValue(node, "FullNameInServer"), NodeValue(node, "DSN"), NodeValue(node, "DS"),
                            NodeValue(node, "RCB"), NodeValue(node, "Variables")});
    });
}

// A Variables text with too few parts yields empty fields instead of an index past the end.
std::string Field(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : ""; }

}  // namespace

// An ancestor is added only while it has two levels above it, which leaves out the top two: in the
// chain top, A, B, tag the result is "B.tag".
std::string BuildFullTagName(const TImportNode* node) {
    std::string name = NodeValue(node, "NameInTree");
    for (const TImportNode* a = node->Parent(); a && a->Parent() && a->Parent()->Parent(); a = a->Parent())
        name = NodeValue(a, "NameInTree") + "." + name;
    return name;
}

std::vector<TIecCollectedTag> CollectCheckedTags(const util::TImportTree& tree) {
    std::vector<TIecCollectedTag> tags;
    Collect(tree, tags);
    return tags;
}

std::vector<util::TImportRow> BuildIec61850ImportRows(const std::vector<TIecCollectedTag>& tags) {
    std::vector<util::TImportRow> rows;
    for (const auto& tag : tags) {
        // "Float{###}ReadOnly{###}{###}" gives the type "Float", the access "ReadOnly" and an
        // empty comment.
        const auto variables = SplitTextToList(tag.variables, "{###}");
        util::TImportRow row{tag.fullName,     Field(variables, 0), Field(variables, 1), Field(variables, 2),
                             tag.fc,           tag.dataTypeMms,    tag.fullNameInServer};
        // An empty DSN means the tag is in no data set. Both branches add four fields to the seven
        // above, so each row has the eleven columns named in WriteIec61850ImportCsv, in the same
        // order.
        if (tag.dsn.empty())
            row.insert(row.end(), {"false", "-1", "", ""});
        else
            row.insert(row.end(), {"true", tag.dsn, tag.ds, tag.rcb});
        rows.push_back(std::move(row));
    }
    return rows;
}

util::TResultWrite WriteIec61850ImportCsv(const std::string& path, const std::vector<util::TImportRow>& rows,
                                          const util::TUtilityContext& context) {
    const util::TResultFilePolicy policy{{"Name", "DataType", "Access", "Comment", "FC", "MMSDataType",
                                          "FullNameInServer", "DSMember", "DSN", "DS", "RCB"},
                                         false,
                                         false,
                                         context.Translate("Не определен файл для сохранения"),
                                         context.Translate("Не удвлось сохранить в")};
    return util::WriteImportResultFile(path, rows, policy, context.showMessage);
}

}  // namespace qrv::iecimport
