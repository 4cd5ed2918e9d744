// drivercraft itself, started from an installed program folder, its window
// clicked by the preloaded driver offscreen and on an X server with a window
// manager: the toolkit's question box speaks the interface language of
// locale/LNG.LNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/DrivenProgram.h"
#include "support/InstalledTree.h"
#include "support/ProgramDataFolder.h"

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

    TTempFolder Installed;
    std::string programFolder_;
    TProgramDataFolder Data;
};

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

}  // namespace
