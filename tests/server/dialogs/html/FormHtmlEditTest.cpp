/*
 * Drives the HTML window through its widgets and actions and checks the page text, the issued
 * commands and the files on disk. There are two ways in: EditHtmlText opens the window modally
 * over a vector of lines, so those checks run in a step registered with TUiSteps before the call,
 * while Editor() writes page.html and shows a form directly. The fixture's ports turn message
 * boxes, command reports and opened links into vectors that the tests compare. TMPDIR and
 * HtmlWindowOptions() are shared by the whole process, so a test that changes one sets it back for
 * the tests after it.
 */
#include "dialogs/html/FormHtmlEdit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBlock>
#include <QAction>
#include <QToolBar>
#include <filesystem>

#include "dialogs/html/EditHtmlText.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace qrv::dialogs {
namespace {

// TMPDIR points at a folder of the test while it lives.
class TmpdirOfTest {
public:
    TmpdirOfTest() {
        const char* old = getenv("TMPDIR");
        // The text is copied because setenv may invalidate the pointer from getenv, and only when
        // there is one, since a std::string must not be built from null.
        if (old) saved_ = old;
        had_ = old != nullptr;
        setenv("TMPDIR", folder.Path().c_str(), 1);
    }
    // The destructor body runs before the members are destroyed, so TMPDIR stops naming the folder
    // before the folder object goes.
    ~TmpdirOfTest() {
        if (had_) setenv("TMPDIR", saved_.c_str(), 1);
        else unsetenv("TMPDIR");
    }
    // Full paths of the entries directly in the folder, in no particular order; subfolders are not
    // entered.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().string());
        return names;
    }
    TTempFolder folder;

private:
    std::string saved_;
    // Tells an unset TMPDIR from one set to an empty text: saved_ is empty in both cases, but the
    // first must be unset again and the second set.
    bool had_ = false;
};

