#pragma once
// What the configuration model asks of its surroundings. The application
// implements these; tests record or fake them. All calls come from the
// thread that owns the main window.
#include <string>
#include <string_view>

namespace qrv::config {

// Translation of the program's Russian source literals (UTF-8 in and out).
class TextTranslator {
public:
    virtual ~TextTranslator() = default;
    virtual std::string TranslateText(std::string_view literal) const = 0;
};

// Calls into the main window.
class MainWindowCalls {
public:
    virtual ~MainWindowCalls() = default;
    // Modal box with an OK button captioned with the product name.
    virtual void ShowServerMessage(const std::string& text) = 0;
    // Plain modal message box.
    virtual void ShowMessageBox(const std::string& text) = 0;
    // Lets pending window messages through.
    virtual void ProcessAppMessages() = 0;
    virtual void ShowEditControls() = 0;
    virtual void HideEditControls() = 0;
    // Forget the cached references to the selected node and its owners
    // (communication node, device, group, shown element), which may point
    // into nodes that are about to be freed.
    virtual void ForgetSelection() = 0;
    // Forget the element whose property page is shown.
    virtual void ForgetShownElement() = 0;
    // Forget the remembered rows of the selection (row number 0, index -1).
    virtual void ResetSelectionCache() = 0;
};

// Questions to the plug-in catalogue. Names are compared without regard to
// letter case; an unknown name answers false, no catalogue answers true.
class PluginCatalogue {
public:
    virtual ~PluginCatalogue() = default;
    virtual bool PluginHasImportTemplates(std::string_view protocol) const = 0;
    virtual bool PluginHasExportTemplates(std::string_view protocol) const = 0;
    virtual bool PluginUsesImportUtility(std::string_view protocol) const = 0;
};

}  // namespace qrv::config
