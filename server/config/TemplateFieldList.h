#pragma once
// The fields of the import template being laid out by the import wizard
// (all but IDENT, DATATYPE, ACCESS and COMMENT), each with its two flags.
// An index outside 0..count-1 throws std::out_of_range.
#include <optional>
#include <string>
#include <vector>

namespace qrv::config {

struct TemplateField {
    std::string FieldName;
    bool IsField = false;   // the value comes from a CSV column
    bool IsScript = false;  // the value is converted by a script
};

class TemplateFieldList {
public:
    // Creates the list when it does not exist, else empties it.
    void ClearTemplateFields() { fields_.emplace().clear(); }
    // The list must exist (callers clear it first).
    void AddTemplateField(const std::string& name) { Fields().push_back(TemplateField{name}); }
    // 0 when the list does not exist.
    int GetTemplateFieldCount() const { return fields_ ? int(fields_->size()) : 0; }
    const std::string& GetTemplateFieldName(int index) const { return At(index).FieldName; }
    bool GetTemplateFieldIsField(int index) const { return At(index).IsField; }
    void SetTemplateFieldIsField(int index, bool on) { At(index).IsField = on; }
    bool GetTemplateFieldIsScript(int index) const { return At(index).IsScript; }
    void SetTemplateFieldIsScript(int index, bool on) { At(index).IsScript = on; }
    void FreeTemplateFields() { fields_.reset(); }
    bool Exists() const { return fields_.has_value(); }

private:
    std::vector<TemplateField>& Fields();
    const TemplateField& At(int index) const;
    TemplateField& At(int index);

    std::optional<std::vector<TemplateField>> fields_;
};

}  // namespace qrv::config
