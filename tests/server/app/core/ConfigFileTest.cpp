// Save, Save as, Copy as, Make start and Open of the configuration file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "LoadedWindowFixture.h"
#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "app/core/StartConfigPointer.h"
#include "config/TreeAccess.h"
#include "config/ZipWriter.h"
#include "support/TempFolder.h"

namespace qrv::app::testing {
namespace {

// The view's header is this prefix followed by the file name, so the tests build the expected
// header by appending the name.
const std::string Header = "Teкущая конфигурация : ";

// Adds to the loaded window fixture what the file commands need: a recorded change, a way to read
// a comment back from a written file, and paths outside SERVERCFG. Expected results are read from
// the disk as well as from the window, since several commands must change one and not the other.
class ConfigFile : public LoadedWindowTest {
protected:
    // Loading a project makes serving calls of its own. They are dropped here, so a test can
    // compare the whole list with what its command did, or expect it empty.
    TMainWindowController& Loaded() {
        TMainWindowController& w = LoadedWindowTest::Loaded();
        serving.calls.clear();
        return w;
    }
    // A change of the first node's comment (not the element the grid
    // shows, which a save commits), recorded for undo.
    void Change(TMainWindowController& w, const std::string& comment = "changed") {
        // A window just constructed holds the Server alone, so the comment then goes to the Server
        // itself. With a project loaded it goes to the first node, which is where CommentIn looks
        // for it.
        config::TreeNode* server = w.Config.MainTree.GetFirst();
        (server->ChildCount() ? server->Child(0) : server)->Properties().SetValue("Comment", comment);
        // Setting the property alone does not go through the undo record. This call marks the
        // project changed and gives the undo step that the CanUndo checks rely on.
        w.Modified.SetModifiedWithSnapshot();
    }
    // The first node's comment in a project file.
    std::string CommentIn(const std::string& path) {
        // The file is read into a context of its own, so the check touches neither the tree nor
        // the recorded messages of the window under test.
        config::testing::FakeTranslator translator;
        config::testing::RecordingWindow recording;
        config::ConfigContext context(translator, recording);
        // A failed load returns a text that no test writes as a comment, so a missing or broken
        // file fails the comparison instead of passing as an empty comment.
        if (!config::LoadConfigFile(context, path)) return "<not loaded>";
        return config::GetNodeValue(context.MainTree.GetFirst()->Child(0), "Comment");
    }
    // Makes the folder but not the file, so a path from here can also stand for a file that does
    // not exist. Calling it again for the same folder does no harm.
    std::string Other(const std::string& name) {
        std::filesystem::create_directories(data / "other");
        return data.Path() + "/other/" + name;
    }
};

TEST_F(ConfigFile, SaveDisabledDoesNothingAlsoByItsKey) {
    TMainWindowController& w = Constructed();
    ASSERT_FALSE(w.Actions.acSaveConfig.Enabled());
    EXPECT_EQ(w.Actions.acSaveConfig.ShortCut(), "Ctrl+S");
    w.Actions.acSaveConfig.Execute();
    // Called directly too, past the disabled command: the method itself must open no dialog and
    // leave the ribbon alone when there is nothing to save.
    w.SaveConfig();
    EXPECT_TRUE(files.asked.empty());
    EXPECT_TRUE(view.ribbonEnabled.empty());
}

// No answer is queued in the files fake, which ends the dialog as cancelled. The save has to stop
// before any side effect: name, undo steps, modified flag, ribbon and serving model stay as they
// were, and the design timer is running afterwards.
TEST_F(ConfigFile, ANoNameConfigurationWhoseDialogIsCancelledIsUnchanged) {
    TMainWindowController& w = Constructed();
    serving.calls.clear();
    Change(w);
    w.Actions.acSaveConfig.Execute();
    ASSERT_EQ(files.asked, std::vector<std::string>{"save"});
    EXPECT_EQ(files.requests[0].Folder, Cfg(""));
    EXPECT_EQ(files.requests[0].Filter, "qxp files (*.qxp)");
    EXPECT_EQ(files.requests[0].DefaultExtension, "qxp");
    EXPECT_EQ(w.CurrentConfigName, "NoName");
    EXPECT_EQ(w.CurrentConfigPath, "");
    EXPECT_TRUE(w.Modified.IsConfigModified());
    EXPECT_TRUE(w.Actions.acSaveConfig.Enabled());
    EXPECT_TRUE(w.Undo.CanUndo());
    EXPECT_EQ(w.Config.MainTree.TotalCount(), 1);
    EXPECT_FALSE(w.TreeEditBusy);
    EXPECT_TRUE(w.tmDesignTimeTimer.Enabled());
    EXPECT_TRUE(view.ribbonEnabled.empty());
    EXPECT_TRUE(serving.calls.empty());
}

// Two saves in a row: the first goes through the dialog to a folder outside SERVERCFG, the second
// takes the name from the first but the folder from the program.
TEST_F(ConfigFile, ANoNameSavedElsewhereIsSavedNextIntoSERVERCFGUnderTheSameName) {
    TMainWindowController& w = Constructed();
    serving.calls.clear();
    // A project file holds at least one communication node.
    config::ObjectTree& tree = w.Config.MainTree;
    AddElements(tree, tree.GetFirst(), FixtureProject().children[0]);
    // Elements added straight to the tree lack the page numbers, so they are filled in for the
    // whole tree, from the root on until GetNext returns null.
    for (config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) AddPageNumbers(n->Properties());
    Change(w, "first");
    files.answers = {Other("plant.qxp")};
    w.Actions.acSaveConfig.Execute();
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(CommentIn(Other("plant.qxp")), "first");
    EXPECT_EQ(w.CurrentConfigName, "plant.qxp");
    EXPECT_EQ(w.CurrentConfigPath, Other("plant.qxp"));
    EXPECT_EQ(view.header, Header + "plant.qxp");
    EXPECT_FALSE(w.Modified.IsConfigModified());
    EXPECT_FALSE(w.Actions.acSaveConfig.Enabled());
    EXPECT_FALSE(w.Undo.CanUndo());
    // The ribbon is switched off while the file is written and on again afterwards. One such pair
    // means one save that really ran.
    EXPECT_EQ(view.ribbonEnabled, (std::vector<bool>{false, true}));
    // A save also builds the serving model anew from the tree, and the order counts: the build
    // comes first, then the tags go out of service and the HDA items are defined again.
    EXPECT_EQ(serving.calls,
              (std::vector<std::string>{"build", "SetAllTagsOutOfService", "StopHDAServer", "DefineHDAItems"}));
    EXPECT_TRUE(w.Actions.acStart.Enabled());
    EXPECT_FALSE(w.Actions.acStop.Enabled());

    Change(w, "second");
    w.Actions.acSaveConfig.Execute();
    // Still one dialog in total: the project has a name now. The second save writes "second" to
    // plant.qxp in SERVERCFG, while the file in the other folder keeps "first", and the current
    // path moves to the new place.
    EXPECT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(CommentIn(Cfg("plant.qxp")), "second");
    EXPECT_EQ(CommentIn(Other("plant.qxp")), "first");
    EXPECT_EQ(w.CurrentConfigPath, Cfg("plant.qxp"));
}

TEST_F(ConfigFile, AfterSavePasteIsDisabledAndTheSelectedElementShownAgain) {
    TMainWindowController& w = Loaded();
    config::TreeNode* tag = w.Config.MainTree.GetFirst()->Child(0)->Child(0)->Child(1);
    w.ShowTreeNode(tag);
    w.ClipboardCategory = "Teg";
    w.Actions.acPaste.SetEnabled(true);
    Change(w);
    // Cleared after ShowTreeNode has set it, so the last check can pass only if the save itself
    // shows the selected element again.
    w.GridPropertyList = nullptr;
    w.Actions.acSaveConfig.Execute();
    EXPECT_EQ(w.ClipboardCategory, "");
    EXPECT_FALSE(w.Actions.acPaste.Enabled());
    EXPECT_EQ(w.GridPropertyList, &tag->Properties());
}

// A write error is provoked with a file size limit. The limit holds for the whole process and an
// ordinary process cannot raise its hard limit again, so the save runs in a forked child, and the
// parent judges the exit status and the file left on the disk.
TEST_F(ConfigFile, ASaveFailingPartWayLeavesTheChangesTheUndoStepsAndTheOldFile) {
    TMainWindowController& w = Loaded();
    const std::string before = ReadWholeFile(Cfg("plant.qxp"));
    // The extra nodes make the project big enough for its file to run into the limit set in the
    // child.
    for (int i = 0; i < 200; ++i) w.Config.MainTree.AddChild(w.Config.MainTree.GetFirst())->Properties().AddLine(
        "Category=Bus");
    Change(w);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may grow to 512 bytes in the child only.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are the same. With SIGXFSZ ignored, a write past the limit fails
        // with EFBIG instead of killing the process, so the save sees an ordinary write error it
        // has to report.
        const rlimit limit{512, 512};
        setrlimit(RLIMIT_FSIZE, &limit);
        w.Actions.acSaveConfig.Execute();
        // A failed EXPECT in the child would not reach the parent's test result, so each check
        // sets a bit of its own in the exit status. A status of 5, for example, is 1 + 4: the
        // modified flag and the undo steps were lost. The highest sum, 127, still fits the eight
        // bits of a status.
        int faults = 0;
        if (!w.Modified.IsConfigModified()) faults |= 1;
        if (!w.Actions.acSaveConfig.Enabled()) faults |= 2;
        if (!w.Undo.CanUndo()) faults |= 4;
        if (w.CurrentConfigPath != Cfg("plant.qxp") || w.CurrentConfigName != "plant.qxp") faults |= 8;
        if (view.ribbonEnabled != std::vector<bool>{false, true}) faults |= 16;
        // Exactly one box is expected, and rfind with position 0 compares just its beginning, so
        // the reason after the prefix is free to vary.
        if (boxes.messages.size() != 1 || boxes.messages[0].rfind("Ошибка сохранения конфигурации", 0) != 0)
            faults |= 32;
        if (!serving.calls.empty() || w.TreeEditBusy) faults |= 64;
        // Leaves without destructors and exit handlers: the child must neither go on with the
        // remaining tests nor tear down the fixture whose files the parent still reads.
        _exit(faults);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit. A child ended by a signal fails here
    // instead of being read as a set of faults.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Both processes work on the same files, so the parent sees what the child's save left: the
    // old project, byte for byte.
    EXPECT_EQ(ReadWholeFile(Cfg("plant.qxp")), before);
}

// The chosen folder is given up and the chosen name kept: other/plant2.txt becomes plant2.qxp in
// SERVERCFG, with nothing written to the other folder under either extension.
TEST_F(ConfigFile, SaveAsIntoAnotherFolderAsksAndYesWritesIntoSERVERCFG) {
    TMainWindowController& w = Loaded();
    files.answers = {Other("plant2.txt")};
    w.Actions.acSaveConfigAs.Execute();
    // Save as hands the dialog the folder without its trailing slash, whereas the first save of a
    // NoName project hands it over with the slash.
    EXPECT_EQ(files.requests.at(0).Folder, Cfg("").substr(0, Cfg("").size() - 1));
    EXPECT_EQ(files.requests.at(0).Filter, "*.qxp (server configuration) (*.qxp)");
    EXPECT_EQ(boxes.messages,
              std::vector<std::string>{"Сохранение конфигурации  возможно только в папку по умолчанию " + Cfg("")});
    EXPECT_TRUE(std::filesystem::exists(Cfg("plant2.qxp")));
    EXPECT_FALSE(std::filesystem::exists(Other("plant2.txt")));
    EXPECT_FALSE(std::filesystem::exists(Other("plant2.qxp")));
    EXPECT_EQ(w.CurrentConfigPath, Cfg("plant2.qxp"));
    EXPECT_EQ(view.header, Header + "plant2.qxp");
    EXPECT_TRUE(w.Actions.acSaveConfigAs.Enabled());
    EXPECT_TRUE(w.Actions.acMakeConfigAsStart.Enabled());
}

// No refuses the write but not the name. The header still shows plant.qxp because that is the file
// on the disk, and Save is enabled so that the next one can write plant2.qxp.
TEST_F(ConfigFile, SaveAsAnsweredNoWritesNothingButTheNextSaveUsesTheNewName) {
    TMainWindowController& w = Loaded();
    boxes.answer = false;
    files.answers = {Other("plant2.txt")};
    w.Actions.acSaveConfigAs.Execute();
    EXPECT_FALSE(std::filesystem::exists(Cfg("plant2.qxp")));
    EXPECT_FALSE(std::filesystem::exists(Other("plant2.qxp")));
    EXPECT_TRUE(w.Actions.acSaveConfig.Enabled());
    EXPECT_EQ(view.header, Header + "plant.qxp");
    w.Actions.acSaveConfig.Execute();
    EXPECT_TRUE(std::filesystem::exists(Cfg("plant2.qxp")));
    EXPECT_EQ(w.CurrentConfigPath, Cfg("plant2.qxp"));
}

TEST_F(ConfigFile, SaveAsGivesTheNameTheProjectExtension) {
    // Only the last extension is replaced, so my.plant.json keeps its inner dot and becomes
    // my.plant.qxp. An extension in capitals is written in small letters.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"plant.txt", "plant.qxp"}, {"plant", "plant.qxp"},          {"plant.QXP", "plant.qxp"},
        {"plant.qxp", "plant.qxp"}, {"my.plant.json", "my.plant.qxp"}};
    TMainWindowController& w = Loaded();
    for (const auto& [chosen, written] : names) {
        files.answers = {Cfg(chosen)};
        w.Actions.acSaveConfigAs.Execute();
        EXPECT_EQ(w.CurrentConfigPath, Cfg(written)) << chosen;
        EXPECT_TRUE(std::filesystem::exists(Cfg(written))) << chosen;
    }
    // Chosen inside SERVERCFG: never asked.
    EXPECT_TRUE(boxes.messages.empty());
    // A dotted folder with a bare name.
    std::filesystem::create_directories(data / "a.b");
    // The dot belongs to the folder, so it must not be taken for the start of an extension. The
    // name is bare, which gives bare.qxp, and as the folder is outside SERVERCFG the file goes
    // there instead.
    files.answers = {data.Path() + "/a.b/bare"};
    w.Actions.acSaveConfigAs.Execute();
    EXPECT_EQ(w.CurrentConfigPath, Cfg("bare.qxp"));
}

TEST_F(ConfigFile, SaveAsDoesNothingWhileATreeCommandRuns) {
    TMainWindowController& w = Loaded();
    // Stands for a tree command still under way. An answer is queued all the same, so an empty
    // list of asked dialogs shows that the command stopped before the dialog, not that the dialog
    // was cancelled.
    w.TreeEditBusy = true;
    files.answers = {Cfg("x.qxp")};
    w.Actions.acSaveConfigAs.Execute();
    EXPECT_TRUE(files.asked.empty());
    EXPECT_TRUE(w.Actions.acSaveConfigAs.Enabled());
}

TEST_F(ConfigFile, CopyAsWritesAnywhereAndChangesNothingOfTheWindow) {
    TMainWindowController& w = Loaded();
    Change(w, "copied");
    const std::string header = view.header;
    // The first answer is for the copy. The empty one cancels the second dialog, which is opened
    // just to see the folder it starts in.
    files.answers = {Other("copy.qxp"), ""};
    w.Actions.acCopyConfigAs.Execute();
    EXPECT_EQ(CommentIn(Other("copy.qxp")), "copied");
    EXPECT_EQ(files.requests.at(0).Folder, Cfg(""));
    EXPECT_EQ(files.requests.at(0).Filter, "qxp files (*.qxp)");
    EXPECT_EQ(view.header, header);
    EXPECT_TRUE(w.Modified.IsConfigModified());
    EXPECT_TRUE(w.Undo.CanUndo());
    EXPECT_EQ(w.CurrentConfigPath, Cfg("plant.qxp"));
    EXPECT_EQ(w.CurrentConfigName, "plant.qxp");
    // Unlike a save, a copy does not rebuild the serving model, and it leaves the change unsaved
    // with its undo step.
    EXPECT_TRUE(serving.calls.empty());
    EXPECT_TRUE(w.Actions.acCopyConfigAs.Enabled());
    EXPECT_FALSE(w.TreeEditBusy);
    // The next copy starts where the last one went.
    w.Actions.acCopyConfigAs.Execute();
    EXPECT_EQ(files.requests.at(1).Folder, data.Path() + "/other/");
}

// The copy's stamps never reach the shown Main element: the design tick
// finds nothing changed and Save stays off.
TEST_F(ConfigFile, CopyAsOfAnUnchangedProjectLeavesItUnmodified) {
    TMainWindowController& w = Loaded();
    // With the Main element in the grid, the design tick would notice a stamp written to it. The
    // tick before the copy makes sure that showing the element is not itself taken for a change.
    w.ShowTreeNode(w.Config.MainTree.GetFirst());
    w.tmDesignTimeTimerTimer();
    ASSERT_FALSE(w.Modified.IsConfigModified());
    // A copy of the lines, not a reference, so that it still holds the state before the command
    // when compared at the end.
    const std::vector<std::string> lines = w.Config.MainTree.GetFirst()->Properties().Lines();
    files.answers = {Other("copy.qxp")};
    w.Actions.acCopyConfigAs.Execute();
    ASSERT_TRUE(std::filesystem::exists(Other("copy.qxp")));
    for (int tick = 0; tick < 3; ++tick) w.tmDesignTimeTimerTimer();
    EXPECT_FALSE(w.Modified.IsConfigModified());
    EXPECT_FALSE(w.Actions.acSaveConfig.Enabled());
    EXPECT_EQ(w.Config.MainTree.GetFirst()->Properties().Lines(), lines);
}

TEST_F(ConfigFile, MakeStartInSERVERCFGWritesOnlyThePointer) {
    TMainWindowController& w = Loaded();
    WritePointer("old.qxp");
    // Enabled by hand, so that the command runs whatever state the load left it in and the last
    // check sees it switched off by the command.
    w.Actions.acMakeConfigAsStart.SetEnabled(true);
    w.Actions.acMakeConfigAsStart.Execute();
    EXPECT_TRUE(boxes.messages.empty());
    // The pointer gets the bare file name with a CRLF. WritePointer left "old.qxp" without one, so
    // the untouched and the rewritten pointer can be told apart.
    EXPECT_EQ(ReadWholeFile(Pointer()), "plant.qxp\r\n");
    EXPECT_FALSE(w.Actions.acMakeConfigAsStart.Enabled());
}

TEST_F(ConfigFile, MakeStartOfAProjectElsewhereAsksAndCopiesIt) {
    for (const bool yes : {true, false}) {
        ASSERT_TRUE(WriteProject(Other("outside.qxp"), FixtureProject()));
        TMainWindowController& w = Loaded();
        WritePointer("old.qxp");
        // The path is set directly and the tree stays that of the loaded plant.qxp. Make start
        // must therefore copy the file the path names, which the byte comparison below checks, and
        // not write out the tree.
        w.CurrentConfigPath = Other("outside.qxp");
        w.Actions.acMakeConfigAsStart.SetEnabled(true);
        boxes.messages.clear();
        boxes.answer = yes;
        w.acMakeConfigAsStartExecute();
        EXPECT_EQ(boxes.messages, std::vector<std::string>{"Конфигурация будет переписана в папку SERVERCFG ! Переписать?"});
        // The command goes off after either answer, while path, header and pointer change only
        // after a Yes.
        EXPECT_FALSE(w.Actions.acMakeConfigAsStart.Enabled());
        if (yes) {
            EXPECT_EQ(ReadWholeFile(Cfg("outside.qxp")), ReadWholeFile(Other("outside.qxp")));
            EXPECT_EQ(w.CurrentConfigPath, Cfg("outside.qxp"));
            EXPECT_EQ(view.header, Header + "outside.qxp");
            EXPECT_EQ(ReadWholeFile(Pointer()), "outside.qxp\r\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(Cfg("outside.qxp")));
            EXPECT_EQ(w.CurrentConfigPath, Other("outside.qxp"));
            EXPECT_EQ(ReadWholeFile(Pointer()), "old.qxp");
        }
        // The window goes first, then the copy made by the Yes round. If the copy stayed, the No
        // round would find a file it expects not to exist.
        window.reset();
        std::filesystem::remove(Cfg("outside.qxp"));
    }
}

// Folders are compared letter by letter: servercfg is not SERVERCFG, so a project there has to be
// copied like one from elsewhere, and the single box is that question.
TEST_F(ConfigFile, AFolderDifferingInLetterCaseCountsAsOutside) {
    TMainWindowController& w = Loaded();
    std::filesystem::create_directories(data / "servercfg");
    ASSERT_TRUE(WriteProject(data.Path() + "/servercfg/plant.qxp", FixtureProject()));
    w.CurrentConfigPath = data.Path() + "/servercfg/plant.qxp";
    boxes.answer = false;
    w.acMakeConfigAsStartExecute();
    EXPECT_EQ(boxes.messages.size(), 1u);
}

TEST_F(ConfigFile, AFailedCopyLeavesThePathAndThePointerAndSaysWhy) {
    TMainWindowController& w = Loaded();
    WritePointer("old.qxp");
    // Names a file that was never written, so the Yes to the copy question is followed by a copy
    // that fails.
    w.CurrentConfigPath = Other("missing.qxp");
    w.Actions.acMakeConfigAsStart.SetEnabled(true);
    w.acMakeConfigAsStartExecute();
    EXPECT_EQ(w.CurrentConfigPath, Other("missing.qxp"));
    EXPECT_EQ(ReadWholeFile(Pointer()), "old.qxp");
    EXPECT_FALSE(std::filesystem::exists(Cfg("missing.qxp")));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("missing.qxp"), std::string::npos);
    // The first box is the copy question, the second the reason for the failure. The command stays
    // enabled, so it can be tried again.
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1], "Конфигурация не сделана стартовой: файл не читается " + Other("missing.qxp"));
    EXPECT_TRUE(w.Actions.acMakeConfigAsStart.Enabled());
}

