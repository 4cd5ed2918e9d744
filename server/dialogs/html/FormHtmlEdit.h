#pragma once
// Tformhtmledit: the HTML text window. It shows a page file on a text
// browser that loads local files only, runs no script and hands clicked
// links to an open port; in design mode the same control edits the page
// through TWBEdit, which maps the window's command names onto the
// document. One window serves as the server's viewer and as the protocol
// tool's editor, by its options.
#include <QDialog>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace qrv::dialogs {

struct THtmlWindowOptions {
    std::string Caption = "QRV HTML Viewer";
    bool ShowPanels = false;  // Panel1 with the toolbars, Panel2 with the buttons
    bool ShowMenus = false;   // mmFiles and N8
    bool CentreOnDesktop = false;

    static THtmlWindowOptions Viewer() { return {}; }
    static THtmlWindowOptions Editor() { return {"Drivercraft HTML Editor", true, true, true}; }
};

// What the window hands outside: clicked links, boxes and the choosers,
// which tests replace.
struct THtmlWindowPorts {
    std::function<void(const QUrl&)> OpenUrl;
    std::function<void(const QString& caption, const QString& text)> MessageBox;
    // False when cancelled.
    std::function<bool(QFont& font)> ChooseFont;
    std::function<bool(QColor& color)> ChooseColor;
    std::function<QString(const QString& caption)> ChooseOpenFile;
    std::function<QString(const QString& caption)> ChooseSaveFile;
    // Every command that reaches the document, with its value.
    std::function<void(const std::string& command, const std::string& value)> OnCommand;

    static THtmlWindowPorts Defaults();
};

// The browser control: local resources only.
class THtmlBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class Tformhtmledit;

class TWBEdit {
public:
    explicit TWBEdit(Tformhtmledit& form);
    ~TWBEdit();

    void DesignMode(bool mode);
    std::string GetDesignMode() const;
    bool Edit_GetStatus(const std::string& command) const;
    // Saves the document into the file and reads it back; throws
    // std::runtime_error("Ошибка при сохранении HTML кода!") when it cannot
    // write, after reading back what the file holds.
    std::string GetHTMLsrc(const std::string& fileName);

    void Edit_Delete() { EDExecCommand("Delete", ""); }
    void Edit_Cut() { EDExecCommand("Cut", ""); }
    void Edit_Copy() { EDExecCommand("Copy", ""); }
    void Edit_Paste() { EDExecCommand("Paste", ""); }
    void Edit_Undo() { EDExecCommand1("Undo"); }
    void Edit_Redo() { EDExecCommand1("Redo"); }
    void SelectAll();
    void FindText();
    void FormatRemove() { EDExecCommand("RemoveFormat", ""); }
    void FormatBold() { EDExecCommand("Bold", ""); }
    void FormatItalic() { EDExecCommand("Italic", ""); }
    void FormatUnderline() { EDExecCommand("Underline", ""); }
    void FormatAlignLeft() { EDExecCommand("JustifyLeft", ""); }
    void FormatAlignCenter() { EDExecCommand("JustifyCenter", ""); }
    void FormatAlignRight() { EDExecCommand("JustifyRight", ""); }
    void FormatFontDialog();
    void FormatColorDialog();
    void Insert_SUB() { ShowEdDialog("IS_SUB"); }
    void Insert_SUP() { ShowEdDialog("IS_SUP"); }
    void Insert_HR() { EDInsertHTMLcode("<HR>"); }
    void Insert_nbsp() { EDInsertHTMLcode("&nbsp;"); }
    void Insert_copy() { EDInsertHTMLcode("&copy;"); }
    void Insert_reg() { EDInsertHTMLcode("&reg;"); }
    void Insert_tm() { EDInsertHTMLcode("&#8482;"); }

    void EDExecCommand(const std::string& command, const std::string& value);
    void EDExecCommand1(const std::string& command);
    void EDInsertHTMLcode(const std::string& code);
    void ShowEdDialog(const std::string& kind);
    void RTButtOnClick(int tag);
    // True when exactly one image is selected: the whole-element selection.
    bool IsControlSelection() const;

    // The input window of the subscript and superscript requests.
    QDialog* EDInputQuery = nullptr;
    QLabel* EDLabel = nullptr;
    QLineEdit* EDEdit = nullptr;
    QPushButton* EDButtons[2] = {nullptr, nullptr};
    std::string EDQueryKind;
    // The find box of SelectAll's neighbour FindText.
    QDialog* EDFindBox = nullptr;
    QLineEdit* EDFindEdit = nullptr;

private:
    QTextEdit& Editor() const;
    void ApplyTextCommand(const std::string& command, const std::string& value);
    bool ControlCommandEnabled(const std::string& command) const;

    Tformhtmledit& form_;
};

class Tformhtmledit : public QDialog {
    Q_OBJECT

public:
    Tformhtmledit(QWidget* owner, const THtmlWindowOptions& options, THtmlWindowPorts ports);
    ~Tformhtmledit() override;

    THtmlWindowPorts Ports;
    std::unique_ptr<TWBEdit> WBEdit;
    // The page shown at the next show.
    std::string EDITHTMLPage;

    THtmlBrowser* WebBrowser1 = nullptr;
    QWidget* Panel1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOk = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* mmFiles = nullptr;
    QMenu* N8 = nullptr;
    QAction* mmOpen = nullptr;
    QAction* mmSave = nullptr;
    QTimer Timer1;
    std::map<std::string, QAction*> Commands;  // the toolbar and menu actions by control name

    // A completed document is there: the commands may act on it.
    bool DocumentReady() const { return documentReady_; }
    void WebBrowser1DocumentComplete();
    void Timer1Timer();
    void mmOpenClick();
    void mmSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void LoadPage(const std::string& path);
    void BuildToolBars();
    void BuildMenus();
    QAction* AddCommand(QToolBar* bar, const char* name, const char* text, std::function<void()> act);

    THtmlWindowOptions options_;
    bool documentReady_ = false;
    bool shown_ = false;
};

// The window last made by HTMLEdit (null once it is gone).
Tformhtmledit* HTMLEditWindow();
Tformhtmledit* HTMLEdit(QWidget* owner, const std::string& page);
void SetHTMLPage(const std::string& page);
// Saves the last window's document into the file and returns its text.
std::string GetHTMLPage(const std::string& file);

// The options and ports EditHtmlText gives its windows: the viewer unless
// a program sets another mode.
THtmlWindowOptions& HtmlWindowOptions();
THtmlWindowPorts& HtmlWindowPorts();

}  // namespace qrv::dialogs
