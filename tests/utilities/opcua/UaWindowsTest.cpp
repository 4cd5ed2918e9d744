// The commands of qrvopcuaservice with their real windows, driven
// offscreen: what the import form hands back on cancel, the options dialog,
// and the endpoint selection against node-opcua.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <filesystem>

#include "GetOpcUaServer.h"
#include "GetSerAndTag.h"
#include "Getoptions.h"
#include "UaImportPeer.h"
#include "UaWindows.h"
#include "support/FreeLoopbackPort.h"
#include "support/LayoutChecks.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::opcuaimport;

// Runs whole commands of the utility inside the test process and checks what its dialogs show and
// what ends up in the parameter file. A run blocks while a modal dialog is open, so the steps that
// operate the dialog are queued in a TUiSteps before the run starts. What they see is kept in
// local variables and compared after the run returns. The endpoint tests also start a node-opcua
// server as a separate process on the loopback address; the others need no server.
const std::string kTags =
    "\xEF\xBB\xBF{\"Command\":{\"Name\":\"getopcuatags\",\"Parameters\":{\"CSVFile\":\"out.csv\",\"Property\":"
    "\"None\"}},\"Properties\":{\"ExtOption\":\"TRUE\",\"MaxGroupSizeRead\":\"abc\",\"MaxReferences\":\"100\","
    "\"Timeout\":\"30\",\"TypeConnection\":\"Anonymous\",\"Login\":\"\",\"Password\":\"\"},"
    "\"NodeProperties\":{\"TypeNode\":\"TCPIP\",\"IPPort\":\"4840\"}}";

// Only the identity kind varies. Property "None" means that no server is chosen yet, so the dialog
// opens with the bare scheme and [None,None,Binary].
std::string ServerCommand(const std::string& typeConnection) {
    return "{\"Command\":{\"Name\":\"getopcuaserver\",\"Parameters\":{\"Property\":\"None\"}},\"Properties\":{"
           "\"TypeConnection\":\"" +
           typeConnection + "\",\"Login\":\"\",\"Password\":\"\",\"Certificate\":\"\",\"PrivateKey\":\"\"}}";
}

// Holds what a command run needs: a temporary folder with the parameter file, the context, the
// client library and the real windows. Tests call Run and then read path_, because the command
// writes its answer into the file it was started with.
class UaWindowsTest : public ::testing::Test {
protected:
    UaWindowsTest() {
        // Called in the constructor body, so after the members have been built: none of them may
        // create a widget in its own constructor, as Qt requires an application object first.
        TestApplication();
        context_.name = "qrvopcuaservice";
        // Messages are collected instead of shown, so no message box can hold up the run.
        context_.showMessage = [this](const std::string& t) { shown_.push_back(t); };
    }
    // Returns the routine's exit code, and not before the dialog of the command has closed.
    // Whatever has to happen in that dialog must be queued earlier.
    int Run(const std::string& content) {
        WriteWholeFile(path_, content);
        return qrv::util::RunCommandRoutine(OpcUaUtilityProfile(windows_, client_), {path_}, context_);
    }
    // The message panel of the dialog: its text, after clicking the button.
    static TUiSteps& AnswerPanel(TUiSteps& steps, QWidget*& dialog, const QString& button, QString& text) {
        // The dialog is taken as a reference to a pointer because it is still null when the step
        // is queued; an earlier step fills it in. The text is captured by reference too, so both
        // variables must outlive the steps.
        return steps.When(
            [&dialog, button] {
                // The panel is a QLabel with the buttons as its children. Checking the parent
                // tells a panel button from a button of the dialog with the same caption, and the
                // visibility check passes over a panel that is hidden.
                for (auto* b : dialog->findChildren<QPushButton*>())
                    if (b->text() == button && b->isVisible() && qobject_cast<QLabel*>(b->parentWidget())) return true;
                return false;
            },
            [&dialog, button, &text] {
                for (auto* b : dialog->findChildren<QPushButton*>()) {
                    auto* panel = qobject_cast<QLabel*>(b->parentWidget());
                    if (b->text() != button || !b->isVisible() || !panel) continue;
                    // Read before the click, since the click closes the panel and lets the dialog
                    // go on.
                    text = panel->text();
                    b->click();
                    return;
                }
            });
    }

    // The order matters, as members are built from top to bottom: path_ needs dir_, and windows_
    // is made from context_ and client_.
    TTempFolder dir_;
    std::string path_ = dir_ / "qrvparameters.prf";
    qrv::util::TUtilityContext context_;
    TUaClientLibrary client_;
    TUaWindows windows_{context_, client_};
    std::vector<std::string> shown_;
};

