#include "app/MainFormFactory.h"

#include <iostream>

namespace qrv::app {

std::unique_ptr<IMainWindow> TMainFormFactory::CreateMainWindow() {
    if (!sides_) sides_ = std::make_unique<TServerSides>(app_);
    TMainFormServices services;
    services.Serving = sides_.get();
    services.Boxes = &boxes_;
    services.Dialogs = &dialogs_;
    services.Tray = &tray_;
    services.ServiceRunning = ServiceRunning;
    services.ConfirmStopWithClients = ConfirmStopWithClients;
    services.LogError = [this](const std::string& line) {
        app_.Runtime.Router.LogServerMessage(line, "err", "Server");
        std::cerr << "qrv: " << line << "\n";
    };
    auto form = std::make_unique<TMainForm>(app_, services);
    dialogs_.Bind(form->Controller(), *form);
    import_ = std::make_unique<TImportWizardPort>(form->Controller(), form.get(), dialogs_.Editors());
    form->Controller().Ports.Import = import_.get();
    TMainForm* shown = form.get();
    form_ = shown;
    tray_.SetShowHandler([shown] { shown->Controller().ShClick(); });
    return form;
}

}  // namespace qrv::app
