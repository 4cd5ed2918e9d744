#pragma once
// TInitForm: the tag-loading progress window, a borderless band over the
// top of the main window that counts the tags loaded and initialised and
// closes itself a second after the build is finished. TInitProgress
// decides; this window shows.
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/core/InitProgress.h"
#include "app/core/WindowPorts.h"

namespace qrv::dialogs {

class TInitForm : public QDialog, public app::IInitProgressView {
    Q_OBJECT

public:
    static constexpr int FormWidth = 713;
    static constexpr int FormHeight = 92;
    static constexpr int ImageHeight = 57;

    TInitForm(const app::TInitProgressCounters& counters, std::function<bool()> serverRunning,
              std::function<std::string(const std::string&)> translate, QWidget* parent = nullptr);
    ~TInitForm() override;

    // Left, top and width of the main window, and the height of the band
    // above its pages; the form's own size without a placement.
    void PlaceOver(const app::TWindowPlacement& placement);

    app::TInitProgress& Progress() { return progress_; }
    QLabel* lblInitForm = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblLoaded = nullptr;
    QLabel* lblInit = nullptr;
    QWidget* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
    // Null while no banner is shown.
    QLabel* Banner() const { return banner_; }

    // IInitProgressView
    void ShowCounts(const std::string& loaded, const std::string& initialized) override;
    void SetBusyCursor(bool busy) override;
    void ProcessAppMessages() override;
    void ShowBanner(const std::string& text) override;
    void HideBanner() override;
    void StopTimer() override;
    void CloseAfter(int milliseconds) override;
    // Only the build's end closes the window.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    app::TInitProgress progress_;
    QLabel* banner_ = nullptr;
    app::TWindowPlacement placement_;
    int busyCursors_ = 0;
    bool placed_ = false;
};

// ShowInitProgress of the main window: a TInitForm placed over it.
class TInitProgressWindow : public app::IProgressWindow {
public:
    std::function<app::TWindowPlacement()> Placement;
    std::function<bool()> ServerRunning;
    std::function<std::string(const std::string&)> Translate;
    QWidget* Parent = nullptr;
    // Called with every form shown, before its modal loop runs.
    std::function<void(TInitForm&)> OnShown;

    void ShowInitProgress(const app::TInitProgressCounters& counters) override;
};

}  // namespace qrv::dialogs
