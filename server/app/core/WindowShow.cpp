// What the main window does each time it is shown, its texts, and going
// into the notification area.
#include "app/core/MainWindowController.h"
#include "app/core/WindowTexts.h"
#include "runtime/MessageTexts.h"

namespace qrv::app {

namespace {

constexpr std::string_view Dots = "...";

bool EndsWithDots(std::string_view text) {
    // The length is compared first because the subtraction is unsigned and would wrap round for a
    // text shorter than the dots.
    return text.size() >= Dots.size() && text.substr(text.size() - Dots.size()) == Dots;
}

}  // namespace

// Captions are set at every show, the rest of the inner block at the first one only. A first show
// with start parameters returns early, so it neither starts the design timer nor closes the popup
// panel.
void TMainWindowController::FormShow() {
    ApplyWindowCaptions();
    if (FirstShow) {
        FirstShow = false;
        if (IsStartedWithParameters()) return;
        if (Actions.acStart.Enabled()) {
            Ports.Grid->Fields().RefreshFields();
            ShowTreeNode(Config.MainTree.GetFirst());
            tmDesignTimeTimer.SetEnabled(true);
        }
    }
    Ports.Notice->ClosePopupPanel();
}

// Works from the source texts and not from the captions on screen, so it can run again without
// translating a translation.
void TMainWindowController::ApplyWindowCaptions() {
    LoadMessageTexts(App.Core);
    IMainView& view = *Ports.View;
    const TTranslate translate = [this](std::string_view text) { return T(text); };
    view.SetControlCaption("SeparatorMode", SeparatorModeCaption(translate, [&view](const std::string& text) {
                               return view.TextWidth(text);
                           }));
    for (const auto& [action, text] : RibbonActionTexts(Actions)) action->SetCaption(T(text));
    for (const auto& [name, text] : ControlTexts()) view.SetControlCaption(name, T(text));
    for (const auto& [item, text] : MenuItemTexts(Menus)) {
        const std::string_view source(text);
        // The translator gets the text without its dots: "Удалить несколько..." is looked up as
        // "Удалить несколько" and the dots are added to the result. Ribbon captions such as
        // "Сохранить как..." are looked up whole.
        item->SetCaption(EndsWithDots(source) ? T(source.substr(0, source.size() - Dots.size())) + std::string(Dots)
                                              : T(source));
    }
    const auto columns = [this](const std::vector<const char*>& texts) {
        std::vector<std::string> captions;
        for (const char* text : texts) captions.push_back(T(text));
        return captions;
    };
    view.SetColumnCaptions("lvTegs", columns(TagListColumns));
    view.SetColumnCaptions("lvRunTime", columns(RunTimeListColumns));
}

bool TMainWindowController::ApplicationEvents1Minimize() { return HideToTray(); }

bool TMainWindowController::ApplicationEvents2Minimize() { return HideToTray(); }

// The handler that runs first clears the flag, so the icon is added once.
bool TMainWindowController::HideToTray() {
    if (!MinimizeToTray) return false;
    MinimizeToTray = false;
    return HideBehindTrayIcon();
}

// Hidden only behind an icon that brings it back: where the desktop has no
// notification area the window stays as it is, shown or minimised.
bool TMainWindowController::HideBehindTrayIcon() {
    // Both calls must succeed before the window is hidden. If the first fails, the second is not
    // made.
    if (!Ports.Tray->NotifyTray(0) || !Ports.Tray->NotifyTray(1)) return false;
    Ports.View->HideWindow();
    return true;
}

void TMainWindowController::MoveMainFormOffScreen() {
    if (!IsStartedWithParameters()) return;
    IMainView& view = *Ports.View;
    // The value -1 means that no position is remembered yet. Without this test a second call would
    // store the off-screen top as the place to return to.
    if (RememberedWindowTop == -1) RememberedWindowTop = view.Placement().Top;
    // A top equal to the screen height puts the window just below the last visible row.
    view.SetTop(view.ScreenHeight());
}

// Returns whether the timer was running, so that the caller can put back that state instead of
// starting a timer that was off.
bool TMainWindowController::SuspendDesignTimeTimer() {
    const bool enabled = tmDesignTimeTimer.Enabled();
    tmDesignTimeTimer.SetEnabled(false);
    return enabled;
}

void TMainWindowController::FullCollapseTimerTimer() {
    // Switched off first, which makes each start of the timer good for one collapse.
    FullCollapseTimer.SetEnabled(false);
    config::ObjectTree& tree = Config.MainTree;
    for (config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) tree.SetExpanded(n, false);
    Ports.View->CollapseTrees(IsServerRunning());
}

}  // namespace qrv::app
