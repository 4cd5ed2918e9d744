// drivercraft itself, started from an installed program folder, its window
// clicked by the preloaded driver offscreen and on an X server with a window
// manager: the toolkit's question box speaks the interface language of
// locale/LNG.LNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DrivercraftTestSupport.h"
#include "model/NewProtocolTree.h"
#include "model/NodeIdentifiers.h"
#include "package/ProtocolPackage.h"
#include "support/DrivenProgram.h"
#include "support/InstalledTree.h"
#include "support/ProgramDataFolder.h"
#include "support/Screenshots.h"

namespace {

class DrivercraftProgram : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        programFolder_ = qrvtest::InstalledProgramFolder(Installed / "tree");
        ASSERT_FALSE(programFolder_.empty()) << ReadWholeFile(Installed / "tree.log");
    }
    int Run(const std::string& language, const std::string& steps) {
        std::filesystem::create_directories(programFolder_ + "/locale");
        WriteWholeFile(programFolder_ + "/locale/LNG.LNG", language + "\r\n");
        return RunDrivenProgramWith(Data.Path(), programFolder_ + "/drivercraft", {}, QRV_UI_DRIVER, steps, GetParam());
    }

    std::string Templates() const { return Data / "Kavro/Plurex SDK Tandil Server/SERVERPLUGINS/TEMPLATES_PCF"; }

    TTempFolder Installed;
    std::string programFolder_;
    TProgramDataFolder Data;
};

using namespace qrv::drivercraft;
using qrv::drivercraft::testing::ChildNames;
using qrv::drivercraft::testing::RecordingMessages;

INSTANTIATE_TEST_SUITE_P(Desktops, DrivercraftProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// "Сохранить протокол в рабочую папку" asks first; its box's buttons are the
// toolkit's own, so they read as the language says, and the answer No saves
// nothing.
TEST_P(DrivercraftProgram, TheSaveQuestionsButtonsSpeakTheInterfaceLanguage) {
    struct Case {
        const char* language;
        const char* no;
    };
    const Case cases[] = {{"ru", "&Нет"}, {"en", "&No"}};
    for (const Case& c : cases) {
        const std::string steps = std::string("start:Сохранить протокол в рабочую папку") +
                                  "|see:Сохранение в рабочую папку. Вы уверены?|click:" + c.no +
                                  "|close:Drivercraft";
        EXPECT_EQ(Run(c.language, steps), 0) << c.language;
        EXPECT_FALSE(std::filesystem::exists(Data / "Kavro/Plurex SDK Tandil Server/SERVERPLUGINS/INPOUT/"
                                                    "qrvplugin-NewProtocol.pcf"))
            << c.language;
    }
}

// The window's close box with work not saved asks as qrv does: "Нет"
// closes without it, "Да" saves the package into the templates folder
// first, Esc keeps the window with the work, which a later close then
// saves; with nothing changed it closes at once.
TEST_P(DrivercraftProgram, CloseAsksAboutUnsavedWork) {
    const std::string edits = "rpick:StaticGroup|menu:Добавить подустройство|rpick:SubDevice1|menu:Добавить тег|";
    const std::string asked = "close:Drivercraft|see:Файл изменен! Сохранить?|";
    const std::string question = asked + "click:";
    struct Case {
        std::string steps;
        bool saved;
    };
    const Case cases[] = {
        {"close:Drivercraft", false},
        {edits + question + "&Нет", false},
        {edits + question + "&Да", true},
        {edits + asked + "reach:Отмена|shot:" + qrvtest::ScreenshotPath(GetParam() + "-drivercraft-close-question.png") +
             "|key:Esc|pick:Tag1|" + question + "&Да",
         true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(Templates());
        EXPECT_EQ(Run("ru", c.steps), 0) << c.steps;
        EXPECT_EQ(std::filesystem::exists(Templates() + "/qrvplugin-newprotocol.pcf"), c.saved) << c.steps;
    }
    RecordingMessages messages;
    ProtocolDocument saved(ProgramServices{nullptr, &messages});
    ASSERT_TRUE(LoadProtocolFile(saved, Templates() + "/qrvplugin-newprotocol.pcf"));
    const TreeNode* statics = saved.Tree.Tree.GetFirst()->FirstChild()->FirstChild()->LastChild();
    ASSERT_EQ(ChildNames(statics), std::vector<std::string>{"SubDevice1"});
    EXPECT_EQ(ChildNames(statics->FirstChild()), std::vector<std::string>{"Tag1"});
}

// On a data folder used for the first time the open dialog shows the
// templates folder itself, made for it.
TEST_P(DrivercraftProgram, TheFirstOpenShowsTheTemplatesFolder) {
    ASSERT_FALSE(std::filesystem::exists(Templates()));
    EXPECT_EQ(Run("ru", "start:Загрузить протокол|see:Типы файлов:|shot:" +
                            qrvtest::ScreenshotPath(GetParam() + "-drivercraft-first-open.png") +
                            "|key:Esc|close:Drivercraft"),
              0);
    EXPECT_TRUE(std::filesystem::is_directory(Templates()));
}

// A group copied and pasted beside itself through the tree's context menu,
// then saved by the toolbar: the copy and its tags take identifiers of
// their own in the static group.
TEST_P(DrivercraftProgram, APastedGroupTakesFreshIdentifiersForItsTags) {
    RecordingMessages messages;
    ProtocolDocument document(ProgramServices{nullptr, &messages});
    BuildNewProtocolTree(document.Tree, document.Services);
    ResetDescriptionPages(document.Pages);
    TreeNode* statics = document.Tree.Tree.GetFirst()->FirstChild()->FirstChild()->LastChild();
    TreeNode* group = AppendNodeWithRecord(document.Tree, statics);
    for (const char* line : {"Category=Group", "NameInTree=Source", "Name=Source", "GroupID=G1"})
        group->Properties().AddLine(line);
    for (const char* name : {"T1", "T2"}) {
        TreeNode* tag = AppendNodeWithRecord(document.Tree, group);
        for (const std::string& line : {std::string("Category=Tag"), "NameInTree=Tag" + std::string(name),
                                        "Name=Tag" + std::string(name), "TagID=" + std::string(name)})
            tag->Properties().AddLine(line);
    }
    std::filesystem::create_directories(Templates());
    const std::string package = Templates() + "/qrvplugin-newprotocol.pcf";
    ASSERT_TRUE(SaveProtocolFile(document, package));

    EXPECT_EQ(Run("ru", "start:Загрузить протокол|see:Типы файлов:|type:" + package +
                            "|key:Return|rpick:Source|menu:Копировать|rpick:StaticGroup|menu:Вставить"
                            "|click:Сохранить протокол|close:Drivercraft"),
              0);
    ProtocolDocument saved(ProgramServices{nullptr, &messages});
    ASSERT_TRUE(LoadProtocolFile(saved, package));
    const TreeNode* savedStatics = saved.Tree.Tree.GetFirst()->FirstChild()->FirstChild()->LastChild();
    ASSERT_EQ(ChildNames(savedStatics), (std::vector<std::string>{"Source", "Source1"}));
    const TreeNode* copy = savedStatics->LastChild();
    EXPECT_EQ(copy->Properties().Value("GroupID"), "G2");
    std::vector<std::string> ids;
    for (size_t i = 0; i < copy->ChildCount(); ++i) ids.push_back(copy->Child(i)->Properties().Value("TagID"));
    EXPECT_EQ(ids, (std::vector<std::string>{"T3", "T4"}));
}

}  // namespace
