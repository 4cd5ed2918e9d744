#pragma once
// Tgetopcuaserver: the endpoint selection of "getopcuaserver". The operator
// searches the endpoints of a server (or the servers of a discovery server),
// picks one, chooses the identity kind it allows, and confirms after a
// connection test.
#include <QTimer>
#include <vector>

#include "OpcUaCommands.h"
#include "UaEndpointSelection.h"
#include "UaWindows.h"
#include "UtilityForm.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTreeWidget;

namespace qrv::opcuaimport {

class Tgetopcuaserver : public util::TUtilityForm {
    Q_OBJECT
public:
    Tgetopcuaserver(const util::TUtilityContext& context, IUaClient& client, TUaWindowMemory& memory,
                    QWidget* parent = nullptr);

    // The texts the dialog starts with; after OK they hold the choice.
    TUaServerChoice choice;

    QLineEdit* tedHost;
    QLabel* lblHost;
    QPushButton* svrButton;
    QCheckBox* cbSearchInLDS;
    QTreeWidget* lvServers;
    QLineEdit* edServer;
    QLineEdit* edPolicy;
    QRadioButton* btAnonymous;
    QRadioButton* btUserName;
    QRadioButton* btCertificate;
    QLineEdit* teUserName;
    QLineEdit* tePassword;
    QLineEdit* teCertificate;
    QLineEdit* teKey;
    QLabel* lblPassword;
    QLabel* lblKey;
    QPushButton* btnYes;
    QPushButton* btnNo;
    // The fixed hint, or after a connection test the library's reasons.
    QLabel* StatusBar1;
    QTimer Timer1;
    QTimer Timer2;

    void cbSearchInLDSClick();
    void svrButtonClick();
    void lvServersClick();
    void btnYesClick();
    void btnNoClick() { reject(); }
    void Timer1Timer();
    void Timer2Timer();
    // The status line's text, in as many lines as it needs up to a few.
    void ShowStatus(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FormShow();
    void BeginSearch(const char* overlay);
    void EndSearch();
    void SearchServersInLds(const std::string& host);
    void SearchEndpoints(const std::string& host);
    void FillList(const std::vector<TEndpointRow>& rows);
    void ShowEndpointPolicy(const std::string& policy, const std::string& mode, int row);
    void SetRadios(bool anonymous, bool userName, bool certificate);
    void StartTimers();
    void StopTimers();
    bool Ask(const std::string& text, bool question);
    QString T(const char* literal) const;
    std::string Translate(const char* literal) const { return context_.Translate(literal); }

    const util::TUtilityContext& context_;
    IUaClient& client_;
    TUaWindowMemory& memory_;
    QButtonGroup* radios_;
    QScrollArea* status_;
    std::vector<int32_t> tokenMasks_;
    bool listFilled_ = false;
    bool authenticationChosen_ = true;
    std::string searchHost_;
    bool hostMismatch_ = false;
    bool shown_ = false;
};

bool RunUaServerSelectDialog(TUaServerChoice& choice, const util::TUtilityContext& context, IUaClient& client,
                             TUaWindowMemory& memory);

}  // namespace qrv::opcuaimport
