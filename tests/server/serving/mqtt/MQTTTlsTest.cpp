/*
 * Connects the server's MQTT client to a broker's TLS listener and checks which certificates and
 * settings let the connection through. Each attempt turns a list of setting lines into
 * Runtime.Services, builds a broker and a client afresh, and reads the outcome from the client's
 * posted messages, with the broker's log as an early sign of refusal. The broker has to start
 * before the settings are read, because its TLS port goes into them. The last cases cover a set-up
 * that fails before any connection and the reading of the system's trust anchors.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeMqttBroker.h"
#include "MQTTFixture.h"
#include "serving/mqtt/MQTTCertificateFile.h"
#include "support/TestCertificates.h"

namespace qrv::serving::testing {
namespace {

class MQTTTlsTest : public MQTTTest {
protected:
    // The built-in certificate is written into this folder. AFailedSetUpRefusesTheStart removes it
    // again to make that write fail.
    MQTTTlsTest() { std::filesystem::create_directories(Runtime.MqttCertificateFolder); }

    std::string BuiltInFile() const { return Runtime.MqttCertificateFolder + "/My_Certificate.crt"; }
    // Settings for the broker's TLS listener.
    void UseTls(std::vector<std::string> lines) {
        // The port is read from Broker, so StartBroker must have run before this.
        lines.insert(lines.end(), {"MQTTUseTLS=true", "MQTT_PORT=" + std::to_string(Broker->TlsPort()),
                                   "MQTT_USERNAME=qrv", "MQTT_PASSWORD=secret"});
        Runtime.Services = ReadServiceSettings(config::TPropertyList(lines), Runtime.MqttCertificateFolder);
    }
    std::vector<std::string> OwnFiles() const {
        return {"MQTTUseSSL=true", "MQTTCaFile=" + Certificates.Ca(), "MQTTCertFile=" + Certificates.Path("client.crt"),
                "MQTTKeyFile=" + Certificates.Path("client.key")};
    }
    // Starts the client against a broker with the named certificate; true
    // when it connected. A refused handshake shows in the broker's log.
    bool ConnectsTo(const std::string& certificate, const std::vector<std::string>& lines,
                    bool requireCertificate = false) {
        // A test calls this several times, so nothing of the last attempt may remain: the result
        // is read from the new broker's log and the new client's messages.
        Client.reset();
        Broker.reset();
        const qrvtest::TBrokerTls tls = Certificates.Broker(certificate, requireCertificate);
        StartBroker(&tls);
        UseTls(lines);
        // Without this, the "Success connection" of an earlier attempt would end the loop below at
        // once with true.
        Messages.Clear();
        MakeClient(BuiltIn);
        // The start succeeds even when the handshake is refused later, so the outcome has to be
        // polled for.
        EXPECT_TRUE(Client->StartMQTTClient());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Messages.Count("Success connection") > 0) return true;
            // A refusal seen by the broker ends the wait early instead of using up the five
            // seconds.
            if (Broker->Log().find("OpenSSL Error") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Settle();
        // Counted once more, for a message that came after the loop last looked.
        return Messages.Count("Success connection") > 0;
    }

    qrvtest::TTestCertificates Certificates{BrokerFolder.Path()};
    // The certificate text given to MakeClient. It is empty until a test sets it, and then holds
    // for every later attempt of that test.
    std::optional<std::string> BuiltIn;
};

TEST_F(MQTTTlsTest, WithoutTlsNoCertificateIsWritten) {
    StartBroker();
    Runtime.Services = ReadServiceSettings(config::TPropertyList(BrokerMain(Broker->Port())), "");
    // The client gets a certificate here, so it is the settings without TLS that keep the file
    // from being written.
    MakeClient(ReadWholeFile(Certificates.Ca()));
    Connect();
    EXPECT_FALSE(std::filesystem::exists(BuiltInFile()));
}

TEST_F(MQTTTlsTest, TheUsersFilesVerifyTheBrokerAndItsName) {
    EXPECT_TRUE(ConnectsTo("localhost", OwnFiles()));
    // "other" fails on its host name and "stranger" on its certificate, so both checks are seen
    // separately.
    EXPECT_FALSE(ConnectsTo("other", OwnFiles()));
    EXPECT_FALSE(ConnectsTo("stranger", OwnFiles()));
    EXPECT_FALSE(std::filesystem::exists(BuiltInFile()));
}

TEST_F(MQTTTlsTest, APrivateCaAloneVerifiesTheBroker) {
    // Empty certificate and key settings mean that the client shows no certificate of its own; the
    // CA file is enough to verify the broker.
    const std::vector<std::string> caOnly = {"MQTTUseSSL=true", "MQTTCaFile=" + Certificates.Ca(), "MQTTCertFile=",
                                             "MQTTKeyFile="};
    EXPECT_TRUE(ConnectsTo("localhost", caOnly)) << ::testing::PrintToString(Messages.Texts());
    EXPECT_FALSE(ConnectsTo("other", caOnly)) << "the host name is checked";
    EXPECT_FALSE(ConnectsTo("stranger", caOnly)) << "the certificate is checked";
}

TEST_F(MQTTTlsTest, TheBuiltInCertificateIsWrittenAndVerifiesTheSame) {
    BuiltIn = ReadWholeFile(Certificates.Ca());
    EXPECT_TRUE(ConnectsTo("localhost", {}));
    std::string expected;
    // The file is expected with CRLF line ends: "A\nB\n" in memory becomes "A\r\nB\r\n" on disk.
    for (char c : *BuiltIn) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ReadWholeFile(BuiltInFile()), expected);
    EXPECT_FALSE(ConnectsTo("other", {}));
    EXPECT_FALSE(ConnectsTo("stranger", {}));
}

TEST_F(MQTTTlsTest, TrustingTheBrokerConnectsToAnyAndWarns) {
    for (const std::string broker : {"localhost", "other", "stranger"}) {
        EXPECT_TRUE(ConnectsTo(broker, {"MQTTTrustServerCertificate=true"})) << broker;
        bool warned = false;
        // ConnectsTo cleared the messages, so a warning found here belongs to this broker's
        // attempt.
        for (const auto& m : Messages.All()) warned |= m.Level == "warn";
        EXPECT_TRUE(warned) << broker;
    }
}

TEST_F(MQTTTlsTest, ABrokerThatRequiresAClientCertificateGetsOurs) {
    EXPECT_TRUE(ConnectsTo("localhost", OwnFiles(), true));
    BuiltIn = ReadWholeFile(Certificates.Ca());
    // The built-in certificate verifies this broker, but it gives the client nothing to show, so
    // the broker refuses.
    EXPECT_FALSE(ConnectsTo("localhost", {}, true));
}

// The fake broker's port: nothing reaches it.
TEST_F(MQTTTlsTest, AFailedSetUpRefusesTheStart) {
    TFakeMqttBroker fake;
    const std::string port = "MQTT_PORT=" + std::to_string(fake.Port());
    const auto refuse = [&](std::vector<std::string> lines) {
        lines.insert(lines.end(), {"MQTTUseTLS=true", port, "MQTT_PASSWORD=secret"});
        Runtime.Services = ReadServiceSettings(config::TPropertyList(lines), Runtime.MqttCertificateFolder);
        Messages.Clear();
        MakeClient(BuiltIn);
        EXPECT_FALSE(Client->StartMQTTClient());
        const auto all = Messages.All();
        EXPECT_FALSE(all.empty());
        // A failed EXPECT does not leave the lambda, so the empty case needs its own value: back()
        // on an empty vector is undefined.
        return all.empty() ? TPostedMessage{} : all.back();
    };
    auto missing = OwnFiles();
    // Index 1 is the MQTTCaFile line of OwnFiles; a new order there has to be followed here.
    missing[1] = "MQTTCaFile=" + BrokerFolder.Path() + "/none.crt";
    TPostedMessage last = refuse(missing);
    EXPECT_EQ(last.Level, "err");
    EXPECT_EQ(last.Text, "mosquitto_tls_set");
    EXPECT_EQ(last.Source, "Error open file");

    BuiltIn = "-----BEGIN CERTIFICATE-----\nAA==\n-----END CERTIFICATE-----\n";
    // With the folder gone the certificate cannot be written, and the start ends there, before the
    // certificate's content matters.
    std::filesystem::remove_all(Runtime.MqttCertificateFolder);
    last = refuse({});
    EXPECT_EQ(last.Level, "err");
    EXPECT_EQ(last.Text, "Cannot write " + BuiltInFile() + ": No such file or directory");
    Settle();
    EXPECT_EQ(fake.Accepted(), 0);
}

TEST_F(MQTTTlsTest, TheSystemTrustAnchorsAreReadFromTheBundle) {
    const auto anchors = ReadSystemTrustAnchors();
    // Needs a certificate bundle on the machine that runs the test. A path that does not exist
    // gives no value, as the last check shows.
    ASSERT_TRUE(anchors.has_value());
    EXPECT_NE(anchors->find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    EXPECT_FALSE(ReadSystemTrustAnchors(BrokerFolder.Path() + "/none.crt").has_value());
}

}  // namespace
}  // namespace qrv::serving::testing
