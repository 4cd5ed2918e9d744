/*
 * Works the template editor as a real modal window and checks the text, the path and the file it
 * leaves behind. As the dialog calls block, the steps for the window are queued first; inside a
 * step the grid is changed by category and caption, and the timer handler is called directly to
 * apply the change. The host callbacks record messages and requested folders and supply the save
 * paths. Saved files are compared byte by byte, so line ends count as well.
 */
#include "import/TemplateEditor.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>

#include "config/ScriptTextCodec.h"
#include "config/widgets/VirtualPropertyTree.h"
#include "import/ImportWizard.h"
#include "import/core/ImportTemplate.h"
#include "server/import/core/ImportFixture.h"
#include "support/PropertyGridChecks.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"
#include "support/WidgetScreenshot.h"

namespace {

using namespace qrv::import;
using qrv::config::TPropertyList;

TPlainTranslator translator;

template <class T>
T* Modal() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// Holds one TImportContext per test, through which the window's place passes from one dialog to
// the next. Unlike a full host it sets few callbacks; ShowHelp and EditConvertScript are added by
// the tests that need them.
class TemplateEditor : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        context.Host.Translator = &translator;
        context.Host.ShowServerMessage = [this](const std::string& text) { messages.push_back(text); };
        context.Host.SaveFileName = [this](const TImportFileRequest& request) {
            // Records the folder the dialog starts in, not its filter, since the start folder is
            // what the tests check.
            requests.push_back(request.InitialFolder);
            // An empty queue acts as a cancelled dialog.
            if (answers.empty()) return std::string();
            std::string a = answers.front();
            answers.pop_front();
            return a;
        };
        context.Host.DataFolder = folder.Path();
    }

    // The rows of the grid as "category/caption=value".
    static std::vector<std::string> Rows(Ttemplateedit* editor) {
        std::vector<std::string> rows;
        for (auto& field : editor->Grid()->FieldList())
            rows.push_back(field.Category + "/" + field.Name + "=" + editor->Grid()->Fields().FieldValueText(field));
        return rows;
    }
    // Needs the category as well, because the same caption occurs under several of them. Gives -1
    // when there is no such row, which the tests also use to prove that a row has gone.
    static int RowOf(Ttemplateedit* editor, const std::string& category, const std::string& caption) {
        auto& fields = editor->Grid()->FieldList();
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].Category == category && fields[i].Name == caption) return int(i);
        return -1;
    }
    static void Set(Ttemplateedit* editor, const std::string& category, const std::string& caption,
                    const std::string& text) {
        // Looked up anew at every call, as a change of layout adds and removes rows and shifts the
        // indexes behind them.
        const int row = RowOf(editor, category, caption);
        // These assertions leave Set but not the calling test, which goes on after a failure. They
        // also keep -1 from being turned into a huge index.
        ASSERT_GE(row, 0) << caption;
        ASSERT_TRUE(editor->Grid()->Fields().SetFieldValue(size_t(row), text));
    }

    TTempFolder folder;
    TImportContext context;
    std::vector<std::string> messages;
    std::vector<std::string> requests;
    std::deque<std::string> answers;
};

