#pragma once
// Makes the program's main window, with what surrounds it in this build.
#include <memory>

#include "app/ImportWizardPort.h"
#include "app/MainForm.h"
#include "app/ProgramDialogs.h"
#include "app/QrvApplication.h"
#include "app/QtTrayIcon.h"
#include "app/ServerSides.h"
#include "app/start/ProgramStart.h"
#include "qtapp/QtTranslations.h"

namespace qrv::app {

class TMainFormFactory : public IMainWindowFactory {
public:
    TMainFormFactory(TQtApplicationOwner& application, TAppContext& app, IMessageBoxes& boxes)
        : application_(application), app_(app), boxes_(boxes) {}

    // The toolkit's own dialogs then speak the user-interface language.
    void InitApplication() override {
        application_.Ensure();
        qtapp::LoadQtTranslations(app_.Settings.UiLanguage);
    }
    std::unique_ptr<IMainWindow> CreateMainWindow() override;
    // A window closed before the loop (the session ended during the start)
    // leaves nothing to run.
    void RunMessageLoop() override {
        if (form_ && form_->Closed()) return;
        application_.Ensure().exec();
    }

    // Of the service build; set before the window is made.
    std::function<bool()> ServiceRunning;
    bool ConfirmStopWithClients = false;

private:
    TQtApplicationOwner& application_;
    TAppContext& app_;
    IMessageBoxes& boxes_;
    TProgramDialogs dialogs_;
    TQtTrayIcon tray_;
    // Made with the first window; kept for the program's life.
    std::unique_ptr<TServerSides> sides_;
    TMainForm* form_ = nullptr;
    std::unique_ptr<TImportWizardPort> import_;
};

}  // namespace qrv::app