// A listening loopback socket that counts who connects.
class LoopbackListener {
public:
    LoopbackListener() {
        // Non-blocking, so that accept() in SawConnection() answers at once when nobody has
        // connected instead of hanging the test.
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, which lets the system pick a free one; getsockname
        // below reads back which it was.
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 4);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { close(fd_); }
    int Port() const { return port_; }
    // Takes at most one waiting connection off the queue per call, so a second call reports only a
    // further connection. The kernel completes the handshake by itself, so a client counts even if
    // it sent nothing.
    bool SawConnection() const {
        const int client = accept(fd_, nullptr, nullptr);
        if (client >= 0) close(client);
        return client >= 0;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The port lambdas capture this, so a form made with these ports must not outlive the fixture; the
// tests keep their forms in locals.
struct THtmlFixture : ::testing::Test {
    THtmlFixture() {
        // Qt widgets need an application object first, so this comes before anything that could
        // create one.
        TestApplication();
        ports.MessageBox = [this](const QString&, const QString& text) { messages.push_back(text.toStdString()); };
        ports.OnCommand = [this](const std::string& command, const std::string& value) {
            commands.emplace_back(command, value);
        };
        ports.OpenUrl = [this](const QUrl& url) { opened.push_back(url.toString().toStdString()); };
    }
    // Shows a form over a page holding the given HTML and switches it to design mode. The page is
    // written and its path set before show(), and pending events run before DesignMode(). The form
    // has no parent, so the returned pointer is its only owner.
    std::unique_ptr<Tformhtmledit> Editor(const std::string& html) {
        WriteWholeFile(folder / "page.html", html);
        auto form = std::make_unique<Tformhtmledit>(nullptr, THtmlWindowOptions::Editor(), ports);
        form->EDITHTMLPage = folder / "page.html";
        form->show();
        QApplication::processEvents();
        form->WBEdit->DesignMode(true);
        return form;
    }

    TTempFolder folder;
    THtmlWindowPorts ports;
    std::vector<std::string> messages;
    std::vector<std::pair<std::string, std::string>> commands;
    std::vector<std::string> opened;
};

TEST_F(THtmlFixture, TheViewerShowsAPrivateTemporaryPageAndCancelKeepsTheLines) {
    TmpdirOfTest tmp;
    std::vector<std::string> lines{"<p>Описание</p>", "<p>второе</p>"};
    const std::vector<std::string> before = lines;
    bool checked = false;
    TUiSteps steps;
    // EditHtmlText does not return until the window closes, so the checks are registered
    // beforehand and the step itself has to close the window.
    steps.OnModal<Tformhtmledit>([&](Tformhtmledit* form) {
        const std::vector<std::string> files = tmp.Files();
        ASSERT_EQ(files.size(), 1u);
        // rfind with start 0 can match only at the beginning, so this is a prefix test; the rest
        // of the name is left open.
        EXPECT_EQ(std::filesystem::path(files[0]).filename().string().rfind("QRV", 0), 0u);
        struct stat info {};
        stat(files[0].c_str(), &info);
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for group and others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(form->windowTitle(), "QRV HTML Viewer");
        EXPECT_FALSE(form->Panel1->isVisible());
        EXPECT_FALSE(form->Panel2->isVisible());
        EXPECT_FALSE(form->MainMenu1->isVisible());
        EXPECT_TRUE(form->WebBrowser1->isReadOnly());
        EXPECT_TRUE(form->WebBrowser1->toPlainText().contains("Описание"));
        checked = true;
        form->close();
    });
    // The result is 1 for a closed viewer, for Done and for a missing temporary folder alike, so
    // only the lines tell whether something was taken over.
    EXPECT_EQ(EditHtmlText(lines), 1);
    // Without this flag the test would pass even if the window never opened and none of the checks
    // in the step ran.
    EXPECT_TRUE(checked);
    EXPECT_EQ(lines, before);
    EXPECT_TRUE(tmp.Files().empty());
}

TEST_F(THtmlFixture, DoneReplacesTheLinesWithThePageAndTheNextCallOpensWhereThisOneClosed) {
    TmpdirOfTest tmp;
    // EditHtmlText takes no options, so the mode is chosen here. It goes back to the viewer right
    // after the first call, which makes the second window below a viewer: the remembered place
    // carries over between the modes.
    HtmlWindowOptions() = THtmlWindowOptions::Editor();
    std::vector<std::string> lines{"<p>a</p>"};
    QRect placed;
    TUiSteps steps;
    steps.OnModal<Tformhtmledit>([&](Tformhtmledit* form) {
        EXPECT_EQ(form->windowTitle(), "Drivercraft HTML Editor");
        EXPECT_TRUE(form->Panel1->isVisible());
        form->Commands["ToolButton1"]->trigger();
        QTextCursor end(form->WebBrowser1->document());
        end.movePosition(QTextCursor::End);
        // textCursor() returns a copy, so moving a cursor does not move the caret until it is
        // handed back with setTextCursor.
        form->WebBrowser1->setTextCursor(end);
        form->WebBrowser1->textCursor().insertText("bc");
        // Called directly rather than waiting for the timer: the tick after a change is what
        // enables btnOk, and click() on a disabled button does nothing.
        form->Timer1Timer();
        form->setGeometry(30, 40, 640, 380);
        placed = form->geometry();
        form->btnOk->click();
    });
    EXPECT_EQ(EditHtmlText(lines), 1);
    HtmlWindowOptions() = THtmlWindowOptions::Viewer();
    // One line went in and several come out, because the lines now hold the whole page and not
    // just the edited paragraph.
    ASSERT_GT(lines.size(), 1u);
    std::string text;
    // Joined without breaks, which is enough here as the text looked for stands within one line:
    // "a" plus "bc" ends in "bc</p>".
    for (const std::string& line : lines) text += line;
    EXPECT_NE(text.find("bc</p>"), std::string::npos) << text;
    EXPECT_TRUE(tmp.Files().empty());
    steps.OnModal<Tformhtmledit>([&](Tformhtmledit* form) {
        EXPECT_EQ(form->geometry(), placed);
        // Rejected this time, so the comparison with kept shows that cancelling leaves even
        // previously edited lines alone.
        form->reject();
    });
    const std::vector<std::string> kept = lines;
    EditHtmlText(lines);
    EXPECT_EQ(lines, kept);
    EXPECT_TRUE(steps.Done());
}

TEST_F(THtmlFixture, WithoutATemporaryFolderNothingIsShownAndTheLinesStay) {
    TmpdirOfTest tmp;
    // Needs no undoing of its own, since the destructor of tmp restores the value from before the
    // test.
    setenv("TMPDIR", (tmp.folder / "missing").c_str(), 1);
    std::vector<std::string> lines{"<p>a</p>"};
    EXPECT_EQ(EditHtmlText(lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"<p>a</p>"}));
    // The relative name is looked up in the working directory: a failed temporary file must not
    // end up as a page called "0" there.
    EXPECT_FALSE(std::filesystem::exists("0"));
}

TEST_F(THtmlFixture, APageRunsNoScriptAndFetchesNothingFromTheNetwork) {
    LoopbackListener listener;
    const std::string base = "http://127.0.0.1:" + std::to_string(listener.Port());
    // The script, the image and the link all point at the listener, so a fetch of any of them
    // would show up as a connection.
    auto form = Editor("<html><head><script>fetch('" + base + "/s')</script></head><body><p>x</p><img src=\"" +
                       base + "/i.png\"><a href=\"" + base + "/link\">link</a></body></html>");
    // Drawing the widget forces the layout and painting in which an image would be asked for; the
    // events that follow give a delayed request its chance to start.
    form->WebBrowser1->grab();
    QApplication::processEvents();
    EXPECT_FALSE(listener.SawConnection());
    EXPECT_FALSE(form->WebBrowser1->toPlainText().contains("fetch"));
    // Emitting the signal stands in for a click. The address has to reach the OpenUrl port
    // unchanged, while the window itself still connects to nothing.
    emit form->WebBrowser1->anchorClicked(QUrl(QString::fromStdString(base + "/link")));
    EXPECT_EQ(opened, (std::vector<std::string>{base + "/link"}));
    EXPECT_FALSE(listener.SawConnection());
}

TEST_F(THtmlFixture, AFontChoiceIssuesItsCommandsInOrder) {
    auto form = Editor("<p>word</p>");
    // The chooser changes the font in place and returns true for an accepted choice. It is set on
    // the form's own Ports, after the form was made.
    form->Ports.ChooseFont = [](QFont& font) {
        font = QFont("Arial", 10);
        font.setBold(true);
        font.setItalic(true);
        return true;
    };
    form->WebBrowser1->selectAll();
    form->WBEdit->FormatFontDialog();
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Bold", ""}, {"Italic", ""}, {"FontName", "face=\"Arial,Arial,Arial\""}, {"FontSize", "3"},
        {"ForeColor", "#000000"}};
    // The whole vector is compared, so this also shows that opening the page and switching to
    // design mode report no commands.
    EXPECT_EQ(commands, expected);
    QTextCursor cursor(form->WebBrowser1->document());
    // charFormat() describes the character before the cursor, here the "o" of "word".
    cursor.setPosition(2);
    EXPECT_TRUE(cursor.charFormat().fontItalic());
    // The chosen 10 points become HTML size 3, and the page shows size 3 as 12 points, so the
    // original size does not survive.
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 12);
}