// A project never saved is saved first, or nothing happens: no copy
// question about a file that does not exist. A save cancelled or refused
// (a project of the Server alone) leaves Save as it was.
TEST_F(ConfigFile, MakeStartOfANeverSavedProjectOffersToSaveItFirst) {
    const std::string offer = "Конфигурация не сохранена. Сохранить её, чтобы сделать стартовой?";
    struct Case {
        bool yes;
        std::string chosen;
        bool serverOnly;
    };
    // In order: the offer declined, the save dialog cancelled, the project saved and made the
    // start, and a project of the Server alone, whose save is refused after the dialog.
    for (const Case& c : {Case{false, Cfg("new.qxp"), false}, Case{true, "", false}, Case{true, Cfg("new.qxp"), false},
                          Case{true, Cfg("new.qxp"), true}}) {
        // The start configuration of the case before.
        std::filesystem::remove(Cfg("new.qxp"));
        TMainWindowController& w = Constructed();
        config::ObjectTree& tree = w.Config.MainTree;
        if (!c.serverOnly) AddElements(tree, tree.GetFirst(), FixtureProject().children[0]);
        WritePointer("old.qxp");
        files.asked.clear();
        boxes.messages.clear();
        boxes.choices = {c.yes ? TAnswer::Yes : TAnswer::No};
        files.answers = {c.chosen};
        ASSERT_EQ(w.CurrentConfigPath, "");
        // Save need not be in the same state in each case, so it is compared with what it was just
        // before the command.
        const bool saveBefore = w.Actions.acSaveConfig.Enabled();
        w.Actions.acMakeConfigAsStart.Execute();
        EXPECT_EQ(boxes.messages.front(), offer) << c.yes << c.chosen;
        // The refusal of the save follows the offer.
        EXPECT_EQ(boxes.messages.size(), c.serverOnly ? 2u : 1u) << c.yes << c.chosen;
        EXPECT_EQ(files.asked.size(), c.yes ? 1u : 0u);
        // The pointer, the file, the current path and the command itself all follow from this one
        // condition. If any part of it fails, everything must stay as before the command.
        const bool made = c.yes && !c.chosen.empty() && !c.serverOnly;
        if (!made) {
            EXPECT_EQ(w.Actions.acSaveConfig.Enabled(), saveBefore) << c.yes << c.chosen;
        }
        EXPECT_EQ(ReadWholeFile(Pointer()), made ? "new.qxp\r\n" : "old.qxp") << c.yes << c.chosen;
        EXPECT_EQ(std::filesystem::exists(Cfg("new.qxp")), made);
        EXPECT_EQ(w.Actions.acMakeConfigAsStart.Enabled(), !made);
        EXPECT_EQ(w.CurrentConfigPath, made ? Cfg("new.qxp") : "");
        window.reset();
    }
}