// Cancel withholds the result file but still writes the options back in the form's own terms. The
// input holds "TRUE" and "abc"; the file gets "false" and "100", the group size the form showed.
TEST_F(UaWindowsTest, CancelledImportWritesTheOptionsBackAndNoResult) {
    int shownGroup = -1;
    QString shownServer;
    TUiSteps steps;
    steps.OnModal<TGetSerAndTag>([&](TGetSerAndTag* form) {
        shownGroup = form->teCountEl->value();
        shownServer = form->cbServerName->currentText();
        form->btnNo->click();
    });
    EXPECT_EQ(Run(kTags), 0);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(shownGroup, 100);
    EXPECT_EQ(shownServer.toStdString(), "opc.tcp://");
    // Apart from the options the content survives: the byte order mark, the "None" of Property and
    // the NodeProperties section. The JSON is laid out anew with tabs and CRLF.
    EXPECT_EQ(ReadWholeFile(path_),
              "\xEF\xBB\xBF{\r\n\t\"Command\":\t{\r\n\t\t\"Name\":\t\"getopcuatags\",\r\n\t\t\"Parameters\":\t{\r\n"
              "\t\t\t\"CSVFile\":\t\"out.csv\",\r\n\t\t\t\"Property\":\t\"None\"\r\n\t\t}\r\n\t},\r\n"
              "\t\"Properties\":\t{\r\n\t\t\"ExtOption\":\t\"false\",\r\n\t\t\"MaxGroupSizeRead\":\t\"100\",\r\n"
              "\t\t\"MaxReferences\":\t\"100\",\r\n\t\t\"Timeout\":\t\"30\",\r\n"
              "\t\t\"TypeConnection\":\t\"Anonymous\",\r\n\t\t\"Login\":\t\"\",\r\n\t\t\"Password\":\t\"\"\r\n\t},\r\n"
              "\t\"NodeProperties\":\t{\r\n\t\t\"TypeNode\":\t\"TCPIP\",\r\n\t\t\"IPPort\":\t\"4840\"\r\n\t}\r\n}\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.csv"));
}

TEST_F(UaWindowsTest, AGroupSizeBeyondTheRangeShowsAndWrites65536) {
    // The counts include the quotes: 5 characters for "abc" and 15 for "MaxReferences" below. The
    // second replacement puts a write size of 1 in front of that key.
    std::string content = kTags;
    content.replace(content.find("\"abc\""), 5, "\"70000\"");
    content.replace(content.find("\"MaxReferences\""), 15, "\"MaxGroupSizeWrite\":\"1\",\"MaxReferences\"");
    int shownGroup = -1;
    TUiSteps steps;
    steps.OnModal<TGetSerAndTag>([&](TGetSerAndTag* form) {
        shownGroup = form->teCountEl->value();
        // Leaves through the dialog's reject instead of the button; the options are written back
        // on this way too.
        form->reject();
    });
    EXPECT_EQ(Run(content), 0);
    // 70000 is cut to the upper end of the field's range. That one field feeds both keys, so the
    // write size goes from 1 to 65536 as well, but only because the key was present: the test
    // above gets no write size added.
    EXPECT_EQ(shownGroup, 65536);
    const std::string written = ReadWholeFile(path_);
    EXPECT_NE(written.find("\"MaxGroupSizeRead\":\t\"65536\""), std::string::npos);
    EXPECT_NE(written.find("\"MaxGroupSizeWrite\":\t\"65536\""), std::string::npos);
}

