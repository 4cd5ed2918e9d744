// What other parts of the program ask of the main window.
#include "app/core/MainWindowController.h"

namespace qrv::app {

void TMainWindowController::NudgeMainFormWidth() {
    const int width = Ports.View->Width();
    Ports.View->SetWidth(width + 1);
    Ports.View->SetWidth(width);
}

config::TreeNode* TMainWindowController::FindLevel2Ancestor(config::TreeNode* node) {
    if (!node) return nullptr;
    int level = node->Level();
    if (level < 2) return nullptr;
    for (; level > 2; --level) node = node->Parent();
    return node;
}

int TMainWindowController::CountDeviceSubDevices() const {
    const config::TreeNode* device = FindSelectedDevice();
    if (!device) return 0;
    int count = 0;
    for (const config::TreeNode* child = device->FirstChild(); child; child = child->NextSibling())
        if (child->Properties().Value("Category") == "SubDevice") ++count;
    return count;
}

bool TMainWindowController::DeviceHasSubDevice(const std::string& name) const {
    const config::TreeNode* device = FindSelectedDevice();
    if (!device) return false;
    for (const config::TreeNode* child = device->FirstChild(); child; child = child->NextSibling())
        if (child->Properties().Value("Category") == "SubDevice" && child->Properties().Value("NameSubDevice") == name)
            return true;
    return false;
}

}  // namespace qrv::app
