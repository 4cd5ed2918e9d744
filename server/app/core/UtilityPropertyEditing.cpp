/*
 * Lets the import module edit one property text for the main window's grid. The edit function
 * fills a context with the window's folders, its translator and a port, then passes it on with the
 * grid's property list. While that call runs, requests about the window come back through the
 * port, which forwards them to the controller or to its view.
 */
#include "app/core/UtilityPropertyEditing.h"

#include "app/core/MainWindowController.h"
#include "import/core/ImportUtility.h"

namespace qrv::app {

namespace {

class TMainWindowUtilityPort : public import::IUtilityWindowPort {
public:
    explicit TMainWindowUtilityPort(TMainWindowController& window) : window_(window) {}
    void ShowServerMessage(const std::string& text) override { window_.ShowServerMessage(text); }
    void ProcessAppMessages() override { window_.ProcessAppMessages(); }
    void HideMainWindow() override { window_.Ports.View->HideWindow(); }
    void RestoreMainWindow() override { window_.Ports.View->BringToFront(); }
    // The grid's editing has no window of its own to disable.
    void SetStepWindowEnabled(bool) override {}
    void SetMainFormEnabled(bool enabled) override { window_.Ports.View->SetWindowEnabled(enabled); }

private:
    TMainWindowController& window_;
};

}  // namespace

std::string EditPropertyByUtility(TMainWindowController& window, const std::string& text,
                                  const std::string& utility, const std::string& command) {
    // The context holds plain pointers to this local port and to the window's translator, so
    // neither the context nor the port may be used after the call returns.
    TMainWindowUtilityPort port(window);
    import::TUtilityContext context;
    context.ProgramFolder = window.ExeDir;
    context.DataFolder = window.App.Settings.DataFolder;
    context.Translator = &window.App.Translator;
    context.Window = &port;
    return import::EditPropertyByUtility(context, text, utility, command, window.GridPropertyList);
}

}  // namespace qrv::app
