#pragma once
// TPropertyList: the settings of one tree element as ordered "Name=Value"
// lines (UTF-8). Duplicates are allowed; reads and writes find the first
// line whose name matches without regard to letter case.
#include <string>
#include <string_view>
#include <vector>

namespace qrv::config {

// A flag as the lists write it.
inline const char* BoolText(bool value) { return value ? "true" : "false"; }

class TPropertyList {
public:
    TPropertyList() = default;
    explicit TPropertyList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    const std::vector<std::string>& Lines() const { return lines_; }
    size_t Count() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    const std::string& Line(size_t index) const { return lines_.at(index); }

    void AddLine(std::string line) { lines_.push_back(std::move(line)); }
    void SetLine(size_t index, std::string line) { lines_.at(index) = std::move(line); }
    void Clear() { lines_.clear(); }

    // The value of the first line with that name; empty when there is none.
    // A line without "=" has an empty name and is never found.
    std::string Value(std::string_view name) const;
    // A non-empty value replaces the first such line in place (or appends
    // one); an empty value deletes the first such line.
    void SetValue(std::string_view name, std::string_view value);
    // Position of the first line with that name, or -1.
    int IndexOfName(std::string_view name) const;

    // Text before the first "=" (empty without "="), and after it.
    static std::string_view NameOf(std::string_view line);
    static std::string_view ValueOf(std::string_view line);

    bool operator==(const TPropertyList&) const = default;

private:
    std::vector<std::string> lines_;
};

}  // namespace qrv::config
