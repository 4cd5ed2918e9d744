// A protocol package whose description the real qrv cannot take, put into
// its data folder beside the SCRIPT package: qrv names the package and the
// entry when it lists the protocols at start, offers the protocol, and
// says the same again when "Добавить устройство" is chosen on one of its
// nodes, which gets no device: the project saved then holds the node alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "QrvJourneyStart.h"
#include "SavedProjectLines.h"
#include "config/ZipWriter.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "support/UiDesktop.h"
#include "win/Process.h"

namespace {

namespace fs = std::filesystem;

// Runs the built qrv on a private desktop against a data folder made under a temporary root, once
// for each desktop of the parameter list. AddPackage writes a protocol package around a given
// description, and Run starts the program with a string of user interface steps and returns its
// exit code. The test does both for two bad descriptions in turn, then reads the saved project
// back from disk. Both rounds share one root, so files of the first round are still there in the
// second.
class PackageJourney : public ::testing::TestWithParam<std::string> {
protected:
    PackageJourney() {
        fs::create_directories(root / "home");
        fs::permissions(root / "home", fs::perms::owner_all);
        fs::create_directories(inpout);
    }
    // Checked here and not in the constructor, because a fatal gtest assertion cannot be used in a
    // constructor; a failure here also keeps the test body from running.
    void SetUp() override { ASSERT_EQ(desktop.Failure(), ""); }

    // The package BIG of the tests' plug-in library with this description.
    void AddPackage(const std::string& description) {
        // Entries holding a NUL are given with their length, since a string built from the literal
        // alone would stop at the first NUL: "1;4;3;0;0;100;0" is 15 characters and its NUL makes
        // 16.
        const std::vector<std::pair<std::string, std::string>> entries = {
            {"Protocol", "{}"},
            {"Properties", description},
            {"Licenze", std::string("\0", 1)},
            {"Description Protocol", std::string("\0", 1)},
            {"Description Driver", std::string("\0", 1)},
            {"Node Lic", std::string("1\r\n\0", 4)},
            {"Short Description Protocol", std::string("\0", 1)},
            {"COM default settings", std::string("1;4;3;0;0;100;0\0", 16)},
            {"TCP default settings", std::string("127.0.0.1;502;10;100\0", 21)}};
        auto zip = qrv::config::ZipWriter::CreateFile(inpout + "qrvplugin-Big.pcf");
        for (const auto& [name, bytes] : entries) ASSERT_TRUE(zip->AddEntry(name, bytes));
        ASSERT_TRUE(zip->Close());
        // The second round copies over the library left by the first; without overwrite_existing
        // the copy would throw.
        fs::copy_file(QRV_PLUGIN_FULL, inpout + "qrvplugin-Big.spl", fs::copy_options::overwrite_existing);
    }
    int Run(const std::string& steps) {
        win::TProcess qrv;
        if (qrv.Start(QrvJourneyStart(QRV_PROGRAM, root, desktop, QRV_UI_DRIVER, steps)) != 0) return -1;
        const auto exit = qrv.Wait(240000);
        if (!exit) qrv.Terminate();
        // Both a failed start and a run longer than 240 s give -1, which the test's comparison
        // with 0 reports.
        return exit ? exit->code : -1;
    }

    // Members are built in this order: the desktop and both paths need root, and the desktop is
    // destroyed before its folder.
    TTempFolder root;
    qrvtest::TUiDesktop desktop{GetParam(), root / "desktop"};
    const std::string data = root / "programdata/Kavro/Plurex SDK Tandil Server";
    const std::string inpout = data + "/SERVERPLUGINS/INPOUT/";
};

INSTANTIATE_TEST_SUITE_P(Desktops, PackageJourney, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

TEST_P(PackageJourney, ADescriptionNotTakenIsNamedAtStartAndWhenADeviceIsAdded) {
    const std::string named = "Ошибка загрузки описания протокола: qrvplugin-Big.pcf, ";
    struct Case {
        std::string description;
        std::string reason;
    };
    // The first description is 60 characters of JSON followed by 16 MiB of spaces: 16777216 + 60 =
    // 16777276, hence the excess of 60 in the message. The second is small, but its tag name has a
    // dot.
    const Case cases[] = {
        {R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"RTU"}}})" + std::string(size_t(16) << 20, ' '),
         named + "раздел \"Properties\": 16777276 байт при допустимых 16777216 (больше на 60)"},
        {R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"RTU","tags":{"tag":{"name":"a.b"}}}}})",
         named + "раздел \"Properties\": В имени тега не должно быть точки: \"a.b\" (RTU)"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        AddPackage(c.description);
        const std::string project = "big" + std::to_string(i) + ".qxp";
        const std::string steps = "seewhole:" + c.reason + "|click:OK|click:Создать|start:Добавить протокол" +
                                  "|pick:BIG|click:Да|rpick:BIG|startmenu:Добавить устройство" +
                                  "|seewhole:" + c.reason + "|shot:" +
                                  qrvtest::ScreenshotPath(GetParam() + "-package-description-not-taken-" +
                                                          std::to_string(i) + ".png") +
                                  "|click:OK|start:Сохранить|see:Типы файлов:|type:" + project +
                                  "|click:&Сохранить|idle:|start:☰|menu:Выход";
        EXPECT_EQ(Run(steps), 0) << c.reason;
        const std::string saved = SavedProjectLines(data + "/SERVERCFG/" + project);
        // The line break in the searched text ends the match, so a node named BIG1 would not pass
        // for BIG.
        EXPECT_NE(saved.find("NameInTree=BIG\n"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("Category=Device\n"), std::string::npos) << saved;
    }
}

}  // namespace
