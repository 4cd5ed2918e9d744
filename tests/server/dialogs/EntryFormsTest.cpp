// The name, password, copy-many and duplication forms on screen, typed into
// and pressed while the routines of dialogs/core run them.
#include "dialogs/EntryForms.h"

#include <QTest>

#include "config/ConfigMarkers.h"
#include "config/TreeAccess.h"
#include "dialogs/core/NameDialogs.h"
#include "dialogs/core/PasswordEntry.h"
#include "dialogs/core/TagCopies.h"
#include "server/app/ShellTestSupport.h"
#include "server/dialogs/FakeDialogHost.h"
#include "support/QtApplication.h"

namespace qrv::dialogs::testing {
namespace {

// Each character as one typed key of that text.
void TypeText(QWidget* widget, const QString& text) {
    // The line edit inserts the text carried by the key event, so Key_unknown is enough for any
    // character, Cyrillic included. sendEvent delivers at once, and the whole text is in the
    // widget when this returns.
    widget->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The next modal window of that form class.
template <typename Form>
void OnForm(TUiSteps& steps, std::function<void(Form*)> act) {
    // The step waits until the active modal window is of the asked class and looks the window up
    // again when it acts, so no pointer is kept in between. The action is captured by copy because
    // the step runs after this function has returned.
    steps.When([] { return dynamic_cast<Form*>(QApplication::activeModalWidget()) != nullptr; },
               [act] { act(dynamic_cast<Form*>(QApplication::activeModalWidget())); });
}

// The focus is set first so that the key starts from the widget a user would be typing in.
void PressKey(QWidget* widget, Qt::Key key) {
    widget->setFocus();
    QTest::keyClick(widget, key);
}

// A wrong class is recorded as a failure but null is still returned, so this is meant for steps
// whose condition has already found a form of that class.
template <typename Form>
Form* Modal() {
    auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
    EXPECT_NE(form, nullptr) << typeid(Form).name();
    return form;
}

// Runs the routines of the core against real Qt forms and a fake host. The routine called by a
// test blocks in its modal form, the queued steps answer that form, and the test then checks the
// returned value, the tree and what the host recorded.
class EntryFormsTest : public ::testing::Test {
protected:
    // The context and the forms refer to each other: the forms are built from a context whose
    // Forms is still null, and the pointer is filled in once both exist.
    EntryFormsTest() { context.Forms = &forms; }
    void SetUp() override {
        // Builds Main, Node1, Dev and below it Tag1 and Tag2. Tests rely on these two names being
        // taken: the first free tag name is Tag3.
        main = AddNamed(host.tree, nullptr, "Main", "Main");
        bus = AddNamed(host.tree, main, "Bus", "Node1");
        device = AddNamed(host.tree, bus, "Device", "Dev");
        tag = AddNamed(host.tree, device, "Teg", "Tag1");
        AddNamed(host.tree, device, "Teg", "Tag2");
    }
    // The steps act on the next modal name form and then on the one after.
    void OnNameForms(std::vector<std::function<void(TNameForm*)>> acts) {
        // Each action becomes a step of its own, so a form that is shown again is answered by the
        // next action and not by the same one.
        for (auto& act : acts)
            steps.When([] { return dynamic_cast<TNameForm*>(QApplication::activeModalWidget()) != nullptr; },
                       [act] { act(Modal<TNameForm>()); });
    }

    // The order of the members matters: the application comes before the forms, the host before
    // the context that refers to it, and the context before the forms built from it.
    QApplication& app = TestApplication();
    TFakeDialogHost host;
    TDialogsContext context{host, nullptr};
    TQtEntryForms forms{context};
    TUiSteps steps;
    config::TreeNode* main = nullptr;
    config::TreeNode* bus = nullptr;
    config::TreeNode* device = nullptr;
    config::TreeNode* tag = nullptr;
};

TEST_F(EntryFormsTest, ATagRenameShowsTheFormAgainOnItsTrimmedTextThenStoresTheName) {
    std::string shownAgain;
    // The first answer is refused because of the &, and the routine shows the form again with the
    // spaces trimmed: "  a&b" comes back as "a&b". The second answer is accepted.
    OnNameForms({[](TNameForm* form) {
                     EXPECT_NE(dynamic_cast<TRENTEGFRM*>(form), nullptr);
                     EXPECT_EQ(form->windowTitle(), "[Имя тега]");
                     // The old name is selected as a whole, so a user's first key would replace
                     // it.
                     EXPECT_EQ(form->EDTNameGroup->selectedText(), "Tag1");
                     EXPECT_EQ(form->EDTNameGroup->maxLength(), 249);
                     form->EDTNameGroup->clear();
                     TypeText(form->EDTNameGroup, "  a&b");
                     PressKey(form->EDTNameGroup, Qt::Key_Return);
                 },
                 [&](TNameForm* form) {
                     shownAgain = form->EDTNameGroup->text().toStdString();
                     form->EDTNameGroup->setText("Ωmega");
                     PressKey(form->btYes, Qt::Key_Enter);
                 }});
    EXPECT_TRUE(RenameTagNode(context, tag));
    EXPECT_EQ(shownAgain, "a&b");
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[В имени тега не должно быть &]"});
    // The Greek letter is stored as a question mark, which agrees with Windows-1251 having no Ω.
    EXPECT_EQ(config::GetNodeName(tag), "?mega");
    // The refused attempt leaves no trace: two forms were shown, yet there is a single undo step.
    EXPECT_EQ(host.undoSteps, std::vector<std::string>{"edit"});
}

TEST_F(EntryFormsTest, TheSubdeviceFormsHoldSeventyNineCharactersAndEscapeCancels) {
    config::TreeNode* sub = AddNamed(host.tree, device, "SubDevice", "S");
    int maxLength = 0;
    QString title;
    OnNameForms({[&](TNameForm* form) {
        maxLength = form->EDTNameGroup->maxLength();
        title = form->windowTitle();
        // setText cuts at maxLength just as typing does, so 100 characters become 79.
        form->EDTNameGroup->setText(QString(100, 'x'));
        EXPECT_EQ(form->EDTNameGroup->text().size(), 79);
        PressKey(form->EDTNameGroup, Qt::Key_Escape);
    }});
    EXPECT_FALSE(RenameSubDeviceNode(context, sub));
    EXPECT_EQ(maxLength, 79);
    // No brackets here, unlike the title of the tag form: this title is shown without going
    // through translation.
    EXPECT_EQ(title, "Имя подустройства");
    EXPECT_EQ(config::GetNodeName(sub), "S");
    EXPECT_TRUE(host.undoSteps.empty());
}

TEST_F(EntryFormsTest, AGroupIsProposedSelectedAndF1OfTheSubdeviceFormOpensItsTopic) {
    host.selectedDevice = device;
    QString proposed, selected;
    OnNameForms({[&](TNameForm* form) {
        EXPECT_NE(dynamic_cast<TADDGROUPFRM*>(form), nullptr);
        proposed = form->EDTNameGroup->text();
        selected = form->EDTNameGroup->selectedText();
        PressKey(form->EDTNameGroup, Qt::Key_Return);
    }});
    ASSERT_TRUE(AddGroupNode(context, device, device));
    EXPECT_EQ(proposed, "Group1");
    EXPECT_EQ(selected, "Group1");
    // The new group becomes child 0, ahead of the tags Tag1 and Tag2 that the device already had.
    EXPECT_EQ(config::GetNodeName(device->Child(0)), "Group1");

    TUiSteps more;
    more.When([] { return dynamic_cast<TADDSUBDEVFRM*>(QApplication::activeModalWidget()) != nullptr; },
              [] {
                  auto* form = Modal<TADDSUBDEVFRM>();
                  // The brackets close before the digit, so only the word is translated and the
                  // number is added to the result.
                  EXPECT_EQ(form->EDTNameGroup->text(), "[Подустройство]1");
                  // Help must leave the form open, because the Escape on the next line still needs
                  // it.
                  PressKey(form->EDTNameGroup, Qt::Key_F1);
                  PressKey(form->EDTNameGroup, Qt::Key_Escape);
              });
    // A tree apart from the host's own, so the routine has to work on the tree it is handed.
    // Cancelling the form yields null.
    config::ObjectTree import;
    EXPECT_EQ(AddSubDeviceNode(context, import, AddNamed(import, nullptr, "Device", "D")), nullptr);
    EXPECT_EQ(host.helpTopics, std::vector<std::string>{"HELP/brelvanopc.chm::/Dialog_parametrov_gruppw_tegov.htm"});
}

TEST_F(EntryFormsTest, HexPasswordsDropOtherLettersAndTheTickEmptiesBothBoxes) {
    // The {X} prefix of the old value opens the form with the hex box ticked, and the old password
    // is not filled in.
    OnForm<TEditPassword>(steps, [](TEditPassword* form) {
        EXPECT_TRUE(form->chbHex->isChecked());
        EXPECT_EQ(form->tePassword->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(form->tePassword->text().isEmpty());
        // G is no hex digit and is dropped on the way in: "aGb" leaves "ab".
        TypeText(form->tePassword, "aGb");
        EXPECT_EQ(form->tePassword->text(), "ab");
        form->chbHex->setChecked(false);
        EXPECT_TRUE(form->tePassword->text().isEmpty());
        // Changing the tick either way empties the boxes, so the real password is typed only after
        // the last change.
        form->chbHex->setChecked(true);
        TypeText(form->tePassword, "ab12");
        TypeText(form->tePod, "ab12");
        form->chbVisible->setChecked(true);
        EXPECT_EQ(form->tePod->echoMode(), QLineEdit::Normal);
        PressKey(form->tePod, Qt::Key_F1);
        PressKey(form->tePod, Qt::Key_Return);
    });
    // The prefix is put back on the answer: "ab12" typed twice returns as "{X}ab12".
    EXPECT_EQ(EnterPasswordOrHex(context, "{X}ab"), "{X}ab12");
    EXPECT_EQ(host.helpTopics, std::vector<std::string>{"HELP/tandil.chm::/Redaktor_perestanovki_baytov.htm"});
    EXPECT_TRUE(host.editLock.CfgEditEnabled);
}

TEST_F(EntryFormsTest, AnUntouchedPasswordIsAskedAgainInANewFormAndEscapeKeepsTheText) {
    std::vector<TEditPassword*> seen;
    OnForm<TEditPassword>(steps, [&](TEditPassword* form) {
        seen.push_back(form);
        EXPECT_EQ(form->tePassword->text(), "abc");
        // The repeat box is still empty, so the two entries differ and the confirmation does not
        // end the routine.
        PressKey(form->btYes, Qt::Key_Return);
    });
    // Meets the form that follows the refused one. It starts over with the old text in the first
    // box and an empty repeat box; Escape then makes the routine return the text it was called
    // with.
    steps.When([&] { return dynamic_cast<TEditPassword*>(QApplication::activeModalWidget()) != nullptr; },
               [&] {
                   auto* form = Modal<TEditPassword>();
                   EXPECT_EQ(form->tePassword->text(), "abc");
                   EXPECT_TRUE(form->tePod->text().isEmpty());
                   PressKey(form->tePassword, Qt::Key_Escape);
               });
    EXPECT_EQ(EnterPasswordTwice(context, "abc"), "abc");
    EXPECT_TRUE(steps.Done());
}

TEST_F(EntryFormsTest, TheEditLockCanBeProhibitedForGoodAfterTheQuestion) {
    OnForm<TEditPassword>(steps, [&](TEditPassword* form) {
        EXPECT_TRUE(form->btnDisableEdit->isVisibleTo(form));
        EXPECT_FALSE(form->chbVisible->isVisibleTo(form));
        // The first click is answered with no, which must leave the form open and the password box
        // empty. Only the second click, answered with yes, closes it, hence the two questions
        // counted below.
        host.yesAnswer = false;
        form->btnDisableEdit->click();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->tePassword->text().isEmpty());
        host.yesAnswer = true;
        form->btnDisableEdit->click();
    });
    EXPECT_EQ(SetEditLockPassword(context, "old"), "K60493751T538024");
    EXPECT_EQ(host.editLock.CfgPsw, "K60493751T538024");
    EXPECT_EQ(host.questions.size(), 2u);
    // Prohibiting edits changes the stored password, while the flag for the present state stays as
    // it was.
    EXPECT_TRUE(host.editLock.CfgEditEnabled);
}

TEST_F(EntryFormsTest, UnlockCancelledGivesNothing) {
    OnForm<TEditPassword>(steps, [](TEditPassword* form) {
        EXPECT_FALSE(form->tePod->isVisibleTo(form));
        TypeText(form->tePassword, "pw");
        // The text typed equals the password passed in, so the empty answer can come only from the
        // cancelling.
        form->No->click();
    });
    EXPECT_EQ(AskUnlockPassword(context, "pw"), "");
}

// Adds a candidate list made from the children of the device in tree order, each with its name and
// node. Row n of the form is therefore child n of the device.
class CopyManyFormTest : public EntryFormsTest {
protected:
    std::vector<TCopyManyCandidate> Candidates() {
        std::vector<TCopyManyCandidate> list;
        for (size_t i = 0; i < device->ChildCount(); ++i)
            list.push_back({config::GetNodeName(device->Child(i)), device->Child(i)});
        return list;
    }
};

TEST_F(CopyManyFormTest, RowsChosenBackwardsAnswerInRowOrderAndFillTheBuffer) {
    AddNamed(host.tree, device, "Teg", "Tag3");
    OnForm<TCopyMany>(steps, [](TCopyMany* form) {
        EXPECT_EQ(form->windowTitle(), "[Копировать несколько]");
        EXPECT_EQ(form->Model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "[Комментарий]");
        // Comments are matched to the candidates by position, so row 1 shows the second one, "c2".
        EXPECT_EQ(form->Model.data(form->Model.index(1, 1), Qt::DisplayRole).toString(), "c2");
        auto* selection = form->lvProtocol->selectionModel();
        // Select adds to what is already chosen, where ClearAndSelect would drop row 2 when row 0
        // follows. The answer still comes in row order, Tag1 before Tag3.
        for (int row : {2, 0})
            selection->select(form->Model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        PressKey(form->lvProtocol, Qt::Key_Return);
    });
    // The last argument picks the mode: 1 gives the copying form and fills the paste buffer, while
    // 2, used in the next test, gives the deleting form.
    const auto answer = ShowCopyMany(context, Candidates(), {"c1", "c2", "c3"}, 1);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 2u);
    EXPECT_EQ((*answer)[0].Name, "Tag1");
    EXPECT_EQ((*answer)[1].Name, "Tag3");
    EXPECT_EQ(host.pasteBuffer.List().size(), 2u);
}

TEST_F(CopyManyFormTest, SelectAllThenEnterChoosesEveryRowAndF1InDeleteModeOpensItsTopic) {
    OnForm<TCopyMany>(steps, [](TCopyMany* form) {
        EXPECT_EQ(form->windowTitle(), "[Удалить несколько]");
        form->btnSelectAll->click();
        PressKey(form->lvProtocol, Qt::Key_F1);
        PressKey(form->lvProtocol, Qt::Key_Enter);
    });
    // Something is put into the buffer beforehand, so finding it empty afterwards proves that the
    // delete mode clears it. The comment list may be empty although there are two rows.
    host.pasteBuffer.SetSingle(config::JsonPtr(cJSON_CreateObject()));
    const auto answer = ShowCopyMany(context, Candidates(), {}, 2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->size(), 2u);
    EXPECT_TRUE(host.pasteBuffer.Empty());
    EXPECT_EQ(host.helpTopics, std::vector<std::string>{"HELP/tandil.chm::/Komanda__Udalit__neskol_ko_.htm"});
}

TEST_F(EntryFormsTest, TheDuplicationCountComesFromTheSpinBoxAndEscapeChangesNothing) {
    OnForm<TDOUBLETEGFRM>(steps, [](TDOUBLETEGFRM* form) {
        // The spin box has the focus from the start, so a count can be typed without a click.
        EXPECT_EQ(form->focusWidget(), form->cspeCountCopy);
        EXPECT_EQ(form->size(), form->sizeHint()) << "the size its few controls need";
        app::testing::SaveScreenshot(*form, "TDOUBLETEGFRM.png");
        EXPECT_EQ(form->cspeCountCopy->minimum(), 1);
        EXPECT_EQ(form->cspeCountCopy->maximum(), 999);
        // The count typed where the keys go, then Enter.
        QTest::keyClicks(form->focusWidget(), "3");
        PressKey(form->focusWidget(), Qt::Key_Return);
    });
    ASSERT_TRUE(DuplicateTagNode(context, tag));
    // Three copies take the next free names after Tag1 and Tag2. The typed 3 replaced the number
    // shown at the start; had it been appended, as in 13, there would be more than three copies.
    EXPECT_EQ(ChildNames(device), (std::vector<std::string>{"Tag1", "Tag2", "Tag3", "Tag4", "Tag5"}));
    TUiSteps more;
    // A queue of its own for the second opening. Escape makes the routine return false and leaves
    // the five tags from before.
    OnForm<TDOUBLETEGFRM>(more, [](TDOUBLETEGFRM* form) { PressKey(form->cspeCountCopy, Qt::Key_Escape); });
    EXPECT_FALSE(DuplicateTagNode(context, tag));
    EXPECT_EQ(device->ChildCount(), 5u);
}

}  // namespace
}  // namespace qrv::dialogs::testing
