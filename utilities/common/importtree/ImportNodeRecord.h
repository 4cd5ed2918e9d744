#pragma once
// The record behind every node of an import tree: key=value lines in
// insertion order, the picture and the node. Records belong to the form's
// record list, never to the tree.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::util {

class TImportNode;

struct ImportNodeRecord {
    std::vector<std::string> lines;
    int32_t imageIndex = -1;
    TImportNode* node = nullptr;
    // Only in an export tree: the source-tree node a tag was copied from.
    TImportNode* sourceNode = nullptr;

    // The value of the first line whose key is exactly `key`, or empty.
    std::string Value(std::string_view key) const;
    bool Has(std::string_view key) const;
    // Replaces the value of the first such line, or appends "key=value".
    void SetValue(std::string_view key, std::string_view value);
};

// Key and value of a line; a line without "=" is all key.
std::pair<std::string_view, std::string_view> SplitRecordLine(std::string_view line);

class TImportRecordList {
public:
    ImportNodeRecord* Add(std::vector<std::string> lines, int32_t imageIndex);
    // Frees the record; false when it is not in the list.
    bool Remove(const ImportNodeRecord* record);
    void Clear() { records_.clear(); }
    size_t Size() const { return records_.size(); }

private:
    std::vector<std::unique_ptr<ImportNodeRecord>> records_;
};

}  // namespace qrv::util