TEST_F(ConfigFile, ANameWindows1251CannotHoldIsNotWrittenIntoThePointer) {
    TMainWindowController& w = Loaded();
    WritePointer("old.qxp");
    // The star has no place in Windows-1251, the encoding of the pointer file. The project itself
    // exists, so the refusal can come only from its name.
    ASSERT_TRUE(WriteProject(Cfg("завод★.qxp"), FixtureProject()));
    w.CurrentConfigPath = Cfg("завод★.qxp");
    w.acMakeConfigAsStartExecute();
    EXPECT_EQ(ReadWholeFile(Pointer()), "old.qxp");
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(boxes.messages,
              std::vector<std::string>{"Конфигурация не сделана стартовой: в имени файла есть знаки, которых нет в "
                                       "кодировке Windows-1251: завод★.qxp"});
    // Cyrillic is fine.
    ASSERT_TRUE(WriteProject(Cfg("завод.qxp"), FixtureProject()));
    w.CurrentConfigPath = Cfg("завод.qxp");
    w.acMakeConfigAsStartExecute();
    // Read through the pointer's own reader, which gives the name decoded. The raw bytes are
    // Windows-1251 and would not match the UTF-8 text of this file.
    EXPECT_EQ(ReadStartConfigPointer(Pointer()), "завод.qxp");
}