TEST_F(TemplateEditor, ANewTemplateSavedAsAUitFile) {
    // Has no suffix, so the ".uit" expected later must come from the editor.
    const std::string path = (folder / "new");
    bool shown = false;
    TUiSteps steps;
    steps.OnModal<Ttemplateedit>([&](Ttemplateedit* editor) {
        shown = true;
        EXPECT_EQ(editor->windowTitle(), "Создание шаблона");
        EXPECT_EQ(editor->size(), QSize(614, 637));
        EXPECT_EQ(editor->tedNameTemplate->text(), "");
        // The button stays disabled until the template has been saved; the cancelled save below
        // must not enable it.
        EXPECT_FALSE(editor->btnYes->isEnabled());
        const auto rows = Rows(editor);
        ASSERT_GE(rows.size(), 6u);
        EXPECT_EQ(rows[0], "Идентификатор/Поле CSV файла=Name");
        EXPECT_EQ(rows[1], "Идентификатор/Использовать скрипт для преобразования=false");
        EXPECT_EQ(rows[2], "Тип данных/Использовать поле CSV файла=false");
        EXPECT_EQ(rows[3], "Тип данных/Использовать постоянное значение=int16");
        ExpectCaptionsWhole(*editor->findChild<qrv::config::TVirtualPropertyTree*>());
        qrvtest::SaveScreenshot(*editor, "TemplateEditor.png");
        editor->btnSaveTemplate->click();  // no path yet: asks, and is cancelled
        EXPECT_EQ(requests.size(), 1u);
        EXPECT_FALSE(editor->btnYes->isEnabled());
        // An empty constant is stored as one blank, which the expected values below take into
        // account.
        Set(editor, "Комментарий", "Использовать постоянное значение", "");
        editor->Comment->setText("mine");
        answers = {path};
        editor->btnSaveTemplateAs->click();
        EXPECT_EQ(editor->tedNameTemplate->text().toStdString(), path + ".uit");
        EXPECT_TRUE(editor->btnYes->isEnabled());
        editor->btnYes->click();
    });
    std::string text;
    std::string chosen;
    ASSERT_TRUE(RunCreateTemplateDialog(context, text, chosen));
    EXPECT_TRUE(shown);
    EXPECT_EQ(chosen, path + ".uit");
    // Two requests, one from the cancelled save and one from the save under a new name, both
    // starting in the same folder.
    EXPECT_EQ(requests, (std::vector<std::string>{context.Host.DataFolder + "/TEMPLATES/",
                                                  context.Host.DataFolder + "/TEMPLATES/"}));
    // The file equals the text written from the defaults, the comment and a
    // cleared comment constant stored as one blank.
    TPropertyList values;
    FillDefaultTemplateValues(values, {});
    // Choice rows write the chosen item, constants mark IsValue.
    for (const char* line : {"IDENT_IsScript", "DATATYPE_IsField", "ACCESS_IsField", "COMMENT_IsField"})
        values.SetValue(line, "false");
    for (const char* line : {"DATATYPE_IsValue", "ACCESS_IsValue", "COMMENT_IsValue"}) values.SetValue(line, "true");
    values.SetValue("COMMENT_Value", " ");
    const std::string golden = WriteImportTemplateText("mine", values, {});
    EXPECT_EQ(text, golden);
    std::ifstream in(chosen, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string goldenFile;
    // The text has plain \n, the file \r\n and one more line end at its close: "a\nb" is stored as
    // "a\r\nb\r\n".
    for (char c : golden) goldenFile += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(bytes, goldenFile + "\r\n");
    // The text above comes from the same writer that the test checks against, so a change in that
    // writer would go unnoticed there. The stored file is independent of it. The path is joined at
    // compile time, which needs the macro to be a string literal.
    std::ifstream goldenIn(QRV_IMPORT_DATA_DIR "/NewTemplate.uit", std::ios::binary);
    const std::string goldenBytes((std::istreambuf_iterator<char>(goldenIn)), {});
    EXPECT_EQ(bytes, goldenBytes);
    EXPECT_TRUE(context.State.TemplateEditorPlace.Remembered());
}

TEST_F(TemplateEditor, LayoutChoicesRebuildTheRowsWithinOneTick) {
    TUiSteps steps;
    steps.OnModal<Ttemplateedit>([&](Ttemplateedit* editor) {
        // Chosen to differ from the default int16, so that the last check can tell a kept value
        // from a restored default.
        Set(editor, "Тип данных", "Использовать постоянное значение", "float");
        editor->Timer1Timer();
        Set(editor, "Тип данных", "Использовать поле CSV файла", "true");
        editor->Timer1Timer();
        // A rule takes its value either from a CSV field or from a constant. Switching to the
        // field removes the constant's row and brings the field and script rows instead.
        EXPECT_EQ(RowOf(editor, "Тип данных", "Использовать постоянное значение"), -1);
        EXPECT_GE(RowOf(editor, "Тип данных", "Поле CSV файла"), 0);
        EXPECT_GE(RowOf(editor, "Тип данных", "Использовать скрипт для преобразования"), 0);
        Set(editor, "Тип данных", "Использовать поле CSV файла", "false");
        editor->Timer1Timer();
        const int row = RowOf(editor, "Тип данных", "Использовать постоянное значение");
        ASSERT_GE(row, 0);
        // The constant survived while its row was gone, because hiding a row must not clear its
        // value.
        EXPECT_EQ(editor->Grid()->Fields().FieldValueText(editor->Grid()->FieldList()[size_t(row)]), "float");
        // Escape cancels, Enter accepts while Готово is disabled.
        QTest::keyClick(editor->Comment, Qt::Key_Escape);
    });
    std::string text;
    std::string path;
    EXPECT_FALSE(RunCreateTemplateDialog(context, text, path));
    EXPECT_TRUE(steps.Done());

    TUiSteps enter;
    enter.OnModal<Ttemplateedit>([&](Ttemplateedit* editor) {
        EXPECT_FALSE(editor->btnYes->isEnabled());
        QTest::keyClick(editor->Comment, Qt::Key_Return);
    });
    // Starts from an empty text and accepts without a change; what comes back must still be a
    // complete template, and the path stays as given since nothing was saved.
    text = "";
    path = "/given/path.uit";
    EXPECT_TRUE(RunEditTemplateDialog(context, text, path));
    EXPECT_EQ(path, "/given/path.uit");
    EXPECT_TRUE(CheckImportTemplate(text));
}

TEST_F(TemplateEditor, ScriptRowsAndFurtherPropertiesOfTheOpenedText) {
    TPropertyList values;
    // "Address" goes beyond the four standard properties and must appear in the grid and remain in
    // the saved file.
    FillDefaultTemplateValues(values, {"Address"});
    values.SetValue("DATATYPE_IsField", "True");
    values.SetValue("DATATYPE_IsScript", "True");
    values.SetValue("DATATYPE_Field", "DataType");
    values.SetValue("Address_Value", "40001");
    const std::string opened = WriteImportTemplateText("c", values, {"Address"});
    std::vector<std::string> hints;
    std::string handed;
    std::string column;
    // Plays the script editor: keeps what it was handed and returns a new encoded script with a
    // suffix behind it, which must come through unchanged.
    context.Host.EditConvertScript = [&](const std::string& stored, const std::vector<std::string>& names,
                                         const std::string& col) {
        handed = stored;
        hints = names;
        column = col;
        return qrv::config::EncodeScriptText("return x\r\n") + "{:::}3,17";
    };
    std::string result;
    TUiSteps steps;
    steps.OnModal<Ttemplateedit>([&](Ttemplateedit* editor) {
        // Rows 0 and 1 belong to the identifier. The data type starts at 2 with its field switch,
        // and as it now reads from a field, its script switch is at 4.
        EXPECT_EQ(Rows(editor)[4], "Тип данных/Использовать скрипт для преобразования=true") << "\"True\" reads as set";
        EXPECT_GE(RowOf(editor, "Address", "Использовать постоянное значение"), 0);
        const int row = RowOf(editor, "Тип данных", "Редактирование скрипта преобразования");
        ASSERT_GE(row, 0);
        const std::string stored = editor->Values.Value("DATATYPE_Script");
        // Calls the handler directly with the stored script instead of going through the grid row,
        // whose presence was checked just above.
        result = editor->EditTemplateScript(stored);
        editor->btnYes->setEnabled(true);
        answers = {(folder / "f.uit")};
        editor->btnSaveTemplateAs->click();
        editor->btnYes->click();
    });
    // Passed in and out: it holds the opened template before the call and the edited one after it,
    // so opened keeps the original.
    std::string text = opened;
    std::string path;
    ASSERT_TRUE(RunEditTemplateDialog(context, text, path));
    // The script editor must not see the "--DATATYPE" line; it gets the name as the first hint
    // instead.
    EXPECT_EQ(qrv::config::DecodeScriptText(handed).find("--DATATYPE"), std::string::npos);
    ASSERT_EQ(hints.size(), 15u);
    EXPECT_EQ(hints[0], "DATATYPE ");
    EXPECT_EQ(hints[1], "bool");
    EXPECT_EQ(column, "DataType");
    // The editor returned "return x" without a heading. The result has the line "--DATATYPE " put
    // in front, inside the encoded part, and the suffix still behind it.
    EXPECT_EQ(result, qrv::config::EncodeScriptText("--DATATYPE \r\nreturn x\r\n") + "{:::}3,17");
    auto saved = LoadImportTemplateFile(path);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"Address\""), std::string::npos) << "a further property survives a save";
    EXPECT_NE(saved->find("40001"), std::string::npos);
}

