#pragma once
// From the ticked tags of the browse tree to the rows of qrvimport.csv.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ImportResultFile.h"
#include "ImportTree.h"

namespace qrv::opcuaimport {

struct TUaCollectedTag {
    std::string typeNode;
    std::string fullName;
    std::string description;
    std::string dataType;
    std::string accessLevel;
    std::string historizing;
};

// The node's NameInTree with its ancestors' in front, joined by ".", up to
// (not including) one named "Objects" or up to the top-level node.
std::string BuildFullTagName(const util::TImportNode* node);

// Every Tag with a node id whose check state is not Unchecked, depth first;
// a tag with children gets its own name once more at the end.
std::vector<TUaCollectedTag> CollectCheckedTags(const util::TImportTree& tree);

// An array gives one row per element; larger arrays are refused.
constexpr int kMaxUaArrayElements = 100000;

struct TUaImportRows {
    std::vector<util::TImportRow> rows;
    // The names of tags whose node id Windows-1251 cannot hold: writing it
    // would name another node, so they give no row.
    std::vector<std::string> leftOut;
    // Set when an array size is no whole number; no rows then.
    std::optional<std::string> error;
    // The tag whose array has more than kMaxUaArrayElements elements, and
    // that size; no rows then.
    std::optional<std::pair<std::string, int>> tooLarge;
};

// A tag of type "none" gives no row, an array of n elements n rows.
TUaImportRows BuildUaImportRows(const std::vector<TUaCollectedTag>& tags);

// The column set of the OPC UA utility, with its messages (translated).
util::TResultFilePolicy UaResultFilePolicy(const std::string& noPathMessage, const std::string& notWrittenMessage);

}  // namespace qrv::opcuaimport