TEST_F(THtmlFixture, ASubscriptGoesInAtTheCaretAndAnEmptyValueKeepsTheInputWindow) {
    auto form = Editor("<p>H O</p>");
    QTextCursor caret(form->WebBrowser1->document());
    // Between the "H" and the space, so "H O" has to become "H2 O".
    caret.setPosition(1);
    form->WebBrowser1->setTextCursor(caret);
    form->WBEdit->Insert_SUB();
    EXPECT_TRUE(form->WBEdit->EDInputQuery->isVisible());
    EXPECT_EQ(form->WBEdit->EDInputQuery->windowTitle(), "Укажите нижний индекс");
    // The edit is still empty, so confirming neither inserts anything nor closes the input window.
    form->WBEdit->RTButtOnClick(1);
    EXPECT_TRUE(form->WBEdit->EDInputQuery->isVisible());
    form->WBEdit->EDEdit->setText("2");
    form->WBEdit->RTButtOnClick(1);
    EXPECT_FALSE(form->WBEdit->EDInputQuery->isVisible());
    EXPECT_EQ(commands.back(), (std::pair<std::string, std::string>{"pasteHTML", "<sub>2</sub>"}));
    EXPECT_EQ(form->WebBrowser1->toPlainText(), "H2 O");
    QTextCursor probe(form->WebBrowser1->document());
    // The character before position 2 is the inserted "2", whose format must be the subscript one.
    probe.setPosition(2);
    EXPECT_EQ(probe.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
}

TEST_F(THtmlFixture, AWholeImageSelectionRefusesBoldButTakesJustify) {
    // An empty file is enough: the picture need not decode, because the tag alone puts an image
    // into the text and gives its size.
    WriteWholeFile(folder / "dot.png", "");
    auto form = Editor("<p>a<img src=\"dot.png\" width=\"4\" height=\"4\">b</p>");
    QTextCursor cursor(form->WebBrowser1->document());
    // An inline image takes up one position in the document: "a" is 0 to 1, the image 1 to 2 and
    // "b" 2 to 3. Selecting 1 to 2 therefore covers the image and nothing else.
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    form->WebBrowser1->setTextCursor(cursor);
    ASSERT_TRUE(form->WBEdit->IsControlSelection());
    form->WBEdit->FormatBold();
    EXPECT_EQ(messages, (std::vector<std::string>{"Не поддерживается!"}));
    form->WBEdit->FormatAlignCenter();
    // Still the one message from the bold attempt, so the alignment was accepted without a
    // refusal.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(form->WebBrowser1->alignment(), Qt::AlignHCenter);
}

TEST_F(THtmlFixture, SelectAllAndFindActOnTheDocumentItself) {
    auto form = Editor("<p>one two one</p>");
    form->Commands["tbSelectAll"]->trigger();
    EXPECT_EQ(form->WebBrowser1->textCursor().selectedText(), "one two one");
    // A fresh cursor stands at position 0 without a selection, which clears the selection of the
    // whole text before the search starts.
    QTextCursor start(form->WebBrowser1->document());
    form->WebBrowser1->setTextCursor(start);
    form->Commands["tbSearch"]->trigger();
    ASSERT_TRUE(form->WBEdit->EDFindBox->isVisible());
    form->WBEdit->EDFindEdit->setText("two");
    QTest::keyClick(form->WBEdit->EDFindEdit, Qt::Key_Return);
    EXPECT_EQ(form->WebBrowser1->textCursor().selectedText(), "two");
    // "one " takes positions 0 to 3, so the match starts at 4.
    EXPECT_EQ(form->WebBrowser1->textCursor().selectionStart(), 4);
}

TEST_F(THtmlFixture, InsertionsGoInAsTheirHtml) {
    auto form = Editor("<p>x</p>");
    const std::vector<std::pair<std::string, std::string>> cases{
        {"tbInsertHR", "<HR>"}, {"N10", "&nbsp;"}, {"N11", "&copy;"}, {"N12", "&reg;"}, {"N13", "&#8482;"}};
    for (const auto& [control, html] : cases) {
        form->Commands[control]->trigger();
        // back() on an empty vector is undefined, so the test stops here if the action reported
        // nothing.
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back(), (std::pair<std::string, std::string>{"pasteHTML", html})) << control;
    }
    // The signs stand side by side in the order of insertion, so the caret moves behind each one;
    // a caret that stayed put would give them in reverse.
    EXPECT_TRUE(form->WebBrowser1->toPlainText().contains(QString::fromUtf8("©®™")));
}