TEST_F(TemplateEditor, AFileThatCannotBeWrittenKeepsTheWindowOpen) {
    // The folders do not exist and the editor must not create them, so opening the file for
    // writing fails. The path already ends in .uit and appears unchanged in the message.
    const std::string path = (folder / "no/such/folder/t.uit");
    TUiSteps steps;
    steps.OnModal<Ttemplateedit>([&](Ttemplateedit* editor) {
        editor->Comment->setText("kept");
        answers = {path};
        editor->btnSaveTemplateAs->click();
        EXPECT_EQ(messages, std::vector<std::string>{"Не удалось создать файл " + path});
        EXPECT_FALSE(editor->btnYes->isEnabled());
        EXPECT_EQ(editor->tedNameTemplate->text(), "");
        // The text is built before the file is written, so it holds the new comment although the
        // save failed.
        EXPECT_NE(editor->TemplateText.find("kept"), std::string::npos) << "the text was built";
        EXPECT_TRUE(editor->isVisible());
        editor->btnNo->click();
    });
    std::string text;
    std::string chosen;
    EXPECT_FALSE(RunCreateTemplateDialog(context, text, chosen));
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(TemplateEditor, HelpAndPlace) {
    std::vector<std::string> topics;
    TUiSteps steps;
    // Declared outside the steps because the first one writes it and the second one, in another
    // window, reads it.
    QRect place;
    steps.OnModal<Ttemplateedit>([&](Ttemplateedit* editor) {
        // No help callback is set yet, so this key press must lead to the message; the same key
        // after the next line must reach the callback.
        QTest::keyClick(editor->Comment, Qt::Key_F1);
        context.Host.ShowHelp = [&](const std::string& topic) { topics.push_back(topic); };
        QTest::keyClick(editor->Comment, Qt::Key_F1);
        editor->setGeometry(40, 50, 700, 700);
        // Read back from the window instead of repeating the numbers, so the comparison uses the
        // geometry Qt really applied.
        place = editor->geometry();
        editor->btnNo->click();
    });
    steps.OnModal<Ttemplateedit>([&](Ttemplateedit* editor) {
        EXPECT_EQ(editor->geometry(), place);
        editor->btnNo->click();
    });
    std::string text;
    std::string path;
    RunCreateTemplateDialog(context, text, path);
    // The second dialog uses the same context, which is how it learns where the first one was
    // left.
    RunCreateTemplateDialog(context, text, path);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(messages, std::vector<std::string>{"Невозможно отобразить файл помощи (HHCTRL.OCX)"});
    EXPECT_EQ(topics, std::vector<std::string>{"HELP/tandil.chm::/Dialog_parametrov_tega.htm"});
}

}  // namespace
