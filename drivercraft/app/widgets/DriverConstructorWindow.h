#pragma once
// Tdriverconstructor: the tool's main window over its controller. The tree
// (a QTreeView over the protocol tree), the nodeview with Apply and Cancel,
// the eight-column property list, the toolbar, the menus and the two
// timers; every event goes to the controller and the window then shows
// what the controller holds.
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "app/DriverConstructor.h"
#include "nodeview/PropertyPageState.h"
#include "model/ToolFonts.h"
#include "properties/PropertyCommands.h"
#include "properties/PropertyDialogs.h"
#include "propertygrid/PropertyGrid.h"

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QTreeView;
class QTreeWidget;

namespace qrv::drivercraft {

class ProtocolTreeModel;
class TNodeViewView;
class TCodeViewer;
class TPropertyTypeChooser;
class TChoiceForms;
struct TScriptEditorState;
class TToolScriptHost;

// Message boxes captioned "Drivercraft".
class BoxMessages : public ProgramMessages {
public:
    void ShowProgramMessage(const std::string& text) override;
    bool ConfirmMessage(const std::string& text) override;
    QuestionAnswer AskYesNoCancel(const std::string& text) override;
};

// The dialogs the controller asks for, on the tool's forms.
class WindowDialogs : public ConstructorDialogs {
public:
    WindowDialogs(const ProgramServices& services, std::string dataFolder, QWidget* owner);
    ~WindowDialogs() override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& text) override;
    std::vector<TreeNode*> ShowNodesOperationDialog(ProtocolTree& tree, TreeNode* parent,
                                                    NodesOperation operation) override;
    int AskDuplicateCount() override;
    bool ShowCopyGroupDialog(ProtocolTree& tree, TreeNode* node, int operation) override;
    bool RunTemplateDialog(bool create, const std::string& tagName, std::string& templateText,
                           std::string& useTemplate, const DK::XML_N& properties,
                           const DK::XML_N& deviceProperties) override;
    void EditHtmlText(PageLines& lines) override;
    std::string ChooseProtocolFile(const std::string& folder) override;

private:
    const ProgramServices& services_;
    std::string dataFolder_;
    QWidget* owner_;
    std::string openFolder_;
    std::unique_ptr<TScriptEditorState> scriptState_;
    std::unique_ptr<TToolScriptHost> scriptHost_;
    PropertyGridGlobals gridGlobals_;
};

class Tdriverconstructor : public QMainWindow {
    Q_OBJECT

public:
    // `dialogs` null: the window's own forms.
    Tdriverconstructor(ProgramServices services, DrivercraftFolders folders, ConstructorDialogs* dialogs = nullptr,
                       QWidget* parent = nullptr);
    ~Tdriverconstructor() override;

    DriverConstructor& Controller() { return *controller_; }
    QTreeView* Tree() const { return tree_; }
    ProtocolTreeModel* TreeModel() const { return model_; }
    // Runs a command of the controller and shows its outcome.
    void Run(const std::function<void()>& command);
    // Selects the node as a mouse click does (the menu only for the right button).
    void ClickNode(TreeNode* node, bool rightButton = false);
    // The context menu as it would pop up now, built anew.
    QMenu* BuildContextMenu(const ContextMenuState& state);
    void ShowView();

    QAction *tbNewProtocol, *tbOpenProtocol, *tbSaveProtocol, *tbSaveProtocolAs;
    QAction *tbAddDevice, *tbAddSubDevice, *tbAddGroup, *tbAddTag, *tbUndo, *tbRedo;
    QAction *tbEditLicenze, *tbEditDescriptionProtocol, *tbEditDescriptionDriver, *tbEditTemplateImport,
        *tbCodeGeneration;
    QAction *mmCreate, *mmOpen, *mmSave, *mmSaveInWorkFolder, *mmExit;
    QAction* mmReopenItems[ReopenList::kItems];
    QAction *mmEditLicenze, *mmEditProtocol, *mmEditDriver, *mmEditTemplatesImport, *mmEditTemplatesExport;
    QMenu* mmReopen;
    QPushButton *btnChange, *btnCancel, *btnDouble, *btnDelete, *btnAddOptionProperty, *btnEditProperty;
    QGroupBox *grbDevice, *grbBaseProperties, *grbPropertyes;
    QWidget* pnlProp;
    QTreeWidget* lvProperties;
    QTimer Timer1, ActionTimer;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BuildActions();
    void FillPropertyList();
    void SyncTreeSelection();
    // The view's expansion from the tree's flags, after the tree was rebuilt
    // or first shown; the scroll as it was before the rebuild.
    void TakeTreeExpansion();

    ProgramServices services_;
    ToolFonts fonts_;
    BoxMessages boxes_;
    std::unique_ptr<WindowDialogs> ownDialogs_;
    std::unique_ptr<TCodeViewer> viewer_;
    std::unique_ptr<DriverConstructor> controller_;
    std::unique_ptr<TPropertyTypeChooser> chooser_;
    std::unique_ptr<TChoiceForms> choiceForms_;
    std::unique_ptr<PropertyDialogs> propertyDialogs_;
    std::unique_ptr<PropertyListCommands> propertyCommands_;
    QTreeView* tree_ = nullptr;
    ProtocolTreeModel* model_ = nullptr;
    TNodeViewView* nodeviewView_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;
    bool treeRebuilt_ = false;
    int treeScroll_ = 0;
    // The current node last brought into view.
    const TreeNode* shownCurrent_ = nullptr;
    // The rows lvProperties shows.
    std::vector<PropertyRow> shownRows_;
};

}  // namespace qrv::drivercraft