TEST_F(ConfigFile, OpenCancelledRestartsTheDesignTimerAndChangesNothing) {
    TMainWindowController& w = Loaded();
    // Switched off first, so that finding it enabled afterwards proves the cancelled open started
    // it again.
    w.tmDesignTimeTimer.SetEnabled(false);
    w.Actions.acLoadConfig.Execute();
    EXPECT_EQ(files.asked, std::vector<std::string>{"open"});
    EXPECT_EQ(files.requests[0].Folder, Cfg("").substr(0, Cfg("").size() - 1));
    EXPECT_EQ(files.requests[0].Filter, "configuration files (*.qxp)");
    EXPECT_TRUE(w.tmDesignTimeTimer.Enabled());
    EXPECT_FALSE(w.TreeEditBusy);
    EXPECT_EQ(w.Config.MainTree.TotalCount(), 7);
    EXPECT_EQ(w.CurrentConfigPath, Cfg("plant.qxp"));
    EXPECT_TRUE(serving.calls.empty());
    EXPECT_TRUE(view.ribbonEnabled.empty());
}

TEST_F(ConfigFile, OpenOfABrokenFileGivesAnEmptyNewConfiguration) {
    TMainWindowController& w = Loaded();
    // Not a zip archive, so the load fails at once. The project loaded before is not kept: the
    // tree is left with the Server alone and the name falls back to NoName.
    WriteWholeFile(Cfg("broken.qxp"), "no archive");
    files.answers = {Cfg("broken.qxp")};
    w.Actions.acLoadConfig.Execute();
    EXPECT_EQ(w.Config.MainTree.TotalCount(), 1);
    EXPECT_FALSE(w.StartConfigLoaded);
    EXPECT_EQ(w.CurrentConfigName, "NoName");
    EXPECT_EQ(view.ribbonEnabled, (std::vector<bool>{false, true}));
    EXPECT_FALSE(w.TreeEditBusy);
    EXPECT_TRUE(w.tmDesignTimeTimer.Enabled());
}

