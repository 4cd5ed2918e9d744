// The main window's construction: the start configuration named by the
// pointer file or a new one, the state and commands it leaves, and New.
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "app/core/NewConfiguration.h"
#include "config/ScriptTextCodec.h"
#include "config/TreeAccess.h"

namespace qrv::app::testing {
namespace {

const std::string Header = "Teкущая конфигурация : ";

class Construction : public WindowTest {
protected:
    // The server element of a new configuration is the tree's only element.
    void ExpectNewConfiguration(TMainWindowController& w) {
        EXPECT_EQ(w.Config.MainTree.TotalCount(), 1);
        EXPECT_EQ(config::GetNodeValue(w.Config.MainTree.GetFirst(), "OPCUAPort"), "55000");
        EXPECT_EQ(w.CurrentConfigName, "NoName");
        EXPECT_EQ(w.CurrentConfigPath, "");
        EXPECT_FALSE(w.StartConfigLoaded);
        EXPECT_TRUE(w.Actions.acStart.Enabled());
        EXPECT_FALSE(w.Modified.IsConfigModified());
    }
};

TEST_F(Construction, AMissingPointerFileIsCreatedEmpty) {
    TMainWindowController& w = Constructed();
    ExpectNewConfiguration(w);
    ASSERT_TRUE(std::filesystem::exists(Pointer()));
    EXPECT_EQ(ReadWholeFile(Pointer()), "");
}

TEST_F(Construction, AnEmptyPointerOrOneNamingNoFileGivesANewConfiguration) {
    for (const std::string line : {"", "missing.qxp"}) {
        WritePointer(line);
        window.reset();
        ExpectNewConfiguration(Constructed());
        EXPECT_EQ(ReadWholeFile(Pointer()), line);
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(Construction, AStartConfigurationThatFailsToLoadGivesANewOneAndALogLine) {
    WriteWholeFile(Cfg("broken.qxp"), "no archive");
    WritePointer("broken.qxp");
    TMainWindowController& w = Constructed();
    ExpectNewConfiguration(w);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(Cfg("broken.qxp")), std::string::npos);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].rfind("Ошибка загрузки конфигурации", 0), 0u);
}

TEST_F(Construction, AGoodStartConfigurationIsLoadedAndNotModified) {
    ASSERT_TRUE(WriteProject(Cfg("plant.qxp"), FixtureProject()));
    WritePointer("plant.qxp\r\nsecond line");
    TMainWindowController& w = Constructed();
    EXPECT_TRUE(w.StartConfigLoaded);
    EXPECT_EQ(w.CurrentConfigName, "plant.qxp");
    EXPECT_EQ(w.CurrentConfigPath, Cfg("plant.qxp"));
    EXPECT_EQ(w.Config.MainTree.TotalCount(), 7);
    EXPECT_EQ(view.header, Header + "plant.qxp");
    EXPECT_FALSE(w.Actions.acSaveConfig.Enabled());
    EXPECT_TRUE(w.Actions.acSaveConfigAs.Enabled());
    EXPECT_TRUE(w.Actions.acCopyConfigAs.Enabled());
    EXPECT_TRUE(w.Actions.acStart.Enabled());
    EXPECT_FALSE(w.Actions.acStop.Enabled());
    EXPECT_FALSE(w.Actions.acUndo.Enabled());
    // One state in the store: the loaded tree.
    EXPECT_EQ(w.Undo.CurrentState(), 0);
    EXPECT_EQ(w.Undo.NewestState(), 0);
    EXPECT_FALSE(w.Undo.CanUndo());
    EXPECT_EQ(w.Config.MainTree.FocusedNode(), w.Config.MainTree.GetFirst());
    EXPECT_EQ(w.ConfigTree, &w.Config.MainTree);
    EXPECT_EQ(w.RunTimeItems.size(), 7u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(Construction, APointerLineWithAFolderIsJoinedBelowTheConfigurationFolder) {
    std::filesystem::create_directories(Cfg("site"));
    ASSERT_TRUE(WriteProject(Cfg("site/plant.qxp"), FixtureProject()));
    WritePointer("site/plant.qxp");
    TMainWindowController& w = Constructed();
    EXPECT_TRUE(w.StartConfigLoaded);
    EXPECT_EQ(w.CurrentConfigPath, Cfg("site/plant.qxp"));
    EXPECT_EQ(w.CurrentConfigName, "plant.qxp");
}

TEST_F(Construction, StartedWithParametersNoNoticeAndNoRunTimeItems) {
    ASSERT_TRUE(WriteProject(Cfg("plant.qxp"), FixtureProject()));
    WritePointer("plant.qxp");
    app.Settings.StartedWithParameters = 1;
    TMainWindowController& w = Constructed();
    EXPECT_TRUE(w.StartConfigLoaded);
    EXPECT_TRUE(notice.shown.empty());
    EXPECT_TRUE(w.RunTimeItems.empty());
    EXPECT_EQ(w.ConfigTree, &w.Config.MainTree);
    EXPECT_TRUE(serving.calls.empty() || serving.calls[0] != "SetAllTagsOutOfService");
}

TEST_F(Construction, TheNoticeAndTheTitle) {
    TMainWindowController& w = Constructed();
    ASSERT_EQ(notice.shown.size(), 1u);
    EXPECT_EQ(notice.shown[0], "Начальная инициализация сервера/0");
    EXPECT_TRUE(notice.open);
    EXPECT_EQ(view.caption, "Plurex SDK Tandil Server Build - 5.0.9");
    EXPECT_EQ(view.visible["tshRunTime"], false);
    EXPECT_EQ(w.ExeDir, data.Path());
    EXPECT_EQ(grid->fields.PropertyTreeOptions().ErrorTitle, "Ошибка");
    EXPECT_EQ(view.treeFont, (config::FontSetting{"Verdana", 10}));
}

TEST_F(Construction, ActionsAtCreation) {
    TMainActions actions;
    EXPECT_EQ(actions.acLoadConfig.Caption(), "Oткрыть");
    EXPECT_EQ(actions.acLoadConfig.Caption().substr(0, 1), "O");
    EXPECT_EQ(actions.acStart.Caption(), "Старт     ");
    EXPECT_EQ(actions.acStop.Caption(), "Стоп      ");
    EXPECT_EQ(actions.acSaveConfig.ShortCut(), "Ctrl+S");
    const std::vector<std::string> enabled = {"acNewConfig", "acLoadConfig", "acSaveConfig", "acStart",
                                              "acExitFromProgram", "acSetFonts", "acHelp", "acAbout",
                                              "acDriverConstructor", "acDelNode", "acDelDevice"};
    for (TUiCommand* action : actions.All()) {
        const bool shouldBeEnabled = std::find(enabled.begin(), enabled.end(), action->Name()) != enabled.end();
        EXPECT_EQ(action->Enabled(), shouldBeEnabled) << action->Name();
        const bool hidden = action->Name() == "acAddDevice" || action->Name() == "acAddTeg";
        EXPECT_EQ(action->Visible(), !hidden) << action->Name();
    }
}

TEST_F(Construction, NewWritesTheThirtySixMainLines) {
    const std::vector<std::string> lines = NewMainLines(98765, DefaultRemotePassword);
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines.front(), "Category=Main");
    EXPECT_EQ(lines[23], "RemotePsw=70864");
    EXPECT_EQ(config::DecodeOptText(config::TPropertyList(lines).Value("OPT1")), "98765");
    EXPECT_EQ(config::DecodeOptText(config::TPropertyList(lines).Value("OPT2")), "###EMPTYPHRASE##");

    TMainWindowController& w = Constructed();
    const config::TreeNode* main = w.Config.MainTree.GetFirst();
    // The page adds the keys it shows with their defaults.
    const std::vector<std::string>& shown = main->Properties().Lines();
    EXPECT_GT(shown.size(), 36u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              std::vector<std::string>(lines.begin(), lines.begin() + 4));
    EXPECT_EQ(config::DecodeOptText(main->Properties().Value("OPT1")), "123456");
    EXPECT_EQ(main->Properties().Value("RemotePsw"), "70864");
    EXPECT_EQ(w.ShownNode, main);
    EXPECT_EQ(w.ShownNodeSnapshot, main->Properties().Lines());
    EXPECT_EQ(w.SelectedTreeNode, main);
    EXPECT_EQ(view.title, "Server");
    EXPECT_EQ(view.header, Header);
    EXPECT_TRUE(w.tmDesignTimeTimer.Enabled());
    EXPECT_FALSE(w.TreeEditBusy);
    // The run-time model of the new tree is built, then the served tags go
    // out of service and the history items are made again.
    EXPECT_EQ(serving.calls, (std::vector<std::string>{"SetOpcRefreshRate 50", "SetAllTagsOutOfService",
                                                       "StopHDAServer", "DefineHDAItems"}));
    EXPECT_TRUE(w.RunTimeItems.empty());
}

TEST_F(Construction, NewWhileACommandRunsDoesNothing) {
    TMainWindowController& w = Constructed();
    w.Config.MainTree.AddChild(w.Config.MainTree.GetFirst());
    w.TreeEditBusy = true;
    w.acNewConfigExecute();
    EXPECT_EQ(w.Config.MainTree.TotalCount(), 2);
}

TEST_F(Construction, TheFirstShowAppliesTheCaptionsAndSelectsTheServer) {
    TMainWindowController& w = Constructed();
    w.FormShow();
    EXPECT_EQ(w.Actions.acLoadConfig.Caption(), "Загрузить");
    EXPECT_EQ(w.Actions.acStart.Caption(), "Старт          ");
    EXPECT_EQ(w.Menus.pmiAllCopyMany.Caption(), "Копировать несколько...");
    EXPECT_EQ(view.captions["tshTegsInPCProp"], "Таблица тегов");
    EXPECT_EQ(view.columns["lvTegs"],
              (std::vector<std::string>{"Имя", "Регион", "Адрес в регионе", "Тип в сервере", "Доступ", "Комментарий"}));
    EXPECT_EQ(view.shownFocus, w.Config.MainTree.GetFirst());
    EXPECT_FALSE(notice.open);
    EXPECT_EQ(notice.closes, 1);
}

}  // namespace
}  // namespace qrv::app::testing
