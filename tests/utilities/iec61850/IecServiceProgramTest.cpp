// qrv61850service in its own process against the test MMS server, its form
// driven as a user would.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestPeer.h"
#include "support/DrivenProgram.h"
#include "support/TempFolder.h"

namespace {

class IecServiceProgram : public ::testing::TestWithParam<std::string> {
protected:
    int Run(const std::string& server, const std::string& steps) {
        WriteWholeFile(command_, R"({"Command":{"Name":"importtags","Parameters":{"Property":")" + server +
                                     R"(","CSVFile":")" + csv_ + R"("}}})");
        return RunDrivenProgram(dir_.Path(), QRV_61850SERVICE_PATH, command_, QRV_UI_DRIVER, steps, GetParam());
    }
    TTempFolder dir_;
    std::string command_ = dir_ / "qrvparameters.prf";
    std::string csv_ = dir_ / "qrvimport.csv";
};

// The form's close box or Esc while "Не выбраны теги" waits ends the panel,
// the form and the program, as closing the form does.
INSTANTIATE_TEST_SUITE_P(Desktops, IecServiceProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

TEST_P(IecServiceProgram, CloseOrEscWhileThePanelWaitsEndsTheProgramAsCancel) {
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    for (const char* end : {"close:Импорт IEC 61850 тегов", "key:Esc"}) {
        EXPECT_EQ(Run(peer.Address(), std::string("click:Соединить|start:Готово|see:Не выбраны теги|") + end), 0)
            << end;
        EXPECT_FALSE(std::filesystem::exists(csv_)) << end;
    }
}

}  // namespace