TEST_F(ConfigFile, OpenOfAGoodFileBuildsItsDesignModelAndMakesItTheStartConfiguration) {
    TMainWindowController& w = Constructed();
    serving.calls.clear();
    ASSERT_TRUE(WriteProject(Cfg("plant.qxp"), FixtureProject()));
    files.answers = {Cfg("plant.qxp")};
    w.Actions.acLoadConfig.Execute();
    EXPECT_EQ(view.header, Header + "plant.qxp");
    EXPECT_EQ(ReadWholeFile(Pointer()), "plant.qxp\r\n");
    EXPECT_TRUE(w.StartConfigLoaded);
    EXPECT_EQ(w.Config.MainTree.TotalCount(), 7);
    EXPECT_EQ(w.CurrentConfigPath, Cfg("plant.qxp"));
    EXPECT_FALSE(w.Modified.IsConfigModified());
    // One runtime item for each of the seven elements of the tree, the Server included.
    EXPECT_EQ(w.RunTimeItems.size(), 7u);
    // The tags go out of service and the HDA server stops before the build, then the items are
    // defined for the new model. A save, in contrast, starts with the build.
    EXPECT_EQ(serving.calls, (std::vector<std::string>{"SetAllTagsOutOfService", "StopHDAServer", "DefineHDAItems", "build",
                                                       "SetAllTagsOutOfService", "DefineHDAItems"}));
    EXPECT_EQ(progress.loadedAtClose, 3);
    EXPECT_TRUE(w.Actions.acStart.Enabled());
    EXPECT_FALSE(w.Actions.acStop.Enabled());
    EXPECT_TRUE(w.Actions.acMakeConfigAsStart.Enabled());
    EXPECT_TRUE(w.Actions.acSaveConfigAs.Enabled());
    EXPECT_EQ(view.ribbonEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(w.Config.MainTree.FocusedNode(), w.Config.MainTree.GetFirst());
    EXPECT_FALSE(w.TreeEditBusy);
}

// A group under a node, where the server builds none, without rights of
// its own: the load names it in one box (the design model refusing it says
// nothing more), and it can be deleted.
TEST_F(ConfigFile, AnElementOutOfPlaceIsNamedOnceWhenOpenedAndCanBeDeleted) {
    TMainWindowController& w = Constructed();
    // Written as another tool writes it: the window's writer refuses such a tree.
    std::unique_ptr<config::ZipWriter> zip = config::ZipWriter::CreateInMemory();
    zip->AddEntry("File1", R"({"Category":"Main","NameInTree":"Server","node":{"Category":"Bus","NameInTree":"N1",)"
                           R"("TypeNode":"PROGRAM","node":{"Category":"Group","NameInTree":"Stray","node":)"
                           R"({"Category":"Teg","NameInTree":"T","Type":"int16"}}}})");
    zip->AddEntry("File2", "a");
    zip->AddEntry("File3", "b");
    ASSERT_TRUE(zip->Close());
    WriteWholeFile(Cfg("stray.qxp"), zip->TakeBytes());
    // Drops what the construction may have reported, so that the one box counted below belongs to
    // the open.
    boxes.messages.clear();
    files.answers = {Cfg("stray.qxp")};
    w.Actions.acLoadConfig.Execute();
    ASSERT_EQ(boxes.messages.size(), 1u) << ::testing::PrintToString(boxes.messages);
    EXPECT_EQ(boxes.messages[0].rfind("Конфигурация загружена с ошибкой: Группа N1.Stray", 0), 0u) << boxes.messages[0];

    config::TreeNode* node = w.Config.MainTree.GetFirst()->Child(0);
    // Selects the group as a click in the tree does; the state of Delete is worked out for the
    // selected element.
    w.DesignTreeMouseDown(false, node->Child(0));
    ASSERT_TRUE(w.Actions.acDelete.Enabled());
    w.acDeleteExecute();
    EXPECT_EQ(node->ChildCount(), 0u);
    // A group in its place keeps the rule: without en_del it stays.
    config::TreeNode* device = w.Config.MainTree.AddChild(node);
    // The counterpart: the same kind of group without en_del, but under a device, where it may
    // stand. Being out of place is what allowed the delete above, not the missing right.
    device->Properties() = config::TPropertyList({"Category=Device", "NameInTree=D"});
    config::TreeNode* group = w.Config.MainTree.AddChild(device);
    group->Properties() = config::TPropertyList({"Category=Group", "NameInTree=G"});
    w.DesignTreeMouseDown(false, group);
    EXPECT_FALSE(w.Actions.acDelete.Enabled());
}

// "Создать", "Загрузить" and the close never drop a changed project
// unasked, through one rule: Да saves it first and goes on only once the
// save was made (a save dialog cancelled, a save refused keep it), Нет
// drops it, Отмена keeps it with its undo steps. Unchanged, nothing is asked.
TEST_F(ConfigFile, EverySaveQuestionGoesOnOnlyAfterASaveThatWasMade) {
    struct Command {
        const char* name;
        std::function<bool(TMainWindowController&)> run;  // true: it went on
    };
    const Command commands[] = {
        {"new",
         [](TMainWindowController& w) {
             w.Actions.acNewConfig.Execute();
             // The loaded project has nodes, so a Server without children means the command went
             // on and dropped it.
             return w.Config.MainTree.GetFirst()->ChildCount() == 0;
         }},
        {"open",
         [this](TMainWindowController& w) {
             // Added behind any answer the case has queued, because the save dialog, if it opens,
             // takes its answer before the open dialog does.
             files.answers.push_back(Cfg("other.qxp"));
             w.Actions.acLoadConfig.Execute();
             return w.CurrentConfigPath == Cfg("other.qxp");
         }},
        {"close", [](TMainWindowController& w) { return w.FormCloseQuery(); }},
    };
    // How the save would end if it is reached. After Cancel or No it is not, so those cases simply
    // use Made.
    enum Save { Made, DialogCancelled, Refused };
    struct Case {
        const char* what;
        TAnswer answer;
        Save save;
        bool goesOn;
        bool saved;  // the change is in the file
    };
    const Case cases[] = {
        {"cancel", TAnswer::Cancel, Made, false, false},
        {"no", TAnswer::No, Made, true, false},
        {"yes", TAnswer::Yes, Made, true, true},
        {"yes, save dialog cancelled", TAnswer::Yes, DialogCancelled, false, false},
        {"yes, save refused", TAnswer::Yes, Refused, false, false},
    };
    const std::string path = Cfg("plant.qxp");
    ASSERT_TRUE(WriteProject(Cfg("other.qxp"), ServerElement({FixtureProject().children[0]})));
    for (const Command& command : commands)
        for (const Case& c : cases) {
            const std::string what = std::string(command.name) + ", " + c.what;
            window.reset();
            boxes.messages.clear();
            files.answers.clear();
            TMainWindowController& w = Loaded();
            // The comment as the file has it, needed to tell an untouched file from a saved one.
            // It must differ from the text Change writes, or the two would look alike.
            const std::string original = CommentIn(path);
            ASSERT_NE(original, "changed");
            if (c.save == DialogCancelled) {
                // The name NoName makes the save ask for a file although a project is loaded, and
                // the empty answer cancels that dialog.
                w.CurrentConfigName = "NoName";
                files.answers = {""};
            }
            // A save writes to SERVERCFG under the current name. Here the name leads into a folder
            // that does not exist, so the write fails without a dialog.
            if (c.save == Refused) w.CurrentConfigName = "missing/plant.qxp";
            Change(w);
            boxes.choices = {c.answer};
            EXPECT_EQ(command.run(w), c.goesOn) << what;
            // Only the first box is compared, since a refused save adds a message of its own after
            // the question.
            EXPECT_EQ(boxes.messages.front(), "Файл изменен! Сохранить?") << what;
            if (!c.goesOn) {
                EXPECT_EQ(w.Config.MainTree.GetFirst()->Child(0)->Properties().Value("Comment"), "changed") << what;
                EXPECT_TRUE(w.Modified.IsConfigModified()) << what;
                EXPECT_TRUE(w.Actions.acSaveConfig.Enabled()) << what;
                EXPECT_TRUE(w.Undo.CanUndo()) << what;
            }
            EXPECT_EQ(CommentIn(path), c.saved ? "changed" : original) << what;
            // The file of each case starts from the same project.
            ASSERT_TRUE(WriteProject(path, FixtureProject()));
        }
    window.reset();
    boxes.messages.clear();
    TMainWindowController& w = Loaded();
    // The control run without a change: neither New nor the close after it may ask, so a fresh
    // configuration must not count as modified either.
    w.Actions.acNewConfig.Execute();
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(w.Config.MainTree.GetFirst()->ChildCount(), 0u);
}

}  // namespace
}  // namespace qrv::app::testing
