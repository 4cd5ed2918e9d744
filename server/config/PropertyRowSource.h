#pragma once
// What a property grid shows as rows: categories of fields, each field
// with its name, its value text and, for a colour field, its colour. The
// server's field set and the design tool's grid both offer it, so that one
// widget shows either.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qrv::config {

// A category row and the fields under it, as indexes of fields.
struct TCategory {
    std::string Name;
    std::vector<size_t> Fields;
};

class PropertyRowSource {
public:
    virtual ~PropertyRowSource() = default;
    virtual const std::vector<TCategory>& Categories() const = 0;
    virtual size_t FieldCount() const = 0;
    virtual std::string FieldName(size_t field) const = 0;
    virtual std::string FieldText(size_t field) const = 0;
    // Red in the low byte, then green, then blue; none unless a colour field holds one.
    virtual std::optional<int64_t> FieldColor(size_t field) const = 0;
};

}  // namespace qrv::config
