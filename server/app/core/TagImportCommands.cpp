#include "app/core/MainWindowController.h"

namespace qrv::app {

void TMainWindowController::ImportTagsIntoDevice(bool automatic) {
    config::TreeNode* device = FindSelectedDevice();
    if (!device) return ShowServerMessage(T("Текущее устройство не определено"));
    if (!Ports.Import || device->Properties().Value("Category") != "Device") return;
    // The wizard works on the shown element: from an element below the
    // device, the device is shown first.
    if (device != SelectedTreeNode) ShowTreeNode(device);
    const std::string protocol = device->Properties().Value("SubTypeDevice");
    // The automatic entry is offered only where a utility gives the tags.
    if (automatic && !App.Catalogue.PluginUsesImportUtility(protocol)) return;
    config::TreeNode* bus = device->Parent();
    tmDesignTimeTimer.SetEnabled(false);
    Ports.Import->RunTagImportWizard(protocol, device->Properties().Value("NameDevice"),
                                     App.Catalogue.GetPluginImportTemplates(protocol), automatic);
    tmDesignTimeTimer.SetEnabled(true);
    // The device may have been rebuilt as the last child of its node.
    config::TreeNode* shown = bus ? (bus->LastChild() ? bus->LastChild() : bus) : nullptr;
    if (!shown) return;
    Config.MainTree.SetExpanded(shown, true);
    ShowTreeNode(shown);
}

void TMainWindowController::acDriverConstructorExecute() {
    if (Ports.Import) Ports.Import->ShowImportStep3();
}

}  // namespace qrv::app