// The dialog needs its full set of keys. With Password missing the command ends with 0, opens
// nothing and leaves the file byte for byte as it was.
TEST_F(UaWindowsTest, OptionsDialogOnlyWithAllItsKeysAndNothingWritten) {
    const std::string without =
        "{\"Command\":{\"Name\":\"editoptions\",\"Parameters\":{}},\"Properties\":{\"MaxGroupSizeRead\":\"x\","
        "\"MaxGroupSizeWrite\":\"1\",\"MaxReferences\":\"1\",\"Timeout\":\"1\",\"Login\":\"\"}}";
    bool shown = false;
    {
        // This step is meant never to fire. The block ends its life before the second half, whose
        // dialogs would also meet its condition.
        TUiSteps steps(1000);
        steps.When([] { return QApplication::activeModalWidget() != nullptr; }, [&] { shown = true; });
        EXPECT_EQ(Run(without), 0);
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(ReadWholeFile(path_), without);

    std::string with = without;
    with.replace(with.find("\"Login\":\"\""), 10, "\"Login\":\"\",\"Password\":\"\"");
    // Return is tried beside Esc to show that accepting does not write the file either: it keeps
    // even its original layout, unlike after the other commands.
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        QString caption;
        int rows = -1;
        TUiSteps steps;
        steps.OnModal<qrv::util::TGETOPTIONS>([&](qrv::util::TGETOPTIONS* d) {
            caption = d->windowTitle();
            // -1 tells a missing tree from an empty one, which gives the expected 0.
            rows = d->PropertyTree ? d->PropertyTree->topLevelItemCount() : -1;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // sendEvent delivers at once and does not take ownership, so an event on the stack is
            // fine here; a posted one would have to be allocated.
            QApplication::sendEvent(d, &press);
        });
        EXPECT_EQ(Run(with), 0);
        EXPECT_TRUE(steps.Done());
        EXPECT_EQ(caption.toStdString(), "Редактирование  тега");
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(ReadWholeFile(path_), with);
    }
}

// Adds the steps shared by the endpoint tests. They call the dialog's timer handlers directly, so
// the state of the buttons is brought up to date without waiting for a tick.
class UaServerSelection : public UaWindowsTest {
protected:
    // Searches the peer's endpoints, takes the first, and chooses the kind.
    static void SearchAndChoose(Tgetopcuaserver* d, const std::string& url, bool userName) {
        d->tedHost->setText(QString::fromStdString(url));
        // Re-evaluates the typed address; the search button is disabled for the bare scheme and
        // enabled for a full URL. A failed ASSERT leaves this helper only, and the calling step
        // carries on.
        d->Timer1Timer();
        ASSERT_TRUE(d->svrButton->isEnabled());
        // The search has to be finished when click returns, as the next line already counts the
        // rows.
        d->svrButton->click();
        ASSERT_GE(d->lvServers->topLevelItemCount(), 1);
        d->lvServers->setCurrentItem(d->lvServers->topLevelItem(0));
        // Selecting an item from code emits no click signal, so the handler that takes over the
        // endpoint is called by hand.
        d->lvServersClick();
        if (userName) {
            ASSERT_TRUE(d->btUserName->isEnabled());
            d->btUserName->setChecked(true);
        }
    }
};

TEST_F(UaServerSelection, AnonymousEndpointIsTestedAndWrittenBack) {
    TUaImportPeer peer(dir_.Path());
    ASSERT_TRUE(peer.Ready());
    QWidget* dialog = nullptr;
    QString message;
    TUiSteps steps;
    steps.OnModal<Tgetopcuaserver>([&](Tgetopcuaserver* d) {
        dialog = d;
        EXPECT_EQ(d->edServer->text().toStdString(), "opc.tcp://");
        EXPECT_EQ(d->edPolicy->text().toStdString(), "[None,None,Binary]");
        d->Timer1Timer();
        EXPECT_FALSE(d->svrButton->isEnabled());
        SearchAndChoose(d, peer.Url(), false);
        EXPECT_TRUE(d->btAnonymous->isChecked());
        d->Timer2Timer();
        d->Timer1Timer();
        EXPECT_TRUE(d->btnYes->isEnabled());
        // Posted instead of clicked directly: this step returns first, and the connection test
        // with its panel then starts from the event loop, where the next step can answer it.
        QTimer::singleShot(0, d->btnYes, &QPushButton::click);
    });
    // Queued before Run, which does not return until the panel has been answered and the dialog
    // closed.
    AnswerPanel(steps, dialog, "Да", message);
    EXPECT_EQ(Run(ServerCommand("Anonymous")), 0);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(message.toStdString(), "Подключение проверено ( 0x00000000 ).Подтверждаете выбор подключения?");
    const std::string written = ReadWholeFile(path_);
    // URL and policy are joined with " - ", the form that SplitServerText takes apart when the
    // command is opened again.
    EXPECT_NE(written.find("\"Property\":\t\"" + peer.Url() + " - [None,None,Binary]\""), std::string::npos) << written;
    EXPECT_NE(written.find("\"TypeConnection\":\t\"Anonymous\""), std::string::npos);
}

