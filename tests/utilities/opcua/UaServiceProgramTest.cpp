// qrvopcuaservice in its own process, its endpoint dialog driven as a user
// would.
#include <gtest/gtest.h>

#include "UaImportPeer.h"
#include "platform/opcua/library/ServerFiles.h"
#include "support/DrivenProgram.h"
#include "support/InstalledTree.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kServerCommand =
    "{\"Command\":{\"Name\":\"getopcuaserver\",\"Parameters\":{\"Property\":\"None\"}},\"Properties\":{"
    "\"TypeConnection\":\"Anonymous\",\"Login\":\"\",\"Password\":\"\",\"Certificate\":\"\",\"PrivateKey\":\"\"}}";

class UaServiceProgram : public ::testing::Test {
protected:
    int Run(const std::string& steps) {
        WriteWholeFile(command_, kServerCommand);
        return RunDrivenProgram(dir_.Path(), QRV_OPCUASERVICE_PATH, command_, QRV_UI_DRIVER, steps);
    }
    TTempFolder dir_;
    std::string command_ = dir_ / "qrvparameters.prf";
};

// The close box or Esc while the panel tells that the server is not reached
// ends the panel, the dialog and the program, as "Отмена" does: the
// command file is written back unchanged.
TEST_F(UaServiceProgram, CloseOrEscWhileThePanelWaitsEndsTheProgramAsCancel) {
    const std::string nowhere = "opc.tcp://127.0.0.1:" + std::to_string(FreePort());
    const std::string search = "type:" + nowhere + "|start:Поиск|see:Сервер " + nowhere + " недоступен (0x800D0000)|";
    for (const char* end : {"close:Выбор точки подключения UA сервера", "key:Esc"}) {
        EXPECT_EQ(Run(search + end), 0) << end;
        const std::string written = ReadWholeFile(command_);
        EXPECT_NE(written.find("\"Property\":\t\"None\""), std::string::npos) << end << written;
        EXPECT_NE(written.find("\"TypeConnection\":\t\"Anonymous\""), std::string::npos) << end << written;
    }
}

// The program of an installed tree, started with the import command as the
// server's wizard starts it.
class UaImportProgram : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = qrvtest::InstallBuild(dir_ / "installed");
        ASSERT_FALSE(program_.empty()) << ReadWholeFile(dir_ / "installed.log");
        program_ += "/qrvopcuaservice";
    }
    int Run(const std::string& server, const std::string& steps) {
        WriteWholeFile(command_, "{\"Command\":{\"Name\":\"getopcuatags\",\"Parameters\":{\"CSVFile\":\"" + csv_ +
                                     "\",\"Property\":\"" + server + "\"}},\"Properties\":{\"ExtOption\":\"false\","
                                     "\"MaxGroupSizeRead\":\"100\",\"MaxReferences\":\"100\",\"Timeout\":\"30\","
                                     "\"TypeConnection\":\"Anonymous\",\"Login\":\"\",\"Password\":\"\"}}");
        return RunDrivenProgram(dir_.Path(), program_, command_, QRV_UI_DRIVER, steps);
    }
    TTempFolder dir_;
    std::string program_;
    std::string command_ = dir_ / "qrvparameters.prf";
    std::string csv_ = dir_ / "qrvimport.csv";
};

// Two folders per level, each organizing both of the next, 20 levels: 2^20
// paths, which a walk reading each node once goes through at once.
TEST_F(UaImportProgram, AFullWalkOverATwentyLevelLatticeEnds) {
    TUaImportPeer peer(dir_.Path(), {"--lattice", "20"});
    ASSERT_TRUE(peer.Ready());
    EXPECT_EQ(Run(peer.Url(), "uncheck:Интерактивно|click:Соединить|see:Co" "e" "динение установлено|cell:L20a|"
                              "click:Отмена"),
              0);
    EXPECT_FALSE(std::filesystem::exists(csv_));
}

}  // namespace
