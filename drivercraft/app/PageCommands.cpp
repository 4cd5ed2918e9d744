// The description pages, the import template of a dynamic tag and the
// code generation of the current node.
#include "app/DriverConstructor.h"
#include "model/KeyLines.h"
#include "model/NodeKinds.h"
#include "properties/PropertyColumns.h"
#include "properties/PropertyJson.h"

namespace qrv::drivercraft {

// Runs only for a dynamic tag with dialogs present. The dialog gets the rows as the list shows
// them, not the tag's stored text.
void DriverConstructor::EditTemplateImport() {
    TreeNode* tag = document_.Tree.CurrentNode;
    if (!tag || !dialogs_ || NodeCategory(tag) != CategoryDynamicTag) return;
    TPropertyList& list = tag->Properties();
    DK::XML_N properties("properties");
    DK::XML_N deviceProperties("devproperties");
    // The template device is optional; without it, or with no properties stored, the dialog
    // receives an empty node.
    if (templateDevice_) {
        const std::string text = templateDevice_->Properties().Value("Properties");
        if (!text.empty()) AddDevicePropertyNodes(services(), text, deviceProperties);
    }
    for (const PropertyRow& row : rows_.Rows) {
        DK::XML_N* prop = properties.AddChild("prop");
        prop->SetAttribute("name", row.Caption);
        prop->SetAttribute("value", row.At(ColumnValue));
        prop->SetAttribute("comment", row.At(ColumnComment));
    }
    std::string templateText = list.Value("Template");
    std::string useTemplate = list.Value("UseTemplate");
    // An empty template selects the create dialog, any other text the edit dialog.
    const bool create = templateText.empty();
    if (dialogs_->RunTemplateDialog(create, list.Value("NameInTree"), templateText, useTemplate, properties,
                                    deviceProperties)) {
        // Both texts were edited as local copies, so a cancelled dialog leaves the tag as it was.
        WriteKey(list, "UseTemplate", useTemplate);
        WriteKey(list, "Template", templateText);
    }
}

// Hands over the document's own page, so edits land in it directly.
void DriverConstructor::EditPage(PackageTextIndex page) {
    if (dialogs_) dialogs_->EditHtmlText(document_.Pages[page]);
}

void DriverConstructor::GenerateCode() {
    // Needs at least one property row and a viewer to show the result in.
    if (rows_.Rows.empty() || !viewer_) return;
    GeneratePropertyCode(rows_, document_.Tree.CurrentNode, services(), *viewer_);
}

}  // namespace qrv::drivercraft
