#pragma once
// The dialogs the main window's commands and property grid open, each the
// program's own form: the program script editor over the window's tree and
// fonts, the edit-lock and password entries, the scale calculator, the
// fonts dialog, and the utility that edits a plug-in property. They are
// bound to the window once it is made; a dialog asked for before that is
// a fault of the program, not a dialog that quietly did not open.
#include <memory>
#include <string>

#include "app/core/MainWindowController.h"
#include "app/core/WindowPorts.h"
#include "dialogs/DialogServices.h"
#include "editors/ScriptEditors.h"

class QWidget;

namespace qrv::app {

class TProgramDialogs : public IMainDialogs {
public:
    void Bind(TMainWindowController& window, QWidget& form);

    std::string EditProgramScript(const std::string& text) override;
    std::string SetEditLockPassword(const std::string& text) override;
    std::string EnterPasswordOrHex(const std::string& text) override;
    std::string EnterPasswordTwice(const std::string& text) override;
    std::string RunCalcScaleDialog(const std::string& scale) override;
    std::string RunEditFontsDialog(const std::string& text) override;
    std::string EditPropertyByUtility(const std::string& text, const std::string& param1, const std::string& param2,
                                      const std::string& param3, const std::string& param4) override;

    // The script editors' settings, kept for the program run.
    editors::TEditorsContext* Editors() { return editors_.get(); }

private:
    TMainWindowController& Window() const;

    TMainWindowController* window_ = nullptr;
    std::unique_ptr<editors::TEditorsContext> editors_;
    dialogs::TDialogServices settings_;
};

}  // namespace qrv::app
