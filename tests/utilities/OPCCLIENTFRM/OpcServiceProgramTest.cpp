// qrvopcservice in a process of its own, started with a command file as the
// server's import launcher starts it, against our DA server in the COM test
// host's process; a preloaded driver clicks its windows, offscreen and on an X
// server with a window manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "com/Guid.h"
#include "support/ComHost.h"
#include "support/ProgramDataFolder.h"
#include "support/DrivenProgram.h"

namespace {

class OpcServiceProgram : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // With the fake DA server beside ours: its group X never lets a
        // browse move in.
        ASSERT_TRUE(Host.Start(COM_TEST_HOST, Data.Path(),
                               {"da T1 int32 Pump; 1", "da T2 bool", "da T3 string", "fakeda tree",
                                "fakeitem A.a1 3 3", "fakeitem X.x1 3 3", "fakehang X"}));
        ASSERT_TRUE(TComHost::WaitFor([&] { return Host.ClientCount() >= 0; }));
        Idle = Host.ClientCount();
        // The server keeps its logs here; the utility only writes into it.
        std::filesystem::create_directories(Data / "Kavro/Plurex Tandil Server/SERVERLOGS");
    }
    // The program's exit code over the command file, with the steps.
    int Run(const std::string& command, const std::string& steps) {
        WriteWholeFile(Command, command);
        return RunDrivenProgram(Data.Path(), QRV_OPCSERVICE_PATH, Command, QRV_UI_DRIVER, steps, GetParam());
    }
    std::string TagsCommand(const std::string& server) {
        return "{\"Command\":{\"Name\":\"getopcdatags\",\"Parameters\":{\"Property\":\"" + server +
               "\",\"CSVFile\":\"" + Csv + "\"}},\"Properties\":{}}";
    }
    std::string LogText() {
        return ReadWholeFile(Data / "Kavro/Plurex Tandil Server/SERVERLOGS/qrvopcservice.log");
    }

    TProgramDataFolder Data;
    TComHost Host;
    int Idle = -1;
    std::string Command = Data / "qrvparameters.prf";
    std::string Csv = Data / "qrvimport.csv";
};

