#include "config/PropertyList.h"

#include "config/TextCase.h"

namespace qrv::config {

std::string_view TPropertyList::NameOf(std::string_view line) {
    const size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

std::string_view TPropertyList::ValueOf(std::string_view line) {
    const size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
}

int TPropertyList::IndexOfName(std::string_view name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].find('=') == std::string::npos) continue;
        if (TextEqualsNoCase(NameOf(lines_[i]), name)) return int(i);
    }
    return -1;
}

std::string TPropertyList::Value(std::string_view name) const {
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : std::string(ValueOf(lines_[size_t(index)]));
}

void TPropertyList::SetValue(std::string_view name, std::string_view value) {
    const int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0) lines_.erase(lines_.begin() + index);
        return;
    }
    std::string line = std::string(name) + "=" + std::string(value);
    if (index >= 0)
        lines_[size_t(index)] = std::move(line);
    else
        lines_.push_back(std::move(line));
}

}  // namespace qrv::config
