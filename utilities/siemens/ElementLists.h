#pragma once
// What the readers of a source file deliver to the import form: four
// parallel lists, item i of each belonging to element i. The element list
// holds the element record (six pieces, each followed by "&###&") with the
// nesting level as the item's value. Texts are UTF-8.
#include <string>
#include <vector>

#include "TPStringList.h"

namespace qrv::siemens {

constexpr const char* kPieceEnd = "&###&";

struct TElementLists {
    TPStringList elements;
    TPStringList comments;
    TPStringList serverTypes;
    // Written by the tag-table reader only.
    TPStringList s7Types;

    int32_t Count() const { return elements.count; }
};

// The record text of the six pieces.
std::string ElementRecord(const std::vector<std::string>& pieces);
// The pieces of a record text (cut at every "&###&").
std::vector<std::string> ElementPieces(const std::string& record);

// What the data-block parser keeps for the whole run: the nesting level,
// which no file resets, and the DB number of the last block.
struct TParseRunState {
    int32_t nestingLevel = 1;
    std::string dbNumber = "0";
};

}  // namespace qrv::siemens
