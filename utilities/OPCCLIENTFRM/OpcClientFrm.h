#pragma once
// Topcclientfrm: the server selection of "getopcdaserver" and
// "getopchdaserver". The tree lists the servers of this computer under
// "Локальный компьютер" through a lister (the OPC DA one reads the
// server-list object, the OPC HDA one the client library); the "Сеть" root
// stays empty (no network enumeration on this platform). A click on a
// server puts its server text into edServer, which the operator may also
// type; "Готово" is enabled while it is not empty.
#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "UtilityContext.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qrv::opcclient {

// The server node texts of a computer; none when its list cannot be read.
using TServerLister = std::function<std::optional<std::vector<std::string>>(const std::string& computer)>;

// ProgID + "\\" + the CLSID in registry form of every OPC DA 2.0 server of
// the computer's server-list object.
std::optional<std::vector<std::string>> ListOpcDaServers(const std::string& computer);

// What a click on a node puts into edServer: the name of a local server,
// the computer (without its two leading backslashes), "\" and the name of
// a remote one; none for other nodes.
std::optional<std::string> ServerTextOfNode(const std::string& category, const std::string& name,
                                            const std::string& computerName);

// This machine's name.
std::string LocalComputerName();

class Topcclientfrm : public QDialog {
    Q_OBJECT
public:
    // `caption` is the literal translated for the window title.
    Topcclientfrm(const util::TUtilityContext& context, TServerLister lister, const char* caption,
                  QWidget* parent = nullptr);

    QLabel* Label5;
    QLineEdit* edServer;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QTreeWidget* vstServers;
    QTreeWidgetItem* LocalRoot = nullptr;
    QTreeWidgetItem* NetworkRoot = nullptr;
    QTreeWidgetItem* LocalComputer = nullptr;

    // A press on the node: edServer follows a server node.
    void NodeMouseDown(QTreeWidgetItem* node);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildServerTree();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& category, const std::string& name,
                             int image);
    bool ListServers(QTreeWidgetItem* node, const std::string& computer, bool remote);
    void UpdateButtons();

    const util::TUtilityContext& context_;
    TServerLister lister_;
    QTimer timer_;
};

// Shows the dialog over the text; true and the edServer text on "Готово",
// false and the text unchanged otherwise.
bool RunServerSelectDialog(std::string& text, const util::TUtilityContext& context, TServerLister lister,
                           const char* caption);

}  // namespace qrv::opcclient
