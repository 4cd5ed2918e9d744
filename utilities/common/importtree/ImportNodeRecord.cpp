/*
 * Finds values by scanning a record's lines from the start, splitting each one as it goes. No
 * index is kept, so the lines may be changed directly between calls. The list holds its records by
 * unique pointer, so their addresses stay the same while it grows.
 */
#include "ImportNodeRecord.h"

#include <algorithm>

namespace qrv::util {
namespace {

// Index of the first line with the key, or the number of lines.
size_t FindLine(const std::vector<std::string>& lines, std::string_view key) {
    size_t i = 0;
    while (i < lines.size() && SplitRecordLine(lines[i]).first != key) ++i;
    return i;
}

}  // namespace

// Only the first "=" separates: Name=a=b gives the key Name and the value a=b. Both parts are
// views into the line and last no longer than its text.
std::pair<std::string_view, std::string_view> SplitRecordLine(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return {line, {}};
    return {line.substr(0, eq), line.substr(eq + 1)};
}

// An absent key and an empty value look the same here; Has tells them apart.
std::string ImportNodeRecord::Value(std::string_view key) const {
    const size_t i = FindLine(lines, key);
    return i < lines.size() ? std::string(SplitRecordLine(lines[i]).second) : std::string();
}

bool ImportNodeRecord::Has(std::string_view key) const { return FindLine(lines, key) < lines.size(); }

void ImportNodeRecord::SetValue(std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    const size_t i = FindLine(lines, key);
    if (i < lines.size())
        lines[i] = std::move(line);
    else
        lines.push_back(std::move(line));
}

ImportNodeRecord* TImportRecordList::Add(std::vector<std::string> lines, int32_t imageIndex) {
    auto record = std::make_unique<ImportNodeRecord>();
    record->lines = std::move(lines);
    record->imageIndex = imageIndex;
    records_.push_back(std::move(record));
    return records_.back().get();
}

bool TImportRecordList::Remove(const ImportNodeRecord* record) {
    const auto it = std::find_if(records_.begin(), records_.end(), [record](const auto& r) { return r.get() == record; });
    if (it == records_.end()) return false;
    records_.erase(it);
    return true;
}

}  // namespace qrv::util
