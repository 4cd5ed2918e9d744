#pragma once
// The import-template editor without its window: the working list of the
// template's properties (the four standard ones and one per attribute node
// child), the template text read into it and built from it, the rows of the
// property grid made from it and read back into it (a changed switch
// rebuilds the rows), and the script values split around their header line.
#include <array>
#include <string>
#include <vector>

#include "config/PropertyList.h"
#include "model/ProgramServices.h"
#include "model/XmlNode.h"
#include "propertygrid/PropertyGrid.h"

namespace qrv::drivercraft {

struct TemplateAttributeEntry {
    std::string Name;
    bool IsField = false;
    bool IsScript = false;
};

class TemplateEditorLogic {
public:
    TemplateEditorLogic(const ProgramServices& services, const DK::XML_N& attributes);

    // The template's fields outside the grid.
    std::string Name, Comment, Util, DeviceProperty;
    bool UseUtil = false;

    config::TPropertyList& WorkList() { return work_; }
    const std::vector<TemplateAttributeEntry>& Attributes() const { return attributes_; }

    // A text that is no JSON, or lacks "Template" or "Properties", changes nothing.
    void LoadTemplateText(const std::string& text);
    std::string BuildTemplateText() const;

    // The rows of every property from the working list (switches normalised
    // to "True" or "False" first) and the switch states they were made with.
    void BuildTemplateRows(TFieldList& fields);
    // The grid's values into the working list; true when a switch changed
    // and the rows were made anew.
    bool ReadTemplateRows(TFieldList& fields);

    // The stored script of a row as the script editor takes it: the header
    // line ("--" and the property name) taken off, and the CSV column and
    // allowed values of that property; PutBack restores the header.
    struct ScriptParts {
        std::string Header;  // "DATATYPE " for "--DATATYPE "; empty without a header line
        std::string Body;    // the stored form of the script without its header
        std::string CsvField;
        std::vector<std::string> Attributes;
    };
    ScriptParts SplitScript(const std::string& value) const;
    static std::string PutBackScript(const ScriptParts& parts, const std::string& edited);

private:
    void PropertyRows(TFieldList& fields, size_t& row, const std::string& property, const std::string& category,
                      const char* valueChoices, bool& isField, bool& isScript);
    bool ReadProperty(TFieldList& fields, size_t& row, const std::string& property, bool& isField, bool& isScript);

    const ProgramServices& services_;
    config::TPropertyList work_;
    std::vector<TemplateAttributeEntry> attributes_;
    std::vector<std::string> attributeComments_;
    // IDENT's script switch, then field and script switches of DATATYPE, ACCESS and COMMENT.
    bool identIsScript_ = false;
    std::array<bool, 3> isField_{}, isScript_{};
};

}  // namespace qrv::drivercraft
