// New, open and the three saves of the main window's controller, the
// refused package names, the import template command and the pages.
#include <fstream>

#include "ConstructorFixture.h"
#include "DriversTestSupport.h"
#include "config/PluginFieldTexts.h"
#include "config/pages/PluginLocalization.h"
#include "drivers/PluginCatalogue.h"
#include "win/Files.h"

namespace qrv::drivercraft::testing {
namespace {

namespace fs = std::filesystem;

class Packages : public ConstructorTest {
protected:
    // Goes through Apply like a user's edit. Apply accepts names that cannot serve as file names;
    // those are refused later, by the save.
    void Rename(const std::string& name) {
        Edit(Protocol(), [&](NodeEditBuffers& e) { e.Name = name; });
    }
    // Add leaves the dynamic tag selected, and the template command works on that node. The
    // prepared answer stays in dialogs for any later call in the same test.
    void UseTemplate() {
        TreeNode* dynamic = Add(Dynamics(), AddDynTag);
        dialogs.templateAnswer = {{R"({"Template":{"Name":"Tag1"}})", "true"}};
        c().EditTemplateImport();
        EXPECT_EQ(Value(dynamic, "UseTemplate"), "true");
    }
    std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before comparing.
        // Capitals sort before small letters, which puts "qrvplugin-MyProto.tim" ahead of
        // "qrvplugin-myproto.pcf".
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The translation skeleton goes where the server looks for the package's
// language file, named with the interface language.
TEST_F(Packages, SaveWritesTheTemplatesFolderFilesAndTheTranslationForTheServer) {
    Rename("MyProto");
    c().SaveProtocol();
    EXPECT_EQ(FilesIn(PluginsPath("TEMPLATES_PCF")), (std::vector<std::string>{"qrvplugin-myproto.pcf"}));
    EXPECT_EQ(FilesIn(PluginsPath("INPOUT")), (std::vector<std::string>{"qrvplugin-myproto-ru.loc"}));
    // The template file appears only once a tag uses a template. It keeps the protocol name's
    // case, while the package and the translation beside it are written in lower case.
    UseTemplate();
    c().SaveProtocol();
    EXPECT_EQ(FilesIn(PluginsPath("TEMPLATES_PCF")),
              (std::vector<std::string>{"qrvplugin-MyProto.tim", "qrvplugin-myproto.pcf"}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(messages.asked.empty());
}

// A description of the package, translated in the file the save wrote, is
// what the server's property page shows as the caption; a later save keeps it.
TEST_F(Packages, TheServerPageShowsTheCaptionsTranslatedInTheSavedSkeleton) {
    Rename("MyProto");
    TreeNode* tag = Add(Statics(), AddTag);
    // Set directly on the node, past the edit buffers: one property whose description is the text
    // to be translated.
    tag->Properties().SetValue("Properties", R"({"properties":{"Addr":{"type":"int32","inival":"1",)"
                                             R"("description":"Адрес регистра","visible":"true"}}})");
    c().SaveProtocol();
    const std::string inpout = PluginsPath("INPOUT");
    // Reads the file from disk on every call, so it sees what the latest save left there. "no
    // file" tells a missing file apart from a text without a translation.
    const auto serverCaption = [&] {
        const config::JsonPtr table = config::LoadPluginLocalizationFile(inpout, "MyProto", "ru");
        return table ? config::TranslatePluginText(table.get(), "Адрес регистра") : std::string("no file");
    };
    // The skeleton's entry is still empty here, and an empty translation falls back to the source
    // text.
    EXPECT_EQ(serverCaption(), "Адрес регистра");
    const std::string path = inpout + "/qrvplugin-myproto-ru.loc";
    std::string text = win::ReadFile(path).value_or("");
    const std::string empty = "\"msgstr\" : \"\"";
    // Without this stop, replace would be called with npos and throw instead of failing the test
    // clearly.
    ASSERT_NE(text.find(empty), std::string::npos);
    text.replace(text.find(empty), empty.size(), "\"msgstr\" : \"Register address\"");
    ASSERT_TRUE(win::WriteFileAtomic(path, text));
    EXPECT_EQ(serverCaption(), "Register address");
    // The new tag changes the protocol before the second save, which must carry the translated
    // entry over rather than write a blank skeleton again.
    Add(Statics(), AddTag);
    c().SaveProtocol();
    EXPECT_EQ(serverCaption(), "Register address");
}

TEST_F(Packages, WorkFolderSaveAsksKeepsTheCaseAndWritesNoTranslation) {
    Rename("MyProto");
    UseTemplate();
    messages.answer = false;
    c().SaveProtocolToWorkFolder();
    EXPECT_TRUE(FilesIn(PluginsPath("INPOUT")).empty());
    messages.answer = true;
    c().SaveProtocolToWorkFolder();
    // Both calls asked, the refused one included, so the same question is recorded twice.
    EXPECT_EQ(messages.asked, (std::vector<std::string>(2, "Сохранение в рабочую папку. Вы уверены?")));
    EXPECT_EQ(FilesIn(PluginsPath("INPOUT")),
              (std::vector<std::string>{"qrvplugin-MyProto.pcf", "qrvplugin-MyProto.tim"}));
}

TEST_F(Packages, SaveLeavesUndoDisabledUntilTheNextEdit) {
    Add(Statics(), AddTag);
    c().Timer1Tick();
    EXPECT_TRUE(c().View().UndoEnabled);
    // Saving ends the undo history as far as the window shows it; the flag is refreshed on the
    // tick, hence the tick before each check.
    c().SaveProtocol();
    c().Timer1Tick();
    EXPECT_FALSE(c().View().UndoEnabled);
    Add(Statics(), AddTag);
    c().Timer1Tick();
    EXPECT_TRUE(c().View().UndoEnabled);
}

TEST_F(Packages, RefusedNamesWriteNothing) {
    // The names cover a path step, a dot, a backslash, a control character and an empty name.
    // Renaming itself raises no message, so the two recorded per name come from the two saves.
    for (const std::string& name : std::vector<std::string>{"../x", "a.b", "x\\y", "tab\tname", ""}) {
        messages.shown.clear();
        Rename(name);
        c().SaveProtocol();
        c().SaveProtocolToWorkFolder();
        EXPECT_EQ(messages.shown, (std::vector<std::string>(2, "Недопустимое имя протокола: <<" + name + ">>")))
            << name;
    }
    EXPECT_TRUE(FilesIn(PluginsPath("TEMPLATES_PCF")).empty());
    EXPECT_TRUE(FilesIn(PluginsPath("INPOUT")).empty());
    // Counting the parent folder as well catches a file that "../x" might have put one level up.
    EXPECT_TRUE(FilesIn(folders.DataDir + "/SERVERPLUGINS").size() == 2u);
}

// The tool may be used before the server ever ran: the folders of its own
// data folder are made; one elsewhere that is missing is named.
TEST_F(Packages, MissingFoldersOfTheToolsDataAreMadeAndOthersNamed) {
    fs::remove_all(folders.DataDir + "/SERVERPLUGINS");
    c().SaveProtocol();
    c().SaveProtocolToWorkFolder();
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
    EXPECT_EQ(FilesIn(PluginsPath("TEMPLATES_PCF")).size(), 1u);
    EXPECT_TRUE(fs::exists(PluginsPath("INPOUT") + "/qrvplugin-NewProtocol.pcf"));

    // The server's data folder now lies outside the tool's own. Restart comes after the change so
    // that the controller works with the new path.
    folders.ServerDataDir = temp / "server";
    Restart();
    c().SaveToServerWorkFolder();
    // The slash binds tighter than the plus, so the folder path is joined first and the message
    // text put before it.
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Нет папки " + temp / "server/SERVERPLUGINS/INPOUT/"});
    EXPECT_FALSE(fs::exists(temp / "server"));

    fs::remove_all(folders.DataDir + "/SERVERPLUGINS");
    // A plain file under the folder's name makes creating the folder fail, which leads to the
    // other message.
    WriteWholeFile(folders.DataDir + "/SERVERPLUGINS", "a file in the folder's place");
    messages.shown.clear();
    c().SaveProtocol();
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Не удалось создать папку " + folders.DataDir + "/SERVERPLUGINS/TEMPLATES_PCF/"});
}

TEST_F(Packages, OpenBringsBackTheSavedTree) {
    Rename("MyProto");
    TreeNode* tag = Add(Statics(), AddTag);
    Edit(tag, [](NodeEditBuffers& e) { e.Tag.TagId = "T1"; });
    Edit(Protocol(), [](NodeEditBuffers& e) { e.NodeKinds = 6; });
    c().SaveProtocol();
    const std::vector<std::string> saved = TreeNames(c().Tree());
    // Fills the clipboard, so the later check on Paste can show that opening a protocol empties
    // it.
    Select(Statics());
    c().ClipboardCommand(ClipCopy);

    c().NewProtocol();
    // Guards the comparison below: if the new protocol had the same names, opening the file would
    // prove nothing.
    EXPECT_NE(TreeNames(c().Tree()), saved);
    dialogs.chosenFile = PluginsPath("TEMPLATES_PCF/qrvplugin-myproto.pcf");
    c().OpenProtocol();
    EXPECT_EQ(dialogs.openFolders, std::vector<std::string>{PluginsPath("TEMPLATES_PCF")});
    EXPECT_EQ(TreeNames(c().Tree()), saved);
    // The tag is looked up again by name, because the earlier pointer belongs to the tree that was
    // replaced.
    EXPECT_EQ(Value(ChildNamed(Statics(), "Tag1"), "TagID"), "T1");
    EXPECT_EQ(c().NodeSetValue(), "6");
    EXPECT_EQ(c().CurrentNode(), Protocol());
    EXPECT_FALSE(c().View().UndoEnabled);
    EXPECT_FALSE(Menu(Device()).Paste);
    EXPECT_EQ(c().Reopen().PathOf(0), dialogs.chosenFile);
}

TEST_F(Packages, DamagedPackageLeavesANewProtocol) {
    Rename("Kept");
    const std::string damaged = temp / "qrvplugin-bad.pcf";
    std::ofstream(damaged) << "no archive";
    c().OpenProtocolFile(damaged);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка загрузки протокола"});
    // The protocol that was open before is not kept after a failed load: "Kept" gives way to a
    // fresh one.
    EXPECT_EQ(Value(Protocol(), "NameInTree"), "NewProtocol");

    messages.shown.clear();
    c().OpenProtocolFile(temp / "missing.pcf");
    EXPECT_TRUE(messages.shown.empty());
    // The list starts out as File1 to File5, so File1 at index 1 means one path went in ahead of
    // it. Had both opens been listed, it would stand at index 2.
    EXPECT_EQ(c().Reopen().PathOf(1), "File1");
}

TEST_F(Packages, ServerFolderSaveLandsWhereTheCatalogueLooks) {
    Rename("MyProto");
    c().KeyDown(TreeKey::Digit3, true);
    c().KeyDown(TreeKey::Digit3, false);
    ASSERT_EQ(FilesIn(PluginsPath("INPOUT")), std::vector<std::string>{"qrvplugin-MyProto.pcf"});
    // The plugin library is placed beside the package under the same base name, so the catalogue
    // finds the pair.
    fs::copy_file(QRV_PLUGIN_FULL, PluginsPath("INPOUT/qrvplugin-MyProto.spl"));

    drivers::testing::RecordingWindow window;
    drivers::testing::MarkingTranslator translator;
    drivers::TPluginCatalogue catalogue{drivers::TPluginHostServices{&window, &translator}};
    catalogue.LoadPluginCatalogue(folders.DataDir);
    EXPECT_TRUE(window.serverMessages.empty());
    EXPECT_EQ(catalogue.FindPluginIndex("MyProto"), 0);
    // The lookup ignores case: the package was saved as "MyProto" and is found as "myproto".
    EXPECT_NE(catalogue.FindPluginDeviceDescription("myproto", "NewDevice"), nullptr);
}

TEST_F(Packages, TemplateCommandCreatesThenEdits) {
    TreeNode* dynamic = Add(Dynamics(), AddDynTag);
    EXPECT_TRUE(c().View().TemplateImportVisible);
    EXPECT_EQ(Value(dynamic, "UseTemplate"), "false");
    // No answer is prepared yet, so the dialog ends without a result and the node must stay
    // untouched.
    c().EditTemplateImport();
    EXPECT_EQ(Value(dynamic, "UseTemplate"), "false");
    EXPECT_EQ(Value(dynamic, "Template"), "");
    dialogs.templateAnswer = {{R"({"Template":{"Name":"Tag1"}})", "true"}};
    c().EditTemplateImport();
    EXPECT_EQ(Value(dynamic, "UseTemplate"), "true");
    EXPECT_EQ(Value(dynamic, "Template"), R"({"Template":{"Name":"Tag1"}})");
    c().EditTemplateImport();
    // The stored template decides the mode. The abandoned first call left nothing, so the second
    // still creates; the third finds the template and edits it.
    EXPECT_EQ(dialogs.templateCalls, (std::vector<std::string>{"create|Tag1", "create|Tag1", "edit|Tag1"}));
    EXPECT_EQ(dialogs.templateProperties.Name(), "properties");
    EXPECT_EQ(dialogs.templateDeviceProperties.Name(), "devproperties");
    Select(Statics());
    EXPECT_FALSE(c().View().TemplateImportVisible);
}

TEST_F(Packages, PagesGoThroughTheHtmlWindow) {
    dialogs.pageEdit = [](PageLines& lines) { lines = {"<p>one</p>", "<p>two</p>"}; };
    c().EditProtocolDescription();
    EXPECT_EQ(c().Document().Pages[ProtocolDescriptionText], (PageLines{"<p>one</p>", "<p>two</p>"}));
    // Taken by value before the command runs; a reference would be compared with itself.
    const PageLines licence = c().Document().Pages[LicenceText];
    dialogs.pageEdit = [](PageLines&) {};
    c().EditLicence();
    EXPECT_EQ(c().Document().Pages[LicenceText], licence);
}

TEST_F(Packages, AListedFileDeletedMeanwhileDoesNothingWhenChosen) {
    Rename("MyProto");
    c().SaveProtocol();
    const std::string path = PluginsPath("TEMPLATES_PCF/qrvplugin-myproto.pcf");
    c().OpenProtocolFile(path);
    // An unsaved name marks the current protocol, so any reload or reset by the reopen command
    // would show.
    Rename("Edited");
    fs::remove(path);
    c().ReopenItemChosen(0);
    EXPECT_EQ(Value(Protocol(), "Name"), "Edited");
    EXPECT_TRUE(c().Reopen().Item(0).Visible);
    EXPECT_EQ(c().Reopen().PathOf(0), path);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Packages, ClosingWithNothingOpenedWritesTheFortyDesignedBytes) {
    c().FormClose();
    std::ifstream in(c().ReopenFilePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Five records of 8 bytes make 40, so the last one starts at 4 * 8 = 32.
    ASSERT_EQ(bytes.size(), 40u);
    // The literal is split because F is a hex digit and would be read into the \x05 escape. The
    // explicit length is needed because the string holds a zero byte.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x02\x00\x05" "File1", 8));
    EXPECT_EQ(bytes.substr(32), std::string("\x02\x00\x05" "File5", 8));
    Start();
}

// A data folder without SERVERCFG gets one for the list; where none can be
// made the list is lost and the window still closes.
TEST_F(Packages, ClosingWithoutAConfigurationFolderMakesItOrStillCloses) {
    const std::string configFolder = folders.DataDir + "/SERVERCFG";
    fs::remove_all(configFolder);
    c().FormClose();
    EXPECT_TRUE(fs::exists(c().ReopenFilePath()));
    Start();
    fs::remove_all(configFolder);
    WriteWholeFile(configFolder, "a file in the folder's place");
    c().FormClose();
    EXPECT_FALSE(fs::exists(c().ReopenFilePath()));
    // The blocking file is removed before the next start, so the fixture does not run on with a
    // file in place of its folder.
    fs::remove(configFolder);
    Start();
}

TEST_F(Packages, ClosingKeepsTheReopenListForTheNextRun) {
    Rename("MyProto");
    c().SaveProtocol();
    c().OpenProtocolFile(PluginsPath("TEMPLATES_PCF/qrvplugin-myproto.pcf"));
    // The list has to survive through its file: it is written on closing and read by the next
    // controller, whose first item then opens the package.
    Restart();
    EXPECT_TRUE(c().Reopen().Item(0).Visible);
    c().ReopenItemChosen(0);
    EXPECT_EQ(Value(Protocol(), "Name"), "MyProto");
}

// Work not saved since the protocol was made new, opened or saved is never
// dropped by one click: close, New, Open and a reopen item ask as qrv does.
// Yes saves it as the templates folder's package and goes on (a save not
// made keeps the work), No goes on without it, Cancel keeps it. With
// nothing changed nothing is asked.
TEST_F(Packages, EveryCommandThatWouldDropUnsavedWorkAsksFirst) {
    const std::string question = "Файл изменен! Сохранить?";
    Rename("Other");
    // This package is the target of both open and reopen, so finding the name "Other" afterwards
    // proves that the command went through.
    c().SaveProtocol();
    const std::string other = PluginsPath("TEMPLATES_PCF/qrvplugin-other.pcf");
    c().OpenProtocolFile(other);
    dialogs.chosenFile = other;
    // Work on a new protocol is saved under its default name, so this file's presence tells
    // whether the Yes answer saved.
    const std::string saved = PluginsPath("TEMPLATES_PCF/qrvplugin-newprotocol.pcf");

    // Each command answers whether it went on.
    const std::pair<const char*, std::function<bool()>> commands[] = {
        {"close", [&] { return c().CloseQuery(); }},
        {"new",
         [&] {
             c().NewProtocolCommand();
             return Statics()->ChildCount() == 0;
         }},
        {"open",
         [&] {
             c().OpenProtocol();
             return Value(Protocol(), "Name") == "Other";
         }},
        {"reopen",
         [&] {
             c().ReopenItemChosen(0);
             return Value(Protocol(), "Name") == "Other";
         }},
    };
    struct Answer {
        QuestionAnswer answer;
        bool saveFails, goesOn, saved;
    };
    // The last row answers Yes but the save is refused. It must end like Cancel: the command stops
    // and the work stays.
    const Answer answers[] = {
        {QuestionAnswer::Yes, false, true, true},
        {QuestionAnswer::No, false, true, false},
        {QuestionAnswer::Cancel, false, false, false},
        {QuestionAnswer::Yes, true, false, false},
    };
    for (const auto& [name, command] : commands) {
        // NewProtocol resets without asking, unlike NewProtocolCommand, so it can clear the state
        // between rounds.
        c().NewProtocol();
        messages.asked.clear();
        EXPECT_TRUE(command()) << name << " with nothing changed";
        EXPECT_TRUE(messages.asked.empty()) << name;
        for (const Answer& a : answers) {
            const std::string what = std::string(name) + " answered " + std::to_string(int(a.answer)) +
                                     (a.saveFails ? " with a failing save" : "");
            c().NewProtocol();
            // Removing a file that does not exist is no error, so each round starts without the
            // package whether or not the one before saved it.
            fs::remove(saved);
            // The slash makes this name one that the save refuses, which stands in for any failing
            // save.
            if (a.saveFails) Rename("bad/name");
            Add(Statics(), AddTag);
            messages.asked.clear();
            messages.threeWay = a.answer;
            EXPECT_EQ(command(), a.goesOn) << what;
            EXPECT_EQ(messages.asked, std::vector<std::string>{question}) << what;
            EXPECT_EQ(fs::exists(saved), a.saved) << what;
            if (!a.goesOn) {
                // Staying put is not enough: the added tag must still be there, and the work must
                // still count as unsaved so that the next command asks again.
                EXPECT_EQ(Statics()->ChildCount(), 1u) << what;
                EXPECT_TRUE(c().HasUnsavedChanges()) << what;
            }
        }
    }
}

// The open dialog shows the templates folder itself even before anything
// was saved there: the folder is made first.
TEST_F(Packages, OpenShowsTheTemplatesFolderOfAFreshDataFolder) {
    fs::remove_all(folders.DataDir + "/SERVERPLUGINS");
    c().OpenProtocol();
    // The list must hold exactly one folder before the next line indexes it.
    ASSERT_EQ(dialogs.openFolders, std::vector<std::string>{PluginsPath("TEMPLATES_PCF")});
    EXPECT_TRUE(fs::is_directory(dialogs.openFolders[0]));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace qrv::drivercraft::testing
