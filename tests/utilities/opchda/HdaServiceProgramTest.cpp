// qrvopchdaservice in a process of its own, started with a command file as
// the server's import launcher starts it, against the HDA server of the COM
// test host's process; a preloaded driver clicks its windows, offscreen and on an X
// server with a window manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "com/Transport.h"

#include "support/ComHost.h"
#include "support/DrivenProgram.h"
#include "support/ProgramDataFolder.h"

namespace {

class HdaServiceProgram : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Host.Start(COM_TEST_HOST, Data.Path(),
                               {"hdadef 1 2 Data Type", "hdadef 2 8 Description", "hda A.B.x", "hda A.B.y", "hda A.c",
                                "hdaattr A.B.x 1 2 5", "hdaattr A.B.x 2 8 Pump 1", "hdaattr A.B.y 2 5 2.5"}));
    }
    int Run(const std::string& command, const std::string& steps) {
        WriteWholeFile(Command, command);
        return RunDrivenProgram(Data.Path(), QRV_OPCHDASERVICE_PATH, Command, QRV_UI_DRIVER, steps, GetParam());
    }

    TProgramDataFolder Data;
    TComHost Host;
    std::string Command = Data / "qrvparameters.prf";
    std::string Csv = Data / "qrvimport.csv";
};

INSTANTIATE_TEST_SUITE_P(Desktops, HdaServiceProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// Also under a locale whose decimal separator is a comma: the numbers of
// the file keep their point.
TEST_P(HdaServiceProgram, TheTickedItemsBecomeTheFileAndTheProgramEndsWithZero) {
    for (const char* locale : {"C", "ru_RU.UTF-8"}) {
        TChildEnvironment environment;
        environment.Set("LOCPATH", QRV_TEST_LOCALE_DIR);
        environment.Set("LC_ALL", locale);
        std::filesystem::remove(Csv);
        EXPECT_EQ(Run("{\"Command\":{\"Name\":\"getopchdatags\",\"Parameters\":{\"Property\":"
                      "\"Kavro.TestHistory.HDA\",\"CSVFile\":\"" + Csv + "\"}}}",
                      "click:Соединить|click:Выбрать все теги|click:Готово"),
                  0)
            << locale;
        EXPECT_EQ(ReadWholeFile(Csv),
                  "Name;DataType;Access;Comment;NameOpcTag\r\n"
                  "A.B.x;double;ReadOnly;Pump 1 ;A.B.x;\r\n"
                  "A.B.y;float;ReadOnly;   2.5000 ;A.B.y;\r\n"
                  "A.c;float;ReadOnly;;A.c;\r\n")
            << locale;
    }
}

// A data folder too long for socket paths there, as a long TMPDIR gives:
// the program reaches its server all the same.
TEST(HdaServiceProgramLongFolder, TheServerIsReachedFromADataFolderOfAnyLength) {
    TProgramDataFolder data;
    const std::string deep = data / std::string(120, 'x');
    std::filesystem::create_directories(deep);
    setenv("PROGRAMDATA", deep.c_str(), 1);
    TComHost host;
    ASSERT_TRUE(host.Start(COM_TEST_HOST, deep, {"hdadef 1 2 Data Type", "hda A.x", "hdaattr A.x 1 2 5"}));
    const std::string command = deep + "/qrvparameters.prf";
    const std::string csv = deep + "/qrvimport.csv";
    WriteWholeFile(command, "{\"Command\":{\"Name\":\"getopchdatags\",\"Parameters\":{\"Property\":"
                            "\"Kavro.TestHistory.HDA\",\"CSVFile\":\"" + csv + "\"}}}");
    EXPECT_EQ(RunDrivenProgram(deep, QRV_OPCHDASERVICE_PATH, command, QRV_UI_DRIVER,
                               "click:Соединить|click:Выбрать все теги|click:Готово", "offscreen"),
              0);
    EXPECT_EQ(ReadWholeFile(csv), "Name;DataType;Access;Comment;NameOpcTag\r\nA.x;double;ReadOnly;;A.x;\r\n");
    std::error_code ignored;
    std::filesystem::remove_all(com::transport::SocketFolder(), ignored);
}

TEST_P(HdaServiceProgram, TheServerPickedIsWrittenBackAndCancelKeepsTheOldText) {
    const std::string command = "{\"Command\":{\"Name\":\"getopchdaserver\",\"Parameters\":{\"Property\":\"old\"}}}";
    EXPECT_EQ(Run(command, "pick:Kavro.TestHistory.HDA|click:Готово"), 0);
    EXPECT_NE(ReadWholeFile(Command).find("\"Property\":\t\"Kavro.TestHistory.HDA\""), std::string::npos)
        << ReadWholeFile(Command);
    EXPECT_EQ(Run(command, "pick:Kavro.TestHistory.HDA|click:Отмена"), 0);
    EXPECT_NE(ReadWholeFile(Command).find("\"Property\":\t\"old\""), std::string::npos) << ReadWholeFile(Command);
}

TEST_P(HdaServiceProgram, AnUnknownProgIdIsNotFoundAndNothingIsWritten) {
    WriteWholeFile(Csv, "old");
    // A server that is not there, picked and written back by the selection...
    const std::string command = "{\"Command\":{\"Name\":\"getopchdaserver\",\"Parameters\":{\"Property\":\"old\"}}}";
    EXPECT_EQ(Run(command, "type:No.Such.HDA|click:Готово"), 0);
    EXPECT_NE(ReadWholeFile(Command).find("\"Property\":\t\"No.Such.HDA\""), std::string::npos) << ReadWholeFile(Command);
    // ...is not found by the import, which stays open for another try.
    EXPECT_EQ(Run("{\"Command\":{\"Name\":\"getopchdatags\",\"Parameters\":{\"Property\":\"No.Such.HDA\","
                  "\"CSVFile\":\"" + Csv + "\"}}}",
                  "click:Соединить|see:Сервер не найден|click:Соединить|see:Сервер не найден|click:Отмена"),
              0);
    EXPECT_EQ(ReadWholeFile(Csv), "old");
}

}  // namespace
