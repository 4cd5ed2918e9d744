// qrvsiemensservice with its real windows, driven offscreen: a data-block
// source and a tag table opened through the file dialog, tags ticked and
// moved or dragged through the models, the result file; cancel, nothing
// chosen, failed loads, and the dialogs' rules.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>

#include "AddGroupDialog.h"
#include "GetSerAndTag.h"
#include "GetSizeType.h"
#include "SiemensService.h"
#include "SourceTree.h"
#include "support/QtApplication.h"
#include "support/XlsxFixture.h"

namespace {

using namespace qrv::siemens;
using qrv::util::NodeValue;
using qrv::util::TImportNode;

// Run and Fault take bits 0 and 1 of byte 0, Speed is at 2, Flags at 4.0 and Temp at 6. The golden
// file and the status text in the tests below rest on these offsets.
const char* const kBlock =
    "DATA_BLOCK \"Motor\"\r\n{ S7_Optimized_Access := 'FALSE' }\r\nVERSION : 0.1\r\nNON_RETAIN\r\n   STRUCT \r\n"
    "      Run : Bool;\r\n      Fault : Bool;\r\n      Speed : Int;   // rpm\r\n"
    "      Flags : Array[0..9] of Bool;\r\n      Temp : Real;\r\n   END_STRUCT;\r\n\r\nBEGIN\r\nEND_DATA_BLOCK\r\n";

// The result when Run and Speed are ticked and the DB number is 7. The rows end with a semicolon
// and the heading does not; the comparison is byte for byte, CRLF included.
const char* const kGolden =
    "Name;DataType;Access;Comment;Area;S7DataType;NumberDB;AddressByte;NumberBit;AmountBytes\r\n"
    "Run;bool;ReadWrite;;DB;BOOL;7;0;0;0;\r\n"
    "Speed;int16;ReadWrite;rpm;DB;INT;7;2;0;0;\r\n";

// Looks a node up by its dotted path, such as Motor.Struct.Run. The walk does not stop at a hit,
// so the last match wins; without one the result is null, and callers that use the node directly
// need a name that exists.
TImportNode* Find(const qrv::util::TImportTree& tree, const std::string& fullName) {
    TImportNode* found = nullptr;
    tree.ForEach([&](TImportNode* n) {
        if (qrv::siemens::SourceFullName(n) == fullName) found = n;
    });
    return found;
}

// The file dialog keeps its state in the user's settings: they go to a
// folder of this test program's own.
bool IsolateUserSettings() {
    // Being static, the folder is made once and lasts until the program ends, so later fixtures
    // set the same path again.
    static TTempFolder folder;
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    return true;
}

// Null while another dialog, such as the file dialog, is the active modal window, or when there is
// none. Conditions that are polled must check it before they use the form.
TGetSerAndTag* Form() { return qobject_cast<TGetSerAndTag*>(QApplication::activeModalWidget()); }

// Drives the real windows from a script. A test first queues its steps, then calls Run, which
// stays inside the modal form while the steps open files, click and finally close it. A test that
// queues no closing click would not come back from Run.
class SiemensForm : public ::testing::Test {
protected:
    SiemensForm() {
        context_.name = "qrvsiemensservice";
        context_.programFolder = dir_.Path();
        // Messages go to a list instead of a box, since a modal box would wait for a click that no
        // step makes.
        context_.showMessage = [this](const std::string& t) { shown_.push_back(t); };
        run_.pauseMs = 0;
        WriteWholeFile(dir_ / "motor.db", kBlock);
    }
    // Blocks until the form is closed. The result path is read at the call, so a test that wants
    // another one has to set it before.
    int Run(const std::string& command = "importtags") {
        WriteWholeFile(commandFile_, "{\"Command\":{\"Name\":\"" + command + "\",\"Parameters\":{\"CSVFile\":\"" + csv_ +
                                         "\",\"Property\":\"x\"}},\"Properties\":{\"Login\":\"\"}}");
        return qrv::util::RunCommandRoutine(SiemensUtilityProfile(windows_), {commandFile_}, context_);
    }
    // Opens the file through the form's open dialog, answering the DB
    // number question of a data-block source with the number.
    void OpenFile(const std::string& path, const char* dbNumber = nullptr) {
        // The click opens a modal file dialog. Posted through a zero timer it runs after this step
        // has returned, so the step is not held up while the next one handles the dialog.
        steps_.OnModal<TGetSerAndTag>([](TGetSerAndTag* form) {
            QTimer::singleShot(0, form->btnConnect, &QPushButton::click);
        });
        steps_.OnModal<QFileDialog>([path](QFileDialog* dialog) {
            // Typed into the name field: a selection is not written there
            // once the field has the focus, and the field may hold the
            // missing start folder's name.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(path));
            // In QFileDialog accept is protected, in QDialog it is public. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        // A tag table asks for no DB number. A step queued for it would wait for a dialog that
        // never opens and block those behind it.
        if (dbNumber)
            steps_.OnModal<TGetVal>([dbNumber](TGetVal* dialog) {
                dialog->Edit1->setText(dbNumber);
                dialog->btnYes->click();
            });
    }
    void WhenLoaded(std::function<void(TGetSerAndTag*)> act) {
        // The first half of the condition guards the second: while the file dialog or the number
        // dialog is on top there is no form to ask.
        steps_.When([] { return Form() && Form()->FileLoaded(); }, [act] { act(Form()); });
    }
    // Ticks through the model, the way the view does. A failed assertion leaves just this helper,
    // and the calling test goes on.
    static void Tick(TGetSerAndTag* form, const std::string& fullName) {
        const QModelIndex index = form->SourceModel().IndexOf(Find(form->Trees().source, fullName));
        ASSERT_TRUE(form->SourceModel().setData(index, Qt::Checked, Qt::CheckStateRole)) << fullName;
    }

    // Declared first so that the variable is set before the application is created and the file
    // dialog looks for its settings.
    bool settings_ = IsolateUserSettings();
    // Before the steps' timer.
    QApplication& app_ = TestApplication();
    TTempFolder dir_;
    std::string commandFile_ = dir_ / "qrvparameters.prf";
    std::string csv_ = dir_ / "qrvimport.csv";
    qrv::util::TUtilityContext context_;
    // Built from the folder, and the windows from the context and this run, so the order of these
    // members must stay.
    TSiemensRun run_{dir_.Path()};
    TSiemensWindows windows_{context_, run_};
    TUiSteps steps_;
    std::vector<std::string> shown_;
};

TEST_F(SiemensForm, ADataBlockTickedMovedAndDoneGivesTheGoldenFile) {
    OpenFile(dir_ / "motor.db", "7");
    WhenLoaded([](TGetSerAndTag* form) {
        TImportNode* flags = Find(form->Trees().source, "Motor.Struct.Flags");
        // An array tag offers no tick box, so Flags cannot be chosen for export.
        EXPECT_FALSE(form->SourceModel().flags(form->SourceModel().IndexOf(flags)) & Qt::ItemIsUserCheckable);
        Tick(form, "Motor.Struct.Run");
        Tick(form, "Motor.Struct.Speed");
        // Timer1Timer brings the buttons up to date with ticks and focus. Calling it by hand
        // spares the wait for the timer, and without it the move button could still be disabled.
        form->Timer1Timer();
        ASSERT_TRUE(form->btnMoveTB->isEnabled());
        form->btnMoveTB->click();
        EXPECT_EQ(form->Trees().exportRoot->ChildCount(), 2);
        // Row 0 under Struct is Run. A moved tag stays in the source tree and its row is hidden,
        // which lets a later delete bring it back.
        EXPECT_TRUE(form->vstDesignTime->isRowHidden(0, form->SourceModel().IndexOf(
                                                            Find(form->Trees().source, "Motor.Struct"))));
        form->btnYes->click();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(steps_.Done());
    EXPECT_EQ(ReadWholeFile(csv_), kGolden);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(run_.parse.dbNumber, "7");
    // The command file is written back in the formatted layout, so a line break and a tab stand
    // before the key; the one-line text written by Run has neither.
    EXPECT_NE(ReadWholeFile(commandFile_).find("\r\n\t\"Command\":\t{"), std::string::npos) << "written back";
}

TEST_F(SiemensForm, AResultFileThatCannotBeWrittenKeepsTheFormAndItsTrees) {
    // The folder does not exist, so the file cannot be created. This has to be set before Run puts
    // the path into the command.
    csv_ = dir_ / "missing/qrvimport.csv";
    OpenFile(dir_ / "motor.db", "7");
    WhenLoaded([this](TGetSerAndTag* form) {
        Tick(form, "Motor.Struct.Run");
        form->Timer1Timer();
        form->btnMoveTB->click();
        form->btnYes->click();
        EXPECT_EQ(shown_, std::vector<std::string>{"Не удвлось сохранить в " + csv_});
        EXPECT_TRUE(form->isVisible());
        // The operator's choice must outlive the failure: the moved tag is still there and the
        // button still enabled, so saving can be tried again.
        EXPECT_EQ(form->Trees().exportRoot->ChildCount(), 1);
        EXPECT_TRUE(form->btnYes->isEnabled());
        EXPECT_TRUE(form->FileLoaded());
        form->btnNo->click();
    });
    // The exit code is 0 although nothing was saved, because the form was closed by its cancel
    // button.
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(steps_.Done());
    EXPECT_FALSE(std::filesystem::exists(csv_));
}

TEST_F(SiemensForm, CancelWritesNothingAndNothingChosenKeepsTheFormOpen) {
    OpenFile(dir_ / "motor.db", "7");
    WhenLoaded([this](TGetSerAndTag* form) {
        form->btnYes->click();
        EXPECT_EQ(shown_, (std::vector<std::string>{"Не выбраны теги"}));
        // The form must still be the active modal window after the message, or the cancel below
        // would have nothing to close.
        EXPECT_EQ(Form(), form);
        form->btnNo->click();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(steps_.Done());
    EXPECT_FALSE(std::filesystem::exists(csv_));
}

TEST_F(SiemensForm, ATagTableDraggedThroughTheModels) {
    const std::string xlsx = dir_ / "tags.xlsx";
    // The last two columns decide the access: both true gives ReadWrite for M1, and M2, visible
    // but not accessible, becomes ReadOnly. The number in the logical address becomes the byte, so
    // %MW10 is area M, byte 10.
    ASSERT_TRUE(WriteXlsxWorkbook(xlsx,
                                  {{std::string("Name"), std::string("Path"), std::string("Data Type"),
                                    std::string("Logical Address"), std::string("Comment"), std::string("Hmi Visible"),
                                    std::string("Hmi Accessible")},
                                   {std::string("M1"), std::string("A"), std::string("Word"), std::string("%MW10"),
                                    std::string("c"), true, true},
                                   {std::string("M2"), std::string("A"), std::string("LReal"), std::string("%MD20"),
                                    std::string(""), true, false}},
                                  dir_.Path()));
    OpenFile(xlsx);
    WhenLoaded([](TGetSerAndTag* form) {
        auto& source = form->SourceModel();
        auto& target = form->ExportModel();
        TSiemensTrees& trees = form->Trees();
        const QModelIndex m1 = source.IndexOf(Find(trees.source, "A.M1"));
        // An unticked tag yields no data at all, so a drag cannot start from it.
        EXPECT_EQ(source.mimeData({m1}), nullptr) << "unticked";
        Tick(form, "A.M1");
        Tick(form, "A.M2");
        // The index list names just M1, yet the drop below adds two tags: a drag takes the ticked
        // ones along.
        std::unique_ptr<QMimeData> data(source.mimeData({m1}));
        ASSERT_NE(data, nullptr);
        const QModelIndex root = target.IndexOf(trees.exportRoot);
        // Clearing the focus first makes the check below mean something, since the root might have
        // been focused already.
        trees.exportTree.SetFocused(nullptr);
        // Row -1 means onto the item itself, not between two of its children.
        ASSERT_TRUE(target.canDropMimeData(data.get(), Qt::CopyAction, -1, 0, root));
        EXPECT_EQ(trees.exportTree.Focused(), trees.exportRoot) << "selected while dragged over";
        ASSERT_TRUE(target.dropMimeData(data.get(), Qt::CopyAction, -1, 0, root));
        ASSERT_EQ(trees.exportRoot->ChildCount(), 2);
        const QModelIndex tag = target.IndexOf(trees.exportRoot->Child(0));
        // A tag cannot take children, so even data from this source is refused there.
        std::unique_ptr<QMimeData> group(source.mimeData({source.IndexOf(Find(trees.source, "A"))}));
        EXPECT_FALSE(target.canDropMimeData(group.get(), Qt::CopyAction, -1, 0, tag)) << "onto a tag";
        QMimeData foreign;
        // Data put together by hand, with numbers in place of a real drag, must be turned down and
        // not read as nodes.
        foreign.setData("application/x-qrv-import-node", "1 2 3");
        EXPECT_FALSE(target.canDropMimeData(&foreign, Qt::CopyAction, -1, 0, root));
        form->btnYes->click();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(steps_.Done());
    EXPECT_EQ(ReadWholeFile(csv_), "Name;DataType;Access;Comment;Area;S7DataType;NumberDB;AddressByte;NumberBit;AmountBytes\r\n"
                                   "M1;uint16;ReadWrite;c;M;WORD;0;10;0;0;\r\n"
                                   "M2;double;ReadOnly;;M;LREAL;0;20;0;0;\r\n");
}

TEST_F(SiemensForm, ClicksMenusButtonsAndUndoOfTheLoadedForm) {
    OpenFile(dir_ / "motor.db", "7");
    WhenLoaded([this](TGetSerAndTag* form) {
        TSiemensTrees& trees = form->Trees();
        TImportNode* run = Find(trees.source, "Motor.Struct.Run");
        TImportNode* fault = Find(trees.source, "Motor.Struct.Fault");
        TImportNode* speed = Find(trees.source, "Motor.Struct.Speed");
        // A right click copies the tag's tick to the tags after it, never
        // to those before.
        Tick(form, "Motor.Struct.Fault");
        // The flag stands for the right button. Fault is ticked, so Speed and Temp get its tick,
        // while Run above it keeps its own state.
        form->vstDesignTimeMouseDown(fault, true);
        EXPECT_EQ(run->CheckState(), qrv::util::TCheckState::Unchecked);
        EXPECT_EQ(speed->CheckState(), qrv::util::TCheckState::Checked);
        EXPECT_EQ(Find(trees.source, "Motor.Struct.Temp")->CheckState(), qrv::util::TCheckState::Checked);
        form->Timer1Timer();
        EXPECT_TRUE(form->btnMoveTB->isEnabled());
        EXPECT_TRUE(form->tbAddGroup->isEnabled());
        EXPECT_FALSE(form->tbDelete->isEnabled());
        EXPECT_FALSE(form->tbUndo->isEnabled());
        EXPECT_EQ(form->btnDisconnect->toolTip().toStdString(), "Разорвать соединение и очистить дерево экспорта");
        form->btnMoveTB->click();
        // Fault, Speed and Temp were moved. Flags lies between them but has no tick box, so it is
        // left out.
        ASSERT_EQ(trees.exportRoot->ChildCount(), 3);
        // The menu of the export tree by what was clicked.
        form->vstImportMouseDown(trees.exportRoot, true, QPoint(10, 10));
        // The root can take a group but cannot be renamed or deleted.
        EXPECT_TRUE(form->pupmiAddGroup->isVisible());
        EXPECT_FALSE(form->pupmiRename->isVisible());
        EXPECT_FALSE(form->pupmiDelete->isVisible());
        // The menu is closed before the next press, so the visibility checked afterwards belongs
        // to the new click.
        form->pupmAddSubAndGroup->hide();
        form->vstImportMouseDown(trees.exportRoot->Child(0), true, QPoint(10, 10));
        EXPECT_FALSE(form->pupmiAddGroup->isVisible());
        EXPECT_TRUE(form->pupmiRename->isVisible());
        form->pupmAddSubAndGroup->hide();
        // The press also moved the focus to the tag. The refresh therefore enables delete and
        // disables the move, which needs a node that can hold tags.
        form->Timer1Timer();
        EXPECT_TRUE(form->tbDelete->isEnabled());
        EXPECT_FALSE(form->btnMoveTB->isEnabled());
        // The status text is the address of the focused tag: Fault is the second Bool, so byte 0,
        // bit 1.
        EXPECT_EQ(form->sbRightText->text().toStdString(), "BOOL,0,1");
        form->tbDelete->click();
        EXPECT_EQ(trees.exportRoot->ChildCount(), 2);
        // A deleted tag goes back to the source tree: it has its tick box again and its row is
        // shown, so it can be exported once more.
        EXPECT_TRUE(fault->HasCheckBox());
        EXPECT_FALSE(form->vstDesignTime->isRowHidden(fault->Index(), form->SourceModel().IndexOf(fault->Parent())));
        form->Timer1Timer();
        // The delete is what can now be undone. Undo brings the count from 2 back to 3 and redo
        // takes it down to 2 again.
        ASSERT_TRUE(form->tbUndo->isEnabled());
        form->tbUndo->click();
        // The root is fetched from the form again after undo and redo instead of being used
        // through the earlier reference.
        EXPECT_EQ(form->Trees().exportRoot->ChildCount(), 3);
        form->Timer1Timer();
        form->tbRedo->click();
        EXPECT_EQ(form->Trees().exportRoot->ChildCount(), 2);
        // A splitter dragged into the left third springs back to the middle.
        form->Splitter1->setSizes({10, 800});
        // Called directly in place of waiting for the timer. One pixel of difference is allowed
        // because an odd width cannot be split evenly.
        form->Timer2Timer();
        const QList<int> sizes = form->Splitter1->sizes();
        EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1);
        form->btnDisconnect->click();
        EXPECT_FALSE(form->FileLoaded());
        // Disconnecting empties the source tree but keeps the form open, ready for another file,
        // and shows no message.
        EXPECT_EQ(form->Trees().sourceRoot->ChildCount(), 0);
        EXPECT_TRUE(form->lblSelect0->isEnabled());
        EXPECT_EQ(shown_.size(), 0u);
        form->btnNo->click();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(steps_.Done());
}

// The arrow keys move the export tree's focus without a mouse press: the
// move goes only under a node that may hold tags.
TEST_F(SiemensForm, TheMoveFollowsTheKeyboardFocusOnlyToAGroup) {
    OpenFile(dir_ / "motor.db", "7");
    WhenLoaded([](TGetSerAndTag* form) {
        TSiemensTrees& trees = form->Trees();
        Tick(form, "Motor.Struct.Run");
        form->Timer1Timer();
        form->btnMoveTB->click();
        ASSERT_EQ(trees.exportRoot->ChildCount(), 1);
        TImportNode* run = trees.exportRoot->Child(0);
        Tick(form, "Motor.Struct.Fault");
        // The keys go to the view itself. The root must also be expanded, or Down would find no
        // visible child to move to.
        form->vstImport->setFocus();
        form->vstImport->expand(form->ExportModel().IndexOf(trees.exportRoot));
        form->vstImport->setCurrentIndex(form->ExportModel().IndexOf(trees.exportRoot));
        QTest::keyClick(form->vstImport, Qt::Key_Down);
        // The tree's own focus has to follow the view's current row, since the move takes its
        // target from the tree.
        ASSERT_EQ(trees.exportTree.Focused(), run);
        form->Timer1Timer();
        EXPECT_FALSE(form->btnMoveTB->isEnabled());
        // Calling the handler skips the disabled button, so this shows that the handler refuses a
        // tag as target by itself.
        form->btnMoveTBClick();
        EXPECT_EQ(run->ChildCount(), 0);
        EXPECT_EQ(trees.exportRoot->ChildCount(), 1);
        QTest::keyClick(form->vstImport, Qt::Key_Up);
        ASSERT_EQ(trees.exportTree.Focused(), trees.exportRoot);
        form->Timer1Timer();
        ASSERT_TRUE(form->btnMoveTB->isEnabled());
        form->btnMoveTB->click();
        // With the focus back on the root the same tick is moved: Fault becomes a sibling of Run,
        // not its child.
        EXPECT_EQ(trees.exportRoot->ChildCount(), 2);
        EXPECT_EQ(run->ChildCount(), 0);
        form->btnNo->click();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(steps_.Done());
}

TEST_F(SiemensForm, FailedLoadsShowThatTheFileIsNotLoaded) {
    const std::string truncated = dir_ / "broken.xlsx";
    ASSERT_TRUE(WriteXlsxWorkbook(truncated, {{std::string("Name")}}, dir_.Path()));
    const std::string bytes = ReadWholeFile(truncated);
    // A workbook is a zip archive whose directory lies at the end, so the first third alone cannot
    // be opened.
    WriteWholeFile(truncated, bytes.substr(0, bytes.size() / 3));
    // The content is a valid block source, so the refusal can come from nothing but the file's
    // extension.
    WriteWholeFile(dir_ / "other.adb", kBlock);
    for (const std::string& path : {truncated, dir_ / "other.adb"}) {
        OpenFile(path);
        // Waits for the status text because FileLoaded is false before the attempt as well as
        // after a failed one.
        steps_.When([] { return Form() && Form()->StatusBar1Text->text() == QString::fromUtf8("Файл не загружен"); },
                    [path] {
                        EXPECT_FALSE(Form()->FileLoaded()) << path;
                        EXPECT_FALSE(Form()->btnYes->isEnabled()) << path;
                        EXPECT_TRUE(Form()->btnNo->isEnabled()) << path;
                        // The text is cleared so that the second file's step does not fire on what
                        // the first one left.
                        Form()->StatusBar1Text->clear();
                    });
    }
    steps_.OnModal<TGetSerAndTag>([](TGetSerAndTag* form) { form->btnNo->click(); });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(steps_.Done());
    // Two files failed but one message came: the broken workbook is reported by name, while the
    // other extension shows up in the status line alone.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find(truncated), std::string::npos) << shown_[0];
}

TEST_F(SiemensForm, TheAddGroupDialogRefusesNamesAndReopensWithTheText) {
    std::vector<std::string> texts;
    // Queues one answer and notes the text the dialog opened with, which is how the test sees that
    // a refused name is offered again.
    const auto answer = [&](const char* name) {
        steps_.OnModal<TADDGROUPFRM>([&texts, name](TADDGROUPFRM* dialog) {
            texts.push_back(dialog->EDTNameGroup->text().toStdString());
            dialog->EDTNameGroup->setText(QString::fromUtf8(name));
            QTest::keyClick(dialog->EDTNameGroup, Qt::Key_Return);
        });
    };
    // Four names are refused in turn before the fifth passes. The one with both a dot and an
    // ampersand gets the message about the dot, so the dot is checked first.
    for (const char* name : {"   ", "a.b&c", "a\"b", "a&b", "  Pumps "}) answer(name);
    TAddGroupMemory memory;
    const auto accepted = RunAddGroupDialog("Group", context_, memory);
    EXPECT_TRUE(steps_.Done());
    ASSERT_TRUE(accepted.has_value());
    // Leading blanks are cut off and the trailing one stays, both in the result and in what is
    // remembered.
    EXPECT_EQ(accepted->first, "Pumps ");
    EXPECT_EQ(memory.DialogName, "Pumps ");
    EXPECT_EQ(texts, (std::vector<std::string>{"Group", "   ", "a.b&c", "a\"b", "a&b"}));
    EXPECT_EQ(shown_, (std::vector<std::string>{"Нет имени группы", "В имени группы не должно быть точки",
                                                "В имени группы не должно быть кавычек",
                                                "В имени группы не должно быть &"}));
    steps_.OnModal<TADDGROUPFRM>([](TADDGROUPFRM* dialog) {
        // A rename starts with the old name selected, so typing replaces it.
        EXPECT_EQ(dialog->EDTNameGroup->selectedText(), "Old");
        dialog->EDTNameGroup->setText(QString(100, 'x'));
        // The entry cuts 100 characters down to 79.
        EXPECT_EQ(dialog->EDTNameGroup->text().size(), 79);
        QTest::keyClick(dialog->EDTCommentGroup, Qt::Key_Escape);
    });
    // Escape gives no value, which the caller must tell apart from a name.
    EXPECT_FALSE(RunRenameGroupDialog("Old", "c", context_, memory).has_value());
}

TEST_F(SiemensForm, TheSizeDialogInsistsOnAWholeNumber) {
    steps_.OnModal<TGetSizeType>([](TGetSizeType* dialog) {
        EXPECT_EQ(dialog->teName->text(), "\"udt\"");
        EXPECT_FALSE(dialog->Button16->isVisible());
        // The text is made of permitted characters but is no number, so it is caught when
        // confirmed. The dialog then opens a second time, which is why another step follows.
        dialog->Edit1->setText("1-2");
        dialog->btnYes->click();
    });
    steps_.OnModal<TGetSizeType>([](TGetSizeType* dialog) {
        dialog->Edit1->setText("25");
        dialog->Edit1->setCursorPosition(2);
        // The cursor stands behind 25, yet the minus goes to the front, giving -25. The letter is
        // dropped.
        QTest::keyClicks(dialog->Edit1, "-x");
        // Sent as an event of its own because keyClicks is meant for Latin text. It must be
        // dropped like the x before it.
        QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ж"));
        QApplication::sendEvent(dialog->Edit1, &cyrillic);
        EXPECT_EQ(dialog->Edit1->text(), "-25");
        QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(AskTypeSize("\"udt\"", "0", context_), "-25");
    EXPECT_EQ(shown_, (std::vector<std::string>{"Введено неправильное целое значение "}));
    steps_.OnModal<TGetVal>([](TGetVal* dialog) {
        EXPECT_EQ(dialog->Edit1->text(), "3");
        dialog->Edit1->setText("1-2");
        dialog->btnYes->click();
    });
    // The DB number dialog treats the same mistake differently: it shows the message and returns
    // no value instead of asking again.
    EXPECT_FALSE(AskDBNumber("Motor", "3", context_).has_value());
    EXPECT_EQ(shown_.back(), "Введено неправильное целое значение");
    EXPECT_TRUE(steps_.Done());
}

// The entry opens with its number selected: what is typed first, on the
// keypad or the keyboard, replaces it (7 on the keypad over "0" is 7, not
// 07); a key that types nothing leaves it, and the next keys add to what
// was typed.
TEST_F(SiemensForm, TheKeypadsFirstKeyReplacesTheNumberTheDialogOpenedWith) {
    // Presses the keypad's buttons by index. Digits sit at their own value, so 7 is button 7, and
    // Backspace, Del and minus are 13, 14 and 15.
    const auto press = [](TGetSizeType* dialog, const std::string& keys) {
        for (char k : keys) {
            const int tag = k == '<' ? 13 : k == 'D' ? 14 : k == '-' ? 15 : k - '0';
            dialog->keypad[size_t(tag)]->click();
        }
    };
    const struct {
        const char* current;
        const char* keypad;    // digits, '-', '<' Backspace, 'D' Del
        const char* keyboard;  // typed into the entry afterwards
        const char* entered;
    } cases[] = {
        {"0", "7", "", "7"},      {"0", "", "7", "7"},   {"5", "12", "", "12"}, {"5", "", "x3", "3"},
        {"5", "-", "4", "-4"},    {"0", "<", "", ""},    {"9", "D", "8", "8"},  {"3", "", "", "3"},
    };
    // The keypad goes first and the keyboard second, in the same dialog. For 5 with minus and then
    // 4, the minus replaces the 5 and the 4 is added, giving -4. For x3 the x leaves the selection
    // alone, so the 3 still replaces the 5.
    for (const auto& c : cases) {
        steps_.OnModal<TGetVal>([&c, &press](TGetVal* dialog) {
            EXPECT_EQ(dialog->Edit1->selectedText(), QString(c.current)) << c.current;
            press(dialog, c.keypad);
            QTest::keyClicks(dialog->Edit1, c.keyboard);
            dialog->btnYes->click();
        });
        const auto entered = AskDBNumber("Motor", c.current, context_);
        // An empty expected text stands for no answer: Backspace over the selected 0 leaves the
        // entry empty, and confirming that gives no number.
        if (*c.entered) EXPECT_EQ(entered, std::optional<std::string>(c.entered)) << c.current << c.keypad << c.keyboard;
        else EXPECT_FALSE(entered.has_value()) << c.current << c.keypad;
    }
    // The size dialog follows the same rule: 1 replaces the selected 10 and 6 is added, so the
    // result is 16 and not 1016.
    steps_.OnModal<TGetSizeType>([&press](TGetSizeType* dialog) {
        press(dialog, "16");
        dialog->btnYes->click();
    });
    EXPECT_EQ(AskTypeSize("\"udt\"", "10", context_), "16");
    EXPECT_TRUE(steps_.Done());
}

}  // namespace