INSTANTIATE_TEST_SUITE_P(Desktops, OpcServiceProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

TEST_P(OpcServiceProgram, AFullWalkWritesEveryTickedTagAndEndsWithZero) {
    EXPECT_EQ(Run(TagsCommand("Kavro.PlurexSDKTandilServer.DA"),
                  "uncheck:Интерактивно|click:Соединить|click:Выбрать все теги|click:Готово"),
              0);
    EXPECT_EQ(ReadWholeFile(Csv),
              "Name;DataType;Access;Comment;NameOpcTag\r\n"
              "N.D.T1;int32;ReadWrite;Pump_ 1;N.D.T1;\r\n"
              "N.D.T2;bool;ReadWrite;;N.D.T2;\r\n"
              "N.D.T3;string;ReadWrite;;N.D.T3;\r\n");
    EXPECT_NE(LogText().find("] Inf : Received tags: T1 | T2 | T3\n"), std::string::npos) << LogText();
    // The walk's groups were released when the program ended.
    EXPECT_TRUE(Host.WaitForClientCount(Idle)) << Host.ClientCount();
}

TEST_P(OpcServiceProgram, ATreeWiseConnectListsEachGroupOnItsFirstClick) {
    WriteWholeFile(Csv, "old");
    EXPECT_EQ(Run(TagsCommand("Kavro.PlurexSDKTandilServer.DA"),
                  "click:Соединить|pick:N|pick:D|cell:T3|click:Выбрать все теги|click:Готово"),
              0);
    EXPECT_EQ(ReadWholeFile(Csv),
              "Name;DataType;Access;Comment;NameOpcTag\r\n"
              "N.D.T1;int32;ReadWrite;Pump_ 1;N.D.T1;\r\n"
              "N.D.T2;bool;ReadWrite;;N.D.T2;\r\n"
              "N.D.T3;string;ReadWrite;;N.D.T3;\r\n");
    const std::string log = LogText();
    for (const char* line : {"] Inf : Received groups: N\n", "] Inf : Received groups: D\n",
                             "] Inf : Received tags: T1 | T2 | T3\n", "] Inf : Go Up: N\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

// The program still ends in order while the watchdog it gave up on is
// stuck in the server.
TEST_P(OpcServiceProgram, AFullWalkPastAHangingGroupWritesTheRestAndTheProgramEndsWithZero) {
    EXPECT_EQ(Run(TagsCommand("Kavro.FakeDA"),
                  "uncheck:Интерактивно|click:Соединить|click:Выбрать все теги|click:Готово"),
              0);
    EXPECT_EQ(ReadWholeFile(Csv),
              "Name;DataType;Access;Comment;NameOpcTag\r\n"
              "A.a1;int32;ReadWrite;;A.a1;\r\n");
    const std::string log = LogText();
    for (const char* line : {"] Inf : Bad group : X\n", "] Inf : Received bad group : X. Reinit connection\n",
                             "] Inf : Skip bad group : X\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

TEST_P(OpcServiceProgram, CancelWritesNoFileAndAnOldOneStays) {
    WriteWholeFile(Csv, "old");
    EXPECT_EQ(Run(TagsCommand("Kavro.PlurexSDKTandilServer.DA"), "click:Соединить|click:Отмена"), 0);
    EXPECT_EQ(ReadWholeFile(Csv), "old");
}

TEST_P(OpcServiceProgram, TheServerPickedUnderTheLocalComputerIsWrittenBack) {
    const std::string server = "Kavro.PlurexSDKTandilServer.DA\\\\" + com::GuidToRegistryText(*Host.DaClass());
    EXPECT_EQ(Run("{\"Command\":{\"Name\":\"getopcdaserver\",\"Parameters\":{\"Property\":\"old\"}},"
                  "\"Properties\":{}}",
                  "pick:" + server + "|click:Готово"),
              0);
    std::string escaped = server;
    escaped.replace(escaped.find("\\\\"), 2, "\\\\\\\\");  // JSON escapes each backslash
    const std::string file = ReadWholeFile(Command);
    EXPECT_NE(file.find("\"Property\":\t\"" + escaped + "\""), std::string::npos) << file;
}

TEST_P(OpcServiceProgram, ATypedRemoteServerTextIsWrittenAsTypedAndIsNotFoundOnImport) {
    const std::string typed = "myhost\\Kavro.PlurexSDKTandilServer.DA\\\\" + com::GuidToRegistryText(*Host.DaClass());
    EXPECT_EQ(Run("{\"Command\":{\"Name\":\"getopcdaserver\",\"Parameters\":{\"Property\":\"old\"}},"
                  "\"Properties\":{}}",
                  "type:" + typed + "|click:Готово"),
              0);
    std::string escaped;
    for (char c : typed) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);  // JSON
    const std::string file = ReadWholeFile(Command);
    ASSERT_NE(file.find("\"Property\":\t\"" + escaped + "\""), std::string::npos) << file;

    // The command file now names that server for the import.
    WriteWholeFile(Csv, "old");
    EXPECT_EQ(Run(TagsCommand(escaped), "click:Соединить|see:Сервер не найден|click:Отмена"), 0);
    const std::string log = LogText();
    EXPECT_NE(log.find("] Inf : CoClassCreator::CreateRemote\n"), std::string::npos) << log;
    EXPECT_NE(log.find("] Inf : Error CoClassCreator::CreateRemote\n"), std::string::npos) << log;
    EXPECT_EQ(ReadWholeFile(Csv), "old");
}

TEST_P(OpcServiceProgram, AnEmptyServerTextIsNotFoundAndDoneUnconnectedShowsNoTagsChosen) {
    EXPECT_EQ(Run(TagsCommand(""), "click:Соединить|see:Сервер не найден|click:Отмена"), 0);
    const std::regex looked(R"(^\[.+\.\d{3}\] Inf : CLSIDFromProgID$)"), failed(R"(^\[.+\.\d{3}\] Inf : Error CLSIDFromProgID$)");
    int lookups = 0, failures = 0;
    std::istringstream in(LogText());
    for (std::string line; std::getline(in, line);) {
        lookups += std::regex_match(line, looked);
        failures += std::regex_match(line, failed);
    }
    EXPECT_EQ(lookups, 1) << LogText();
    EXPECT_EQ(failures, 1) << LogText();

    // Done before any connect: the panel says so and the form stays, so
    // Cancel can still be clicked; no file is written.
    EXPECT_EQ(Run(TagsCommand("Kavro.PlurexSDKTandilServer.DA"), "click:Готово|see:Не выбраны теги|click:Отмена"), 0);
    EXPECT_FALSE(std::filesystem::exists(Csv));
}

TEST_P(OpcServiceProgram, CancelInTheServerSelectionKeepsTheOldText) {
    EXPECT_EQ(Run("{\"Command\":{\"Name\":\"getopcdaserver\",\"Parameters\":{\"Property\":\"old\"}},"
                  "\"Properties\":{}}",
                  "pick:Kavro.PlurexSDKTandilServer.DA\\\\" + com::GuidToRegistryText(*Host.DaClass()) +
                      "|click:Отмена"),
              0);
    const std::string file = ReadWholeFile(Command);
    EXPECT_NE(file.find("\"Property\":\t\"old\""), std::string::npos) << file;
}

}  // namespace
