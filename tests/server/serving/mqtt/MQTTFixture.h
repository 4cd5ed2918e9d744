#pragma once
// The MQTT client of a run-time model served by a real TServing, against a
// mosquitto broker of the test (users "qrv" and "observer") and an observer
// client subscribed to every topic. Server messages are recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "core/MessageRouter.h"
#include "runtime/ServiceSettings.h"
#include "scripting/ScriptContext.h"
#include "server/serving/ServingFixture.h"
#include "serving/mqtt/MQTTClient.h"
#include "support/MosquittoBroker.h"
#include "support/MqttObserver.h"
#include "support/TempFolder.h"

namespace qrv::serving::testing {

struct TPostedMessage {
    std::string Level;
    std::string Source;
    std::string Text;
};

// Every message the client and the scripts post.
class TMessageRecorder : public IMessageRouter {
public:
    void LogTagMessage(const std::string& text, const std::string& level, const std::string& source,
                       TTeg*) override {
        Note(level, source, text);
    }
    void LogDeviceMessage(const std::string& text, const std::string& level, const std::string& source,
                          INodeDevice*) override {
        Note(level, source, text);
    }
    void LogNodeMessage(const std::string& text, const std::string& level, const std::string& source,
                        TCommNode*) override {
        Note(level, source, text);
    }
    void LogServerMessage(const std::string& text, const std::string& level, const std::string& source) override {
        Note(level, source, text);
    }

    std::vector<TPostedMessage> All() {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    // The texts the client posted ("MQTT Client"), in order.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& m : All())
            if (m.Source == "MQTT Client") texts.push_back(m.Text);
        return texts;
    }
    size_t Count(const std::string& text) {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& m : messages_) n += m.Text == text;
        return n;
    }
    // Waits until the text was posted `count` times.
    bool WaitFor(const std::string& text, size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            size_t n = 0;
            for (const auto& m : messages_) n += m.Text == text;
            return n >= count;
        });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }

private:
    void Note(const std::string& level, const std::string& source, const std::string& text) {
        std::lock_guard lock(mutex_);
        messages_.push_back({level, source, text});
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TPostedMessage> messages_;
};

class MQTTTest : public ServingTest {
protected:
    MQTTTest() {
        Core.Router = &Messages;
        Runtime.MqttCertificateFolder = MqttCertificateFolder(ProgramData.Path());
    }
    ~MQTTTest() override {
        Client.reset();
        Core.Router = &Runtime.Router;
    }

    // Main lines that reach the test's broker as user "qrv".
    std::vector<std::string> BrokerMain(int port) {
        return {"MQTTEnable=true",         "MQTT_PORT=" + std::to_string(port), "MQTT_USERNAME=qrv",
                "MQTT_PASSWORD=secret",    "MQTT_ReconnectTimeOut=1"};
    }
    // A model with the device N.D, built with these Main lines and tags
    // (name, type, extra tag lines), served to the client.
    void Build(std::vector<std::string> main,
               const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>>& tags) {
        config::TreeNode* device = Device(std::move(main));
        for (const auto& [name, type, extra] : tags) Tag(device, name, type, extra);
        BuildRun();
        MakeClient();
        Core.Shell.RunModeActive = true;
    }
    void MakeClient(std::optional<std::string> builtIn = std::nullopt, TTickSource tick = {}) {
        Client.reset();
        Client = std::make_unique<TMQTTClient>(Runtime, Scripts, std::move(builtIn), std::move(tick));
        Serving.SetMQTTSide(Client.get());
    }
    void StartBroker(const qrvtest::TBrokerTls* tls = nullptr, bool everyPacket = true) {
        Broker = std::make_unique<qrvtest::TMosquittoBroker>(
            BrokerFolder.Path(), std::vector<std::pair<std::string, std::string>>{{"qrv", "secret"},
                                                                                  {"observer", "watch"}},
            tls, std::vector<std::string>{}, everyPacket);
        ASSERT_TRUE(Broker->Running()) << Broker->Log();
    }
    void StartObserver() {
        Observer = std::make_unique<qrvtest::TMqttObserver>(Broker->Port(), "observer", "watch");
        ASSERT_TRUE(Observer->Subscribed()) << "the observer did not subscribe";
    }
    // Starts the client and waits for its connection.
    void Connect() {
        const size_t before = Messages.Count("Success connection");
        ASSERT_TRUE(Client->StartMQTTClient());
        ASSERT_TRUE(Messages.WaitFor("Success connection", before + 1)) << ::testing::PrintToString(Messages.Texts());
    }
    // A value of an int32 or float tag, distributed in one pass.
    void Publish(const std::string& name, double value, int32_t quality = 192) {
        _ZaprosFT& record = Record(name);
        record.ValueInt32 = int32_t(value);
        record.ValueFloat = float(value);
        record.ValueDouble = value;
        record.Quality = quality;
        Distribute({name});
    }
    void PublishText(const std::string& name, const std::u16string& text) {
        Record(name).ValueString = text;
        Record(name).Quality = 192;
        Distribute({name});
    }
    // Waits a moment for messages that must not come.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    TMessageRecorder Messages;
    TScriptContext Scripts{Core};
    TTempFolder BrokerFolder;
    std::unique_ptr<qrvtest::TMosquittoBroker> Broker;
    std::unique_ptr<qrvtest::TMqttObserver> Observer;
    std::unique_ptr<TMQTTClient> Client;
};

}  // namespace qrv::serving::testing
