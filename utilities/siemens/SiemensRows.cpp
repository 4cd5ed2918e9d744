/*
 * Walks the import tree for tags that have an address and turns each into a row of ten text
 * columns. CollectExportTags gathers the tags with their paths, and SiemensRows then splits each
 * address into area, type, byte and bit. The dataBlockSource flag chooses between the two address
 * forms and must match the source the tags came from.
 */
#include "SiemensRows.h"

#include "LowerCase.h"

#include "core/SplitText.h"

namespace qrv::siemens {
namespace {

using util::NodeCategory;
using util::NodeValue;
using util::TImportNode;

// The node, its following siblings and everything below them, in tree
// order.
void Collect(const TImportNode* node, std::vector<TCollectedTag>& tags) {
    for (; node; node = node->NextSibling())
        util::ForEachInSubtree(const_cast<TImportNode*>(node), [&tags](TImportNode* n) {
            const std::string address = NodeValue(n, "TypeNode");
            if (!address.empty() && NodeCategory(n) == "Tag")
                tags.push_back({address, ExportTagPath(n), NodeValue(n, "Description"), NodeValue(n, "DataType"),
                                NodeValue(n, "s7DataType"), NodeValue(n, "HmiAccess")});
        });
}

// Takes one comma-separated piece, or the fallback when there are too few: in "INT,2" piece 1 is
// "2", and piece 2 falls back to "0" as the bit.
std::string Piece(const std::string& address, size_t i, const char* fallback) {
    const auto pieces = SplitTextToList(address, ",");
    return i < pieces.size() ? pieces[i] : fallback;
}

// The sizes equal those the data-block parser reserves for the two string types; other types give
// "0".
std::string AmountBytes(const std::string& s7Type) {
    const std::string lower = LowerAscii(s7Type);
    if (lower == "string") return "256";
    if (lower == "wstring") return "512";
    return "0";
}

}  // namespace

std::vector<TCollectedTag> CollectExportTags(const TImportNode* root) {
    std::vector<TCollectedTag> tags;
    Collect(root, tags);
    return tags;
}

std::string ExportTagPath(const TImportNode* node) {
    std::string path = NodeValue(node, "NameInTree");
    // The walk up ends before the "Device" node or a parent without a record, so neither adds to
    // the path.
    for (const TImportNode* p = node->Parent(); p && p->Record() && NodeCategory(p) != "Device"; p = p->Parent())
        path = NodeValue(p, "NameInTree") + "." + path;
    return path;
}

std::string AreaOfAddress(const std::string& address, bool dataBlockSource) {
    if (dataBlockSource) return "DB";
    // The character after "%": "%MW10" gives "M".
    return address.size() >= 2 ? address.substr(1, 1) : "";
}

std::string S7TypeOfAddress(const std::string& address) { return Piece(address, 0, "none"); }

std::string ByteOfAddress(const std::string& address, bool dataBlockSource) {
    if (dataBlockSource) return Piece(address, 1, "0");
    // Drops "%" and the area, cuts at the dot, then skips size letters: "%MW10" gives "10" and
    // "%I0.3" gives "0".
    std::string text = address.size() > 2 ? address.substr(2) : "";
    if (const size_t dot = text.find('.'); dot != std::string::npos) text.erase(dot);
    const size_t digit = text.find_first_of("0123456789");
    return digit == std::string::npos ? "" : text.substr(digit);
}

std::string BitOfAddress(const std::string& address, bool dataBlockSource) {
    if (dataBlockSource) return Piece(address, 2, "0");
    const size_t dot = address.find('.');
    return dot == std::string::npos ? "0" : address.substr(dot + 1);
}

std::vector<util::TImportRow> SiemensRows(const std::vector<TCollectedTag>& tags, bool dataBlockSource,
                                          const std::string& dbNumber) {
    std::vector<util::TImportRow> rows;
    for (const auto& t : tags) {
        // Data-block tags carry their type in the address text, tag-table tags in a field of their
        // own.
        const std::string s7Type = dataBlockSource ? S7TypeOfAddress(t.address) : t.s7Type;
        rows.push_back({t.path, t.serverType, LowerAscii(t.hmiAccess) == "true" ? "ReadWrite" : "ReadOnly", t.comment,
                        AreaOfAddress(t.address, dataBlockSource), s7Type, dbNumber,
                        ByteOfAddress(t.address, dataBlockSource), BitOfAddress(t.address, dataBlockSource),
                        AmountBytes(s7Type)});
    }
    return rows;
}

util::TResultFilePolicy SiemensResultFilePolicy(const std::string& noPathMessage) {
    // The names must stand in the order in which SiemensRows fills its values.
    return {{"Name", "DataType", "Access", "Comment", "Area", "S7DataType", "NumberDB", "AddressByte", "NumberBit",
             "AmountBytes"},
            true,
            false,
            noPathMessage,
            "Не удвлось сохранить в"};
}

}  // namespace qrv::siemens
