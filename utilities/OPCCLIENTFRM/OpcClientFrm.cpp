/*
 * Lets the operator pick an OPC server from a tree or type its text. RunServerSelectDialog fills
 * the edit field and runs the dialog; showing it builds the tree, whose server nodes come from the
 * lister that was passed in. A press on a server node is turned into text by ServerTextOfNode and
 * lands in the edit field, the only place the result is read from. ListOpcDaServers is a lister
 * that asks the COM server-list object.
 */
#include "OpcClientFrm.h"

#include <unistd.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "com/OpcDa.h"
#include "com/ServerList.h"
#include "com/TaskAllocator.h"
#include "win/TextCodec.h"

namespace qrv::opcclient {
namespace {

// The category of a node is kept as item data, so NodeMouseDown can tell servers from other nodes
// without looking at their captions.
constexpr int kCategoryRole = Qt::UserRole;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QIcon ImageIcon(int image) {
    switch (image) {
        case 0: return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        case 1: return QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon);
        case 6: return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        default: return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    }
}

}  // namespace

std::optional<std::vector<std::string>> ListOpcDaServers(const std::string& computer) {
    using namespace com;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // The server info only points into this string, so it has to live until the activation call
    // has returned.
    std::u16string host = win::Utf8ToUtf16(computer);
    COSERVERINFO info;
    info.pwszName = host.data();
    MULTI_QI result;
    result.pIID = &IOPCServerList::Iid;
    // An empty computer name passes no server info, which makes COM activate the object on this
    // machine.
    if (FAILED(CoCreateInstanceEx(CLSID_OpcServerList, nullptr, CLSCTX_ALL, host.empty() ? nullptr : &info, 1,
                                  &result)))
        return std::nullopt;
    // Attach takes over the reference that the activation returned, so it is released once, when
    // the pointer goes out of scope.
    TComPtr<IOPCServerList> list = TComPtr<IOPCServerList>::Attach(static_cast<IOPCServerList*>(result.pItf));
    TComPtr<IEnumGUID> classes;
    if (FAILED(list->EnumClassesOfCategories(1, &CATID_OPCDAServer20, 0, nullptr, classes.Out())) || !classes)
        return std::nullopt;
    std::vector<std::string> servers;
    GUID clsid;
    ULONG fetched = 0;
    // Next returns S_OK only while it delivers the requested one class, so the end of the list and
    // an error both end the loop.
    while (classes->Next(1, &clsid, &fetched) == S_OK) {
        LPOLESTR progId = nullptr, userType = nullptr;
        // A class without readable details ends the listing, but the servers found so far are
        // still returned.
        if (FAILED(list->GetClassDetails(clsid, &progId, &userType))) break;
        servers.push_back(win::Utf16ToUtf8(progId ? progId : u"") + "\\\\" + GuidToRegistryText(clsid));
        // COM hands these strings over to the caller, who has to free them; CoTaskMemFree accepts
        // null.
        CoTaskMemFree(progId);
        CoTaskMemFree(userType);
    }
    return servers;
}

std::optional<std::string> ServerTextOfNode(const std::string& category, const std::string& name,
                                            const std::string& computerName) {
    if (category == "LocalServer") return name;
    // With computer \\HOST and server Srv the result is HOST\Srv; a computer text of two
    // characters or fewer leaves \Srv.
    if (category == "RemoteServer") return (computerName.size() > 2 ? computerName.substr(2) : "") + "\\" + name;
    return std::nullopt;
}

std::string LocalComputerName() {
    char name[1025] = {};
    // One byte less than the zeroed buffer is offered, so the name ends in a zero even if it was
    // cut.
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

// The context is held by reference and must outlive the dialog; the lister is moved in and owned
// by it.
Topcclientfrm::Topcclientfrm(const util::TUtilityContext& context, TServerLister lister, const char* caption,
                             QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), context_(context), lister_(std::move(lister)) {
    setObjectName("opcclientfrm");
    setFont(QFont("Verdana"));
    resize(784, 562);
    setWindowTitle(Q(context_.Translate(caption)));
    Label5 = new QLabel(Q(context_.Translate("Выбранный сервер")), this);
    edServer = new QLineEdit(this);
    vstServers = new QTreeWidget(this);
    vstServers->setHeaderHidden(true);
    vstServers->setFont(QFont("Verdana", 10));
    btnYes = new QPushButton(Q(context_.Translate("Готово")), this);
    btnNo = new QPushButton(Q(context_.Translate("Отмена")), this);
    btnYes->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label5);
    layout->addWidget(edServer);
    layout->addWidget(vstServers, 1);
    layout->addLayout(buttons);
    connect(edServer, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(vstServers, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) { NodeMouseDown(item); });
    // Besides reacting to each text change, the button state is refreshed every 100 ms.
    connect(&timer_, &QTimer::timeout, this, [this] { UpdateButtons(); });
    timer_.start(100);
}

void Topcclientfrm::UpdateButtons() {
    const bool any = !edServer->text().isEmpty();
    btnYes->setEnabled(any);
    if (any) btnNo->setEnabled(true);
}

QTreeWidgetItem* Topcclientfrm::AddNode(QTreeWidgetItem* parent, const std::string& category, const std::string& name,
                                        int image) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vstServers);
    item->setText(0, Q(name));
    item->setData(0, kCategoryRole, Q(category));
    item->setIcon(0, ImageIcon(image));
    return item;
}

bool Topcclientfrm::ListServers(QTreeWidgetItem* node, const std::string& computer, bool remote) {
    const auto servers = lister_(computer);
    // An unreadable list leaves the node as it is. An empty one still expands it, but also returns
    // false.
    if (!servers) return false;
    for (const auto& server : *servers) AddNode(node, remote ? "RemoteServer" : "LocalServer", server, 1);
    node->setExpanded(true);
    LocalRoot->setExpanded(true);
    return !servers->empty();
}

void Topcclientfrm::BuildServerTree() {
    vstServers->clear();
    // Clearing the tree deleted the old items, so the node pointers are set anew here, and
    // LocalRoot before ListServers, which expands it.
    LocalRoot = AddNode(nullptr, "Main", context_.Translate("Локальный компьютер"), 0);
    NetworkRoot = AddNode(nullptr, "Main", context_.Translate("Сеть"), 6);
    vstServers->setCurrentItem(LocalRoot);
    const std::string name = LocalComputerName();
    LocalComputer = AddNode(LocalRoot, "LocalComputer", name, 0);
    ListServers(LocalComputer, name, false);
    NetworkRoot->setExpanded(true);
}

void Topcclientfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The tree is rebuilt on every show event, so the server list is read afresh each time.
    BuildServerTree();
}

void Topcclientfrm::NodeMouseDown(QTreeWidgetItem* node) {
    if (!node) return;
    vstServers->setCurrentItem(node);
    const std::string category = node->data(0, kCategoryRole).toString().toStdString();
    const std::string computer = node->parent() ? node->parent()->text(0).toStdString() : "";
    // Nodes that are no servers give no text, so pressing them leaves the field as it was.
    if (auto text = ServerTextOfNode(category, node->text(0).toStdString(), computer)) edServer->setText(Q(*text));
}

bool RunServerSelectDialog(std::string& text, const util::TUtilityContext& context, TServerLister lister,
                           const char* caption) {
    Topcclientfrm form(context, std::move(lister), caption);
    // Setting the text also runs UpdateButtons, so a non-empty text can be confirmed at once.
    form.edServer->setText(Q(text));
    if (form.exec() != QDialog::Accepted) return false;
    text = form.edServer->text().toStdString();
    return true;
}

}  // namespace qrv::opcclient