TEST_F(UaServerSelection, AWrongPasswordIsReportedAndTheRightOneAccepted) {
    TUaImportPeer peer(dir_.Path(), {"--user", "operator:s3cret"});
    ASSERT_TRUE(peer.Ready());
    QWidget* dialog = nullptr;
    QString wrong, right;
    TUiSteps steps;
    steps.OnModal<Tgetopcuaserver>([&](Tgetopcuaserver* d) {
        dialog = d;
        SearchAndChoose(d, peer.Url(), true);
        d->Timer2Timer();
        d->teUserName->setText("operator");
        d->tePassword->setText("wrong");
        QTimer::singleShot(0, d->btnYes, &QPushButton::click);
    });
    // "Нет" declines the failed connection and returns to the dialog, so the pointer stays valid
    // for the second attempt.
    AnswerPanel(steps, dialog, "Нет", wrong);
    // Depends on the steps running in the order they were queued, because dialog is null until the
    // first one has set it. An enabled button shows that the dialog is ready for another test.
    steps.When([&] { return dialog->isVisible() && static_cast<Tgetopcuaserver*>(dialog)->btnYes->isEnabled(); },
               [&] {
                   auto* d = static_cast<Tgetopcuaserver*>(dialog);
                   d->tePassword->setText("s3cret");
                   QTimer::singleShot(0, d->btnYes, &QPushButton::click);
               });
    AnswerPanel(steps, dialog, "Да", right);
    EXPECT_EQ(Run(ServerCommand("Password")), 0);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(wrong.toStdString(),
              "Ошибка подключения ( 0x801F0000 (BadUserAccessDenied) ).Подтверждаете выбор подключения?");
    EXPECT_EQ(right.toStdString(), "Подключение проверено ( 0x00000000 ).Подтверждаете выбор подключения?");
    const std::string written = ReadWholeFile(path_);
    for (const char* part : {"\"TypeConnection\":\t\"Password\"", "\"Login\":\t\"operator\"",
                             "\"Password\":\t\"s3cret\""})
        EXPECT_NE(written.find(part), std::string::npos) << part;
}

// The endpoint list's columns hold their titles and texts, the longest
// policy names of a secured server among them, the mode's long title too.
TEST_F(UaServerSelection, TheEndpointListShowsItsTitlesAndTextsWhole) {
    TUaImportPeer peer(dir_.Path(), {"--secure", "--pki", dir_ / "server"});
    ASSERT_TRUE(peer.Ready());
    int rows = 0;
    TUiSteps steps;
    steps.OnModal<Tgetopcuaserver>([&](Tgetopcuaserver* d) {
        // Checked on the empty list first, where the titles alone must set the widths, and again
        // below with rows in it.
        ExpectColumnTitlesWhole(*d->lvServers);
        SearchAndChoose(d, peer.Url(), false);
        rows = d->lvServers->topLevelItemCount();
        ExpectColumnsWhole(*d->lvServers);
        // The mode's title whole even beside long URLs, however the last
        // column is laid out.
        QHeaderView* header = d->lvServers->header();
        EXPECT_GE(header->sectionSize(2), QFontMetrics(header->font()).horizontalAdvance(
                                              d->lvServers->headerItem()->text(2)));
        d->btnNo->click();
    });
    EXPECT_EQ(Run(ServerCommand("Anonymous")), 0);
    EXPECT_TRUE(steps.Done());
    // Four policies, each once signed and once signed and encrypted: 4 x 2 = 8.
    EXPECT_EQ(rows, 8);
}

