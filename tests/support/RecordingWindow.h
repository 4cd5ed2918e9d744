#pragma once
// A main window that records the texts of its boxes and does nothing else.
#include <string>
#include <vector>

#include "config/ConfigHooks.h"

class TRecordingWindow : public qrv::config::MainWindowCalls {
public:
    void ShowServerMessage(const std::string& text) override { serverMessages.push_back(text); }
    void ShowMessageBox(const std::string& text) override { messageBoxes.push_back(text); }
    void ProcessAppMessages() override {}
    void ShowEditControls() override {}
    void HideEditControls() override {}
    void ForgetSelection() override {}
    void ForgetShownElement() override {}
    void ResetSelectionCache() override {}

    std::vector<std::string> serverMessages;
    std::vector<std::string> messageBoxes;
};
