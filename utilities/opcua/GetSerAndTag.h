/*
 * Joins a Qt window to the browse session it drives: the form implements IUaImportView, and the
 * session it owns calls back through that interface to switch controls, report progress and let
 * messages run. SetCommand has to come before the form is shown. The import form entry point at
 * the end takes the same context, client and window memory as the constructor.
 */
#pragma once
// TGetSerAndTag: the import form of "getopcuatags". The operator connects to
// the server, ticks tags in the browse tree and confirms with "Готово"; the
// ticked tags become the rows of the result file.
#include <QTimer>
#include <memory>

#include "FormWaits.h"
#include "OpcUaCommands.h"
#include "UaBrowseSession.h"
#include "UaWindows.h"
#include "UtilityForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTreeView;

namespace qrv::opcuaimport {

class TGetSerAndTag : public util::TUtilityForm, private IUaImportView {
    Q_OBJECT
public:
    TGetSerAndTag(const util::TUtilityContext& context, IUaClient& client, TUaWindowMemory& memory,
                  QWidget* parent = nullptr);
    ~TGetSerAndTag() override;

    // The values of the command file, before the form is shown.
    void SetCommand(const TUaImportArgs& args);
    // The session and the model belong to the form, so a reference taken here ends with it.
    TUaBrowseSession& BrowseSession() { return session_; }
    util::TImportTreeItemModel& Model() { return *model_; }

    QWidget* Panel1;
    QLabel* Label1;
    QComboBox* cbServerName;
    QPushButton* btnConnect;
    QToolButton* btnDisconnect;
    QCheckBox* chbInteractive;
    QLabel* lblSelect0;
    QLabel* lblSelect1;
    QLabel* lblSelect2;
    QWidget* Panel2;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QCheckBox* chbCountEl;
    QCheckBox* chbCountReferences;
    QCheckBox* chbTime;
    QSpinBox* teCountEl;
    QSpinBox* teCountReferences;
    QSpinBox* teTime;
    // A QLabel in spite of its name.
    QLabel* Panel3;
    QTreeView* vstDesignTime;
    QLabel* sbLeftNodeId;
    QLabel* StatusBar1Text;
    QTimer Timer1;
    QTimer tmrConnection;

    void btnYesClick();
    // Also ends a full walk that is still reading.
    void btnNoClick() {
        // Outside a walk CancelWalk does nothing. During one it closes the server session, and the
        // walk stops when control returns to it.
        session_.CancelWalk();
        reject();
    }
    void vstDesignTimeHeaderClick(int column);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildTree();
    void SetCaptions();
    void WireOptionBox(QCheckBox* box, QSpinBox* edit, int reset);
    QString T(const char* literal) const;
    void ShowMessage(const std::string& text) const;

    // IUaImportView
    void SetEnabled(TUaControl control, bool enabled) override;
    bool IsEnabled(TUaControl control) const override;
    std::string ServerText() const override;
    void SetServerText(const std::string& text) override;
    bool InteractiveChecked() const override;
    void SetInteractiveChecked(bool checked) override;
    // The timeout is in seconds here; the session multiplies it by 1000 for the attempt, so 30
    // becomes 30000.
    TUaSessionOptions Options() const override;
    void SetStatusText(const std::string& text) override;
    // The code is -2 while connecting, 0 when reading starts, and later the count of nodes added,
    // at each multiple of 200.
    void ShowUaProgress(int code) override;
    void HideUaProgress() override;
    void ProcessMessages() override;
    // Has to let events through: the session calls it in a loop while connecting, and a press on
    // Disconnect is what ends that loop early.
    void Pause(int ms) override;
    void SetBusyCursor(bool busy) override;
    void SetTimer1Running(bool running) override;
    void ExpandSoon(util::TImportNode* node) override;
    void SetDisconnectHint(const std::string& hint) override;
    void SetNodeIdText(const std::string& text) override;
    QWidget* Control(TUaControl control) const;

    // Held by reference, like the window memory below, so both must outlive the form.
    const util::TUtilityContext& context_;
    TUaWindowMemory& memory_;
    TUaBrowseSession session_;
    // Declared after session_ and therefore destroyed before it.
    std::unique_ptr<util::TImportTreeItemModel> model_;
    std::string csvFile_;
    bool shown_ = false;
    util::TBusyCursor busyCursor_;
    bool sortDescending_ = false;
    int spinner_ = 0;
};

void RunOpcUaImportForm(TUaImportArgs& args, const util::TUtilityContext& context, IUaClient& client,
                        TUaWindowMemory& memory);

}  // namespace qrv::opcuaimport
