#pragma once
// What the plug-in catalogue and the configuration model need of the shell
// before the main window exists: translation through the program's text
// catalogue and the program's message boxes.
#include <string>
#include <string_view>

#include "app/start/MessageBoxes.h"
#include "config/ConfigHooks.h"
#include "core/TextCatalogue.h"

namespace qrv::app {

class TCatalogueTranslator : public config::TextTranslator {
public:
    explicit TCatalogueTranslator(const TTextCatalogue& texts) : texts_(texts) {}
    std::string TranslateText(std::string_view literal) const override {
        return texts_.TranslateTextUtf8(literal);
    }

private:
    const TTextCatalogue& texts_;
};

// The message boxes of the catalogue's reading at start; there is no window
// yet, so the window's own calls have nothing to act on.
class TStartWindowCalls : public config::MainWindowCalls {
public:
    // Null shows nothing.
    IMessageBoxes* Boxes = nullptr;

    void ShowServerMessage(const std::string& text) override {
        if (Boxes) Boxes->ShowServerMessage(text);
    }
    void ShowMessageBox(const std::string& text) override {
        if (Boxes) Boxes->ShowMessageBox(text);
    }
    void ProcessAppMessages() override {}
    void ShowEditControls() override {}
    void HideEditControls() override {}
    void ForgetSelection() override {}
    void ForgetShownElement() override {}
    void ResetSelectionCache() override {}
};

}  // namespace qrv::app
