// qrvopcuaservice in its own process, its endpoint dialog and import form
// driven as a user would.
#include <gtest/gtest.h>

#include <filesystem>

#include "UaImportPeer.h"
#include "platform/opcua/library/ServerFiles.h"
#include "support/DrivenProgram.h"
#include "support/InstalledTree.h"
#include "support/Screenshots.h"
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

// What node-opcua gives as the reason of its refusals: of a channel without
// security on a server without discovery, and of a client certificate it
// does not trust.
constexpr const char* kNoDiscoveryReason =
    "This server doesn't not support  http://opcfoundation.org/UA/SecurityPolicy#None 1; "
    "BadSecurityPolicyRejected (0x80550000)";
constexpr const char* kDistrustReason = "certificate invalid; BadSecurityChecksFailed (0x80130000)";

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
        return RunCommand("{\"Command\":{\"Name\":\"getopcuatags\",\"Parameters\":{\"CSVFile\":\"" + csv_ +
                              "\",\"Property\":\"" + server + "\"}},\"Properties\":{\"ExtOption\":\"false\","
                              "\"MaxGroupSizeRead\":\"100\",\"MaxReferences\":\"100\",\"Timeout\":\"30\","
                              "\"TypeConnection\":\"Anonymous\",\"Login\":\"\",\"Password\":\"\"}}",
                          steps);
    }
    int RunCommand(const std::string& command, const std::string& steps) {
        WriteWholeFile(command_, command);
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

// The same with its certificate, its trusted servers and its log in the
// test's folder, on the endpoint dialog against node-opcua servers with
// signed and encrypted endpoints only and a user "operator".
class UaSecuredImportProgram : public UaImportProgram {
protected:
    UaSecuredImportProgram() { env_.Set("PROGRAMDATA", dir_ / "programdata"); }
    std::unique_ptr<TUaImportPeer> Server(int port = 0, std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--secure", "--pki", dir_ / "server", "--user", "operator:s3cret"});
        auto peer = std::make_unique<TUaImportPeer>(dir_.Path(), extra, port);
        EXPECT_TRUE(peer->Ready());
        return peer;
    }
    std::string Entry(int port) const {
        return dir_ / ("programdata/Kavro/Plurex Tandil Server/PKI/trusted/127.0.0.1_" + std::to_string(port) +
                       ".der");
    }
    std::string Written() const { return ReadWholeFile(command_); }
    TChildEnvironment env_;
};

INSTANTIATE_TEST_SUITE_P(Desktops, UaSecuredImportProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// The endpoint list shows its URLs and policies whole; a test's answer
// longer than the form is wrapped in a panel that holds all of it, the
// question that its buttons answer included.
TEST_P(UaSecuredImportProgram, TheEndpointsAndAWrongPasswordsQuestionAreShownWhole) {
    auto peer = Server();
    const std::string steps =
        "type:" + peer->Url() + "|click:Поиск|cellwhole:" + peer->Url() +
        "|cellwhole:Aes128_Sha256_RsaOaep|cellwhole:Basic256Sha256|cellwhole:Sign & Encrypt|pick:" + peer->Url() +
        "#" + std::to_string(kBasic256Sha256SignAndEncryptRow) +
        "|click:Имя пользователя|clickon:teUserName|type:operator|clickon:tePassword|type:wrong|start:Готово"
        "|seewhole:Ошибка подключения ( 0x801F0000 (BadUserAccessDenied) ).Подтверждаете выбор подключения?"
        "|click:Нет|clickon:tePassword|type:s3cret|start:Готово"
        "|seewhole:Подключение проверено ( 0x00000000 ).Подтверждаете выбор подключения?|click:Да";
    EXPECT_EQ(RunCommand(kServerCommand, steps), 0);
    const std::string written = Written();
    for (const std::string& part :
         {"\"Property\":\t\"" + peer->Url() + " - [Basic256Sha256,Sign & Encrypt,Binary]\"",
          std::string("\"TypeConnection\":\t\"Password\""), std::string("\"Login\":\t\"operator\""),
          std::string("\"Password\":\t\"s3cret\"")})
        EXPECT_NE(written.find(part), std::string::npos) << part << "\n" << written;
}

// A server that refuses every channel without security: once its
// certificate is trusted (here on first use while it still offered
// discovery), its endpoints are searched and tested on a secured channel;
// without it the search says which file the certificate goes into.
TEST_P(UaSecuredImportProgram, AServerWithoutDiscoveryIsSearchedAndTestedOnASecuredChannel) {
    auto peer = Server();
    const int port = peer->Port();
    const std::string url = peer->Url();
    const std::string choose = "type:" + url + "|click:Поиск|pick:" + url + "#" +
                               std::to_string(kBasic256Sha256SignAndEncryptRow) + "|start:Готово" +
                               "|see:Подключение проверено ( 0x00000000 ).Подтверждаете выбор подключения?|click:Да";
    ASSERT_EQ(RunCommand(kServerCommand, choose), 0);
    ASSERT_TRUE(std::filesystem::exists(Entry(port)));
    peer.reset();
    peer = Server(port, {"--no-discovery"});
    EXPECT_EQ(RunCommand(kServerCommand, choose), 0);
    EXPECT_NE(Written().find("\"Property\":\t\"" + url + " - [Basic256Sha256,Sign & Encrypt,Binary]\""),
              std::string::npos)
        << Written();

    std::filesystem::remove(Entry(port));
    const std::string refused = "Сервер " + url +
                                " не открывает канал без защиты для чтения точек подключения (0x80550000: " +
                                kNoDiscoveryReason + "); для защищённого канала нужен его сертификат: положите "
                                "сертификат сервера (DER) в файл " + Entry(port);
    EXPECT_EQ(RunCommand(kServerCommand, "type:" + url + "|start:Поиск|seewhole:" + refused + "|click:Ok|click:Отмена"), 0);
}

// The server's refusal of the client's certificate, with its status and
// its reason, and what to trust on the server.
TEST_P(UaSecuredImportProgram, AServerThatDistrustsTheClientSaysWhy) {
    auto peer = Server(0, {"--distrust"});
    const std::string pki = dir_ / "programdata/Kavro/Plurex Tandil Server/PKI";
    const std::string steps =
        "type:" + peer->Url() + "|click:Поиск|pick:" + peer->Url() + "#" +
        std::to_string(kBasic256Sha256SignAndEncryptRow) + "|start:Готово" +
        "|seewhole:Ошибка подключения ( 0x80130000 (BadSecurityChecksFailed) ).Подтверждаете выбор подключения?" +
        "|seewhole:Сертификат сервера " + peer->Url() + " принят при первом подключении и сохранён в " +
        Entry(peer->Port()) + "; Сервер " + peer->Url() + " отказал в защищённом канале (0x80130000: " +
        kDistrustReason + "); если сервер не доверяет клиенту, сделайте на сервере доверенным сертификат " + pki +
        "/own/certificate.der|click:Нет|shot:" + qrvtest::ScreenshotPath("ua-select-long-status.png") + "|click:Отмена";
    EXPECT_EQ(RunCommand(kServerCommand, steps), 0);
}

}  // namespace
