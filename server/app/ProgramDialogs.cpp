/*
 * Bind() stores the window and prepares the services, and each dialog then goes through Window(),
 * which throws if no window is bound. The texts are passed on to the dialog functions and their
 * results returned as they come.
 */
#include "app/ProgramDialogs.h"

#include <stdexcept>

#include "app/QtTreeDialogs.h"
#include "app/core/UtilityPropertyEditing.h"
#include "dialogs/EditFonts.h"
#include "dialogs/ValueForms.h"
#include "dialogs/core/PasswordEntry.h"

namespace qrv::app {

void TProgramDialogs::Bind(TMainWindowController& window, QWidget& form) {
    window_ = &window;
    // Made once: a second Bind() replaces the window and the settings but keeps the editors'
    // context with what it holds.
    if (!editors_)
        editors_ = std::make_unique<editors::TEditorsContext>(window.App.Scripts, window.App.Translator,
                                                              *window.Ports.Boxes);
    settings_ = WindowDialogServices(window, &form);
}

TMainWindowController& TProgramDialogs::Window() const {
    if (!window_) throw std::logic_error("a dialog of the main window was asked for before the window was made");
    return *window_;
}

std::string TProgramDialogs::EditProgramScript(const std::string& text) {
    TMainWindowController& window = Window();
    // Set again before each opening, so the editor works with the window's present tree, fonts and
    // help.
    editors_->TagSource = &window.GetScriptTagTree();
    editors_->Fonts = window.Settings.Fonts;
    editors_->Help = window.Ports.Help;
    return editors::EditProgramScript(*editors_, text);
}

std::string TProgramDialogs::SetEditLockPassword(const std::string& text) {
    return dialogs::SetEditLockPassword(Window().Dialogs, text);
}

std::string TProgramDialogs::EnterPasswordOrHex(const std::string& text) {
    return dialogs::EnterPasswordOrHex(Window().Dialogs, text);
}

std::string TProgramDialogs::EnterPasswordTwice(const std::string& text) {
    return dialogs::EnterPasswordTwice(Window().Dialogs, text);
}

std::string TProgramDialogs::RunCalcScaleDialog(const std::string& scale) {
    return dialogs::RunCalcScaleDialog(Window().Dialogs, scale);
}

std::string TProgramDialogs::RunEditFontsDialog(const std::string& text) {
    // Called just for its check, since settings_ would be used here without any sign that Bind()
    // had not run.
    Window();  // the settings are the bound window's
    return dialogs::RunEditFontsDialog(settings_, text);
}

std::string TProgramDialogs::EditPropertyByUtility(const std::string& text, const std::string&,
                                                   const std::string& param2, const std::string& param3,
                                                   const std::string&) {
    // The first and last parameters are not used. The full name is needed because the method hides
    // the free function of the same name.
    return qrv::app::EditPropertyByUtility(Window(), text, param2, param3);
}

}  // namespace qrv::app
