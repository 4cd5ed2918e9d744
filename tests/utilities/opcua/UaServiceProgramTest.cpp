// qrvopcuaservice in its own process, its endpoint dialog driven as a user
// would.
#include <gtest/gtest.h>

#include "platform/opcua/library/ServerFiles.h"
#include "support/DrivenProgram.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kServerCommand =
    "{\"Command\":{\"Name\":\"getopcuaserver\",\"Parameters\":{\"Property\":\"None\"}},\"Properties\":{"
    "\"TypeConnection\":\"Anonymous\",\"Login\":\"\",\"Password\":\"\",\"Certificate\":\"\",\"PrivateKey\":\"\"}}";

class UaServiceProgram : public ::testing::TestWithParam<std::string> {
protected:
    int Run(const std::string& steps) {
        WriteWholeFile(command_, kServerCommand);
        return RunDrivenProgram(dir_.Path(), QRV_OPCUASERVICE_PATH, command_, QRV_UI_DRIVER, steps, GetParam());
    }
    TTempFolder dir_;
    std::string command_ = dir_ / "qrvparameters.prf";
};

// The close box or Esc while the panel tells that the server is not reached
// ends the panel, the dialog and the program, as "Отмена" does: the
// command file is written back unchanged.
INSTANTIATE_TEST_SUITE_P(Desktops, UaServiceProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

TEST_P(UaServiceProgram, CloseOrEscWhileThePanelWaitsEndsTheProgramAsCancel) {
    const std::string nowhere = "opc.tcp://127.0.0.1:" + std::to_string(FreePort());
    const std::string search = "type:" + nowhere + "|start:Поиск|see:Сервер " + nowhere + " недоступен (0x800D0000)|";
    for (const char* end : {"close:Выбор точки подключения UA сервера", "key:Esc"}) {
        EXPECT_EQ(Run(search + end), 0) << end;
        const std::string written = ReadWholeFile(command_);
        EXPECT_NE(written.find("\"Property\":\t\"None\""), std::string::npos) << end << written;
        EXPECT_NE(written.find("\"TypeConnection\":\t\"Anonymous\""), std::string::npos) << end << written;
    }
}

}  // namespace
