#pragma once
// The program's message boxes on the toolkit's: no owner window, every one
// captioned with the product name, the plain box too.
#include "app/QrvApplication.h"
#include "app/start/MessageBoxes.h"
#include "core/TextCatalogue.h"

namespace qrv::app {

class TQtMessageBoxes : public IMessageBoxes {
public:
    TQtMessageBoxes(TQtApplicationOwner& application, const TTextCatalogue& texts)
        : application_(application), texts_(texts) {}

    void ShowServerMessage(const std::string& text) override;
    void ShowMessageBox(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    TAnswer AskYesNoCancel(const std::string& question) override;

private:
    TQtApplicationOwner& application_;
    const TTextCatalogue& texts_;
};

}  // namespace qrv::app
