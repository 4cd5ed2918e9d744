#include "app/MainFormFactory.h"

#include <iostream>

namespace qrv::app {

std::unique_ptr<IMainWindow> TMainFormFactory::CreateMainWindow() {
    TMainFormServices services;
    services.Boxes = &boxes_;
    services.Dialogs = &dialogs_;
    services.Tray = &tray_;
    services.LogError = [this](const std::string& line) {
        app_.Runtime.Router.LogServerMessage(line, "err", "Server");
        std::cerr << "qrv: " << line << "\n";
    };
    auto form = std::make_unique<TMainForm>(app_, services);
    dialogs_.Bind(&form->Controller());
    return form;
}

}  // namespace qrv::app
