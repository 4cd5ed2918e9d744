#pragma once
// What the settings dialogs (bulk settings, extended properties, fonts,
// About) take from the program besides the main window's host: its
// settings, folders and texts, the modified mark without an undo step,
// and the ports through which they open files and addresses, which tests
// replace.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/FieldSet.h"
#include "config/WindowSettings.h"
#include "dialogs/core/DialogHost.h"

class QWidget;

namespace qrv::dialogs {

struct TDialogServices {
    IDialogHost* Host = nullptr;
    config::WindowSettings* Settings = nullptr;
    config::TPropertyGridGlobals* GridGlobals = nullptr;
    std::string DataFolder;
    std::string ProgramFolder;
    std::string UiLanguage = "ru";
    std::string ProgramVersion;
    // The modified flag with Save enabled, no undo step.
    std::function<void()> SetModified;
    // A file to open or to save (empty: cancelled), starting in `folder`,
    // with the filter and default extension given.
    std::function<QString(QWidget* parent, bool save, const QString& folder, const QString& filter,
                          const QString& extension)>
        ChooseFile;
    // The "open" verb of the desktop on a path or an address.
    std::function<void(const QString&)> Open;
    // The main window's width nudge after a status-bar font change.
    std::function<void()> NudgeMainFormWidth;
    // The main window itself, for the fonts that go on its controls.
    QWidget* MainWindow = nullptr;
    // The HTML text window on a list of lines (EditHtmlText).
    std::function<void(std::vector<std::string>&)> ShowHtmlText;
    // The main property grid's font.
    std::function<void(const config::FontSetting&)> SetPropertyTreeFont;

    // The file dialog of the toolkit and the desktop's opener.
    static TDialogServices WithToolkitPorts();
};

// The host's translation as a text translator for the property grids.
class THostTranslator : public config::TextTranslator {
public:
    explicit THostTranslator(IDialogHost& host) : host_(host) {}
    std::string TranslateText(std::string_view literal) const override { return host_.TranslateText(literal); }

private:
    IDialogHost& host_;
};

}  // namespace qrv::dialogs
