#pragma once
// What the main window's controller asks of the windows around it: input
// boxes, the node dialogs, the template editor, the page editor and the
// open dialog. Tests answer with fakes; the program with its forms.
#include <string>
#include <vector>

#include "model/DescriptionPages.h"
#include "model/ProtocolTree.h"
#include "model/XmlNode.h"

namespace qrv::drivercraft {

// Operations of the several-nodes dialog.
enum NodesOperation { NodesCopy = 0, NodesCut = 1, NodesDelete = 2 };

class ConstructorDialogs {
public:
    virtual ~ConstructorDialogs() = default;
    // An input box; false when it was cancelled (the text then stays).
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& text) = 0;
    // The ticked children of `parent` in the dialog's order; empty when none
    // was ticked or the dialog was left.
    virtual std::vector<TreeNode*> ShowNodesOperationDialog(ProtocolTree& tree, TreeNode* parent,
                                                            NodesOperation operation) = 0;
    // The number of copies of "Дублирование тега"; 0 for "Нет" or Escape.
    virtual int AskDuplicateCount() = 0;
    // The group-operations dialog on the node; true when it ended with
    // "Готово" after writing its results back into the tree.
    virtual bool ShowCopyGroupDialog(ProtocolTree& tree, TreeNode* node, int operation) = 0;
    // The import-template editor ("Создание шаблона" when `create`); true on
    // OK with both texts holding the result.
    virtual bool RunTemplateDialog(bool create, const std::string& tagName, std::string& templateText,
                                   std::string& useTemplate, const DK::XML_N& properties,
                                   const DK::XML_N& deviceProperties) = 0;
    // The HTML text window on the lines; they change only when it was accepted.
    virtual void EditHtmlText(PageLines& lines) = 0;
    // The open dialog of packages in `folder`; empty when nothing was chosen.
    virtual std::string ChooseProtocolFile(const std::string& folder) = 0;
};

}  // namespace qrv::drivercraft
