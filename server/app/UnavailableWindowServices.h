#pragma once
// The dialogs and the notification area of a build that has none yet: each
// dialog leaves the text it was given, as a cancelled one does, and says on
// stderr that it did not open; the tray icon is never there.
#include <iostream>
#include <memory>
#include <string>

#include "app/core/MainWindowController.h"
#include "app/core/UtilityPropertyEditing.h"
#include "app/core/WindowPorts.h"
#include "dialogs/ValueForms.h"
#include "dialogs/core/PasswordEntry.h"
#include "editors/ScriptEditors.h"

namespace qrv::app {

class TUnavailableDialogs : public IMainDialogs {
public:
    std::string EditProgramScript(const std::string& t) override { return Refuse("EditProgramScript", t); }
    std::string SetEditLockPassword(const std::string& t) override { return Refuse("SetEditLockPassword", t); }
    std::string EnterPasswordOrHex(const std::string& t) override { return Refuse("EnterPasswordOrHex", t); }
    std::string EnterPasswordTwice(const std::string& t) override { return Refuse("EnterPasswordTwice", t); }
    std::string RunCalcScaleDialog(const std::string& t) override { return Refuse("RunCalcScaleDialog", t); }
    std::string RunEditFontsDialog(const std::string& t) override { return Refuse("RunEditFontsDialog", t); }
    std::string EditPropertyByUtility(const std::string& t, const std::string&, const std::string&,
                                      const std::string&, const std::string&) override {
        return Refuse("EditPropertyByUtility", t);
    }

private:
    static std::string Refuse(const char* dialog, const std::string& text) {
        std::cerr << "qrv: " << dialog << " not opened: this build has no such dialog\n";
        return text;
    }
};

// The dialogs of this build: a plug-in property is edited through its
// utility over the main window once the window is bound, a script in the
// program script editor, which shows the window's tree and fonts, and the
// password fields and the scale calculator through the window's dialogs
// context; the others are not there yet.
class TProgramDialogs : public TUnavailableDialogs {
public:
    void Bind(TMainWindowController* window) {
        window_ = window;
        // The editors keep their settings for the program run.
        if (window && !editors_)
            editors_ = std::make_unique<editors::TEditorsContext>(window->App.Scripts, window->App.Translator,
                                                                  *window->Ports.Boxes);
    }
    std::string EditProgramScript(const std::string& t) override {
        if (!window_ || !editors_) return TUnavailableDialogs::EditProgramScript(t);
        editors_->TagSource = &window_->GetScriptTagTree();
        editors_->Fonts = window_->Settings.Fonts;
        editors_->Help = window_->Ports.Help;
        return editors::EditProgramScript(*editors_, t);
    }
    editors::TEditorsContext* Editors() { return editors_.get(); }
    std::string SetEditLockPassword(const std::string& t) override {
        return window_ ? dialogs::SetEditLockPassword(window_->Dialogs, t) : TUnavailableDialogs::SetEditLockPassword(t);
    }
    std::string EnterPasswordOrHex(const std::string& t) override {
        return window_ ? dialogs::EnterPasswordOrHex(window_->Dialogs, t) : TUnavailableDialogs::EnterPasswordOrHex(t);
    }
    std::string EnterPasswordTwice(const std::string& t) override {
        return window_ ? dialogs::EnterPasswordTwice(window_->Dialogs, t) : TUnavailableDialogs::EnterPasswordTwice(t);
    }
    std::string RunCalcScaleDialog(const std::string& t) override {
        return window_ ? dialogs::RunCalcScaleDialog(window_->Dialogs, t) : TUnavailableDialogs::RunCalcScaleDialog(t);
    }
    std::string EditPropertyByUtility(const std::string& t, const std::string& p1, const std::string& p2,
                                      const std::string& p3, const std::string& p4) override {
        if (!window_) return TUnavailableDialogs::EditPropertyByUtility(t, p1, p2, p3, p4);
        return qrv::app::EditPropertyByUtility(*window_, t, p2, p3);
    }

private:
    TMainWindowController* window_ = nullptr;
    std::unique_ptr<editors::TEditorsContext> editors_;
};

class TNoTrayIcon : public ITrayIcon {
public:
    bool NotifyTray(int) override { return false; }
};

}  // namespace qrv::app
