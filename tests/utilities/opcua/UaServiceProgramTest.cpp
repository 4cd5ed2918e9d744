// qrvopcuaservice in its own process, its endpoint dialog and import form
// driven as a user would.
#include <gtest/gtest.h>

#include <filesystem>

#include "UaImportPeer.h"
#include "platform/opcua/library/ServerFiles.h"
#include "support/DrivenProgram.h"
#include "support/InstalledTree.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kServerCommand =
    "{\"Command\":{\"Name\":\"getopcuaserver\",\"Parameters\":{\"Property\":\"None\"}},\"Properties\":{"
    "\"TypeConnection\":\"Anonymous\",\"Login\":\"\",\"Password\":\"\",\"Certificate\":\"\",\"PrivateKey\":\"\"}}";

class UaServiceProgram : public ::testing::TestWithParam<std::string> {
protected:
    int Run(const std::string& steps, const std::string& command = kServerCommand) {
        WriteWholeFile(command_, command);
        return RunDrivenProgram(dir_.Path(), QRV_OPCUASERVICE_PATH, command_, QRV_UI_DRIVER, steps, GetParam());
    }
    TTempFolder dir_;
    std::string command_ = dir_ / "qrvparameters.prf";
};

// The program's certificate, its trusted servers and its log in the test's
// folder; a node-opcua server with signed and encrypted endpoints only.
class UaSecuredProgram : public UaServiceProgram {
protected:
    UaSecuredProgram() { env_.Set("PROGRAMDATA", dir_ / "programdata"); }
    std::unique_ptr<TUaImportPeer> Server(const std::string& pki, int port = 0) {
        auto peer = std::make_unique<TUaImportPeer>(
            dir_.Path(), std::vector<std::string>{"--secure", "--pki", dir_ / pki}, port);
        EXPECT_TRUE(peer->Ready());
        return peer;
    }
    std::string Entry(int port) const {
        return dir_ / ("programdata/Kavro/Plurex Tandil Server/PKI/trusted/127.0.0.1_" + std::to_string(port) +
                       ".der");
    }
    std::string TagsCommand(const std::string& server) const {
        return "{\"Command\":{\"Name\":\"getopcuatags\",\"Parameters\":{\"CSVFile\":\"" + csv_ +
               "\",\"Property\":\"" + server +
               "\"}},\"Properties\":{\"ExtOption\":\"false\",\"MaxGroupSizeRead\":\"100\","
               "\"MaxReferences\":\"100\",\"Timeout\":\"30\",\"TypeConnection\":\"Anonymous\","
               "\"Login\":\"\",\"Password\":\"\"}}";
    }
    TChildEnvironment env_;
    std::string csv_ = dir_ / "qrvimport.csv";
};

// Rows of the endpoint list of a --secure server, by policy then mode:
// Basic128Rsa15, Basic256, Basic256Sha256, Aes128_Sha256_RsaOaep signed,
// then the same signed and encrypted.
constexpr int kBasic256Sha256SignAndEncryptRow = 7;

INSTANTIATE_TEST_SUITE_P(Desktops, UaSecuredProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

TEST_P(UaSecuredProgram, ASecuredEndpointIsTestedTrustedOnFirstUseAndWrittenBack) {
    auto peer = Server("server");
    const std::string steps = "type:" + peer->Url() + "|click:Поиск|pick:" + peer->Url() + "#" +
                              std::to_string(kBasic256Sha256SignAndEncryptRow) + "|start:Готово" +
                              "|see:Подключение проверено ( 0x00000000 ).Подтверждаете выбор подключения?" +
                              "|see:Сертификат сервера " + peer->Url() +
                              " принят при первом подключении и сохранён в " + Entry(peer->Port()) + "|click:Да";
    EXPECT_EQ(Run(steps), 0);
    const std::string written = ReadWholeFile(command_);
    EXPECT_NE(written.find("\"Property\":\t\"" + peer->Url() + " - [Basic256Sha256,Sign & Encrypt,Binary]\""),
              std::string::npos)
        << written;
    EXPECT_TRUE(std::filesystem::exists(Entry(peer->Port())));
}

// The import form on the chosen endpoint: the tree comes over the encrypted
// channel (Line1 opened shows its variables); the same address with another
// certificate is refused, the status line saying why and what to do.
TEST_P(UaSecuredProgram, TheTreeComesOverAnEncryptedChannelAndAChangedServerIsRefused) {
    auto peer = Server("first");
    const std::string server = peer->Url() + " - [Basic256Sha256,Sign & Encrypt,Binary]";
    const std::string steps = "click:Соединить|see:Co" "e" "динение установлено|pick:Objects|pick:Line1|cell:Matrix|"
                              "cell:Label|click:Отмена";
    EXPECT_EQ(Run(steps, TagsCommand(server)), 0);
    EXPECT_FALSE(std::filesystem::exists(csv_)) << "cancelled";

    const int port = peer->Port();
    peer.reset();
    peer = Server("second", port);
    const std::string refused = "Нет с" "oe" "динения (0x801A0000): Сервер " + peer->Url() +
                                " не доверен: его сертификат не тот, что принят при первом подключении. Если "
                                "сертификат сервера заменён законно, удалите файл " +
                                Entry(port) + " и подключитесь снова";
    EXPECT_EQ(Run("click:Соединить|see:" + refused + "|click:Отмена", TagsCommand(server)), 0);
}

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

// The program of an installed tree, started with the import command as the
// server's wizard starts it.
class UaImportProgram : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        program_ = qrvtest::InstalledProgramFolder(dir_ / "installed");
        ASSERT_FALSE(program_.empty()) << ReadWholeFile(dir_ / "installed.log");
        program_ += "/qrvopcuaservice";
    }
    int Run(const std::string& server, const std::string& steps) {
        WriteWholeFile(command_, "{\"Command\":{\"Name\":\"getopcuatags\",\"Parameters\":{\"CSVFile\":\"" + csv_ +
                                     "\",\"Property\":\"" + server + "\"}},\"Properties\":{\"ExtOption\":\"false\","
                                     "\"MaxGroupSizeRead\":\"100\",\"MaxReferences\":\"100\",\"Timeout\":\"30\","
                                     "\"TypeConnection\":\"Anonymous\",\"Login\":\"\",\"Password\":\"\"}}");
        return RunDrivenProgram(dir_.Path(), program_, command_, QRV_UI_DRIVER, steps, GetParam());
    }
    TTempFolder dir_;
    std::string program_;
    std::string command_ = dir_ / "qrvparameters.prf";
    std::string csv_ = dir_ / "qrvimport.csv";
};

INSTANTIATE_TEST_SUITE_P(Desktops, UaImportProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// Two folders per level, each organizing both of the next, 20 levels: 2^20
// paths, which a walk reading each node once goes through at once.
TEST_P(UaImportProgram, AFullWalkOverATwentyLevelLatticeEnds) {
    TUaImportPeer peer(dir_.Path(), {"--lattice", "20"});
    ASSERT_TRUE(peer.Ready());
    EXPECT_EQ(Run(peer.Url(), "uncheck:Интерактивно|click:Соединить|see:Co" "e" "динение установлено|cell:L20a|"
                              "click:Отмена"),
              0);
    EXPECT_FALSE(std::filesystem::exists(csv_));
}

}  // namespace