TEST_F(THtmlFixture, DoneEnablesAfterTheFirstChange) {
    auto form = Editor("<p>a</p>");
    EXPECT_TRUE(form->Timer1.isActive());
    // The tick compares nothing by itself here: it is run once before and once after the edit, so
    // that only the edit can account for btnOk changing.
    form->Timer1Timer();
    EXPECT_FALSE(form->btnOk->isEnabled());
    EXPECT_TRUE(form->ToolBar1->isEnabled());
    form->WebBrowser1->textCursor().insertText("z");
    form->Timer1Timer();
    EXPECT_TRUE(form->btnOk->isEnabled());
    EXPECT_TRUE(form->btnCancel->isEnabled());
}

TEST_F(THtmlFixture, ASavedPageKeepsTheBreakBetweenParagraphsAndAFailedSaveSaysSo) {
    auto form = Editor("<p>a</p><p>b</p>");
    const std::string text = form->WBEdit->GetHTMLsrc(folder / "out.html");
    // Looks for the letter between any two tags, because the saved page may wrap it in markup that
    // the opened page did not have.
    const size_t a = text.find(">a<");
    const size_t b = text.find(">b<");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    // The piece from the first letter to the second has to hold a line break, so the paragraphs do
    // not run together on one line.
    EXPECT_NE(text.substr(a, b - a).find('\n'), std::string::npos);
    // The folder "no" does not exist, so the file cannot be created and the save must end in the
    // message.
    form->Ports.ChooseSaveFile = [&](const QString&) { return QString::fromStdString(folder / "no/such.html"); };
    form->mmSaveClick();
    EXPECT_EQ(messages, (std::vector<std::string>{"Ошибка при сохранении HTML кода!"}));
}

}  // namespace
}  // namespace qrv::dialogs