// A search of another server starts clean: while it runs, the credentials
// of the last endpoint are closed to typing and the status of its
// connection test is gone. A long status is shown whole and the endpoint
// list keeps room for six rows: the window grows instead.
TEST_F(UaServerSelection, ASearchOfAnotherServerStartsCleanAndAStatusKeepsToItsPlace) {
    TUaImportPeer peer(dir_.Path(), {"--user", "operator:s3cret"});
    ASSERT_TRUE(peer.Ready());
    // Two pointers to the same dialog: this one reaches its members, while AnswerPanel takes a
    // reference to a QWidget pointer, to which a pointer of the derived type cannot bind.
    Tgetopcuaserver* dialog = nullptr;
    QWidget* shown = nullptr;
    QString wrong, notFound, statusInSearch;
    // The start values are the opposite of what is expected, so a check cannot pass on a value
    // that was not measured. listRows starts high for another reason: it collects a minimum.
    bool passwordBefore = false, passwordInSearch = true;
    int listRows = 1000, statusLacks = 1000;
    TUiSteps steps;
    steps.OnModal<Tgetopcuaserver>([&](Tgetopcuaserver* d) {
        dialog = d;
        shown = d;
        SearchAndChoose(d, peer.Url(), true);
        d->Timer2Timer();
        d->teUserName->setText("operator");
        d->tePassword->setText("wrong");
        QTimer::singleShot(0, d->btnYes, &QPushButton::click);
    });
    AnswerPanel(steps, shown, "Нет", wrong);
    steps.When([&] { return dialog->btnYes->isEnabled(); },
               [&] {
                   // Brings the credential fields up to date before their state is read. The
                   // password field must be open here, or finding it closed during the search
                   // would prove nothing.
                   dialog->Timer2Timer();
                   passwordBefore = dialog->tePassword->isEnabled();
                   // A reason of five lines is shown whole; one of twenty
                   // scrolls, and neither takes the list's rows.
                   for (const int count : {5, 20}) {
                       QStringList lines;
                       for (int i = 0; i < count; ++i)
                           lines << "BadUserAccessDenied: the reason of line " + QString::number(i);
                       dialog->ShowStatus(lines.join('\n'));
                       // The new text changes sizes only once the layout has run and its events
                       // are handled; measuring earlier would give the old geometry.
                       dialog->layout()->activate();
                       QApplication::processEvents();
                       // Whole rows that fit, by integer division: 130 pixels at 20 per row count
                       // as 6. The smaller result of both texts is kept.
                       listRows = std::min(listRows, dialog->lvServers->viewport()->height() /
                                                         dialog->lvServers->sizeHintForRow(0));
                       const QWidget* viewport = dialog->StatusBar1->parentWidget();
                       // Height the text needs at this width minus the height it has; zero or less
                       // means that it is fully visible. The text of twenty lines is left out
                       // because it is meant to scroll.
                       if (count == 5)
                           statusLacks = dialog->StatusBar1->heightForWidth(viewport->width()) - viewport->height();
                   }
                   // A free port with no listener, so this search ends in a failure panel.
                   dialog->tedHost->setText("opc.tcp://127.0.0.1:" + QString::number(qrvtest::FreeLoopbackPort()));
                   dialog->Timer1Timer();
                   QTimer::singleShot(0, dialog->svrButton, &QPushButton::click);
               });
    // An empty list together with a disabled search button marks the search as running. The state
    // has to be caught now, as the button is enabled again afterwards.
    steps.When([&] { return dialog->lvServers->topLevelItemCount() == 0 && !dialog->svrButton->isEnabled(); },
               [&] {
                   passwordInSearch = dialog->tePassword->isEnabled();
                   statusInSearch = dialog->StatusBar1->text();
               });
    AnswerPanel(steps, shown, "Ok", notFound);
    // Waits for the search to end before cancelling, so the dialog is not closed in the middle of
    // it.
    steps.When([&] { return dialog->svrButton->isEnabled(); }, [&] { dialog->btnNo->click(); });
    EXPECT_EQ(Run(ServerCommand("Password")), 0);
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(wrong.isEmpty());
    EXPECT_FALSE(notFound.isEmpty());
    EXPECT_TRUE(passwordBefore);
    EXPECT_FALSE(passwordInSearch);
    EXPECT_EQ(statusInSearch.toStdString(), "Select Server and Click Connect Button");
    EXPECT_GE(listRows, 6);
    EXPECT_LE(statusLacks, 0);
}

// The same content means the same keys, values and order. The single input line comes back laid
// out with tabs and CRLF, and no byte order mark is added where there was none.
TEST_F(UaServerSelection, CancelRewritesTheSameContent) {
    TUiSteps steps;
    steps.OnModal<Tgetopcuaserver>([](Tgetopcuaserver* d) { d->btnNo->click(); });
    const std::string content = ServerCommand("Anonymous");
    EXPECT_EQ(Run(content), 0);
    EXPECT_EQ(ReadWholeFile(path_),
              "{\r\n\t\"Command\":\t{\r\n\t\t\"Name\":\t\"getopcuaserver\",\r\n\t\t\"Parameters\":\t{\r\n"
              "\t\t\t\"Property\":\t\"None\"\r\n\t\t}\r\n\t},\r\n\t\"Properties\":\t{\r\n"
              "\t\t\"TypeConnection\":\t\"Anonymous\",\r\n\t\t\"Login\":\t\"\",\r\n\t\t\"Password\":\t\"\",\r\n"
              "\t\t\"Certificate\":\t\"\",\r\n\t\t\"PrivateKey\":\t\"\"\r\n\t}\r\n}\r\n");
}

}  // namespace
