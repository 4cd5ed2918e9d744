// MQTT publications per second from the read path: 10,000 double tags
// published on change, every one changed in every pass, go from their
// plug-in tag records through the copy pass, the distribution, the publish
// script and libmosquitto with QoS 1 to a mosquitto broker on loopback
// (its queue limits off) and on to one subscriber (QoS 1) that counts every
// message. A pass starts once the subscriber has the whole previous pass
// (or 10 s passed), so an iteration is the way from the pass to the
// subscriber; "pass_ms" is the time of the copy pass alone, which includes
// the distribution and the publications. Messages lost (passes missing in
// the values a topic shows) are counted.
// Arg 0: the built-in script, which posts a line through server.Message per
// publication; 1: the same script without that line.
#include <benchmark/benchmark.h>
#include <mosquitto.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "ServedModel.h"
#include "config/ScriptTextCodec.h"
#include "core/Commands.h"
#include "core/Teg.h"
#include "qrvPlugin.h"
#include "runtime/DefaultMQTTScripts.h"
#include "scripting/ScriptContext.h"
#include "serving/mqtt/MQTTClient.h"
#include "support/MosquittoBroker.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kTags = 10000;

// Per topic bench/<t> the pass it showed last; a pass skipped is a message
// lost.
class TCountingSubscriber {
public:
    explicit TCountingSubscriber(int port) : last_(kTags, 0) {
        mosquitto_lib_init();
        client_ = mosquitto_new(nullptr, true, this);
        mosquitto_username_pw_set(client_, "observer", "watch");
        mosquitto_connect_callback_set(client_, [](mosquitto* m, void*, int code) {
            if (code == 0) mosquitto_subscribe(m, nullptr, "bench/#", 1);
        });
        mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
            static_cast<TCountingSubscriber*>(self)->subscribed_ = true;
        });
        mosquitto_message_callback_set(client_, [](mosquitto*, void* self, const mosquitto_message* m) {
            static_cast<TCountingSubscriber*>(self)->OnMessage(*m);
        });
        mosquitto_connect(client_, "127.0.0.1", port, 60);
        mosquitto_loop_start(client_);
        const auto deadline = Clock::now() + 5s;
        while (!subscribed_ && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    }
    ~TCountingSubscriber() {
        mosquitto_disconnect(client_);
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }

    bool Subscribed() const { return subscribed_; }
    uint64_t Received() const { return received_; }
    uint64_t Lost() const { return lost_; }
    bool WaitFor(uint64_t messages, std::chrono::milliseconds limit) const {
        const auto deadline = Clock::now() + limit;
        while (received_ < messages && Clock::now() < deadline) std::this_thread::sleep_for(50us);
        return received_ >= messages;
    }

private:
    void OnMessage(const mosquitto_message& m) {
        const int tag = std::atoi(m.topic + 6);
        const int pass = m.payload ? std::atoi(static_cast<const char*>(m.payload)) : 0;
        if (tag >= 0 && tag < kTags) {
            int& last = last_[size_t(tag)];
            if (pass > last + 1) lost_ += uint64_t(pass - last - 1);
            last = pass;
        }
        ++received_;
    }

    mosquitto* client_ = nullptr;
    std::atomic<bool> subscribed_{false};
    std::vector<int> last_;
    std::atomic<uint64_t> received_{0};
    std::atomic<uint64_t> lost_{0};
};

// The built-in script without its server.Message line; empty when it has
// none (the benchmark then no longer matches the script).
std::string ScriptWithoutMessage() {
    std::string script = qrv::DefaultMQTTPublishScript();
    const size_t call = script.find("server.Message(");
    if (call == std::string::npos) return "";
    const size_t start = script.rfind('\n', call) + 1;
    const size_t end = script.find('\n', call);
    script.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    return script;
}

void BM_PublicationsFromTheReadPath(benchmark::State& state) {
    qrv::bench::TServedModel model;
    const std::string brokerFolder = model.Folder.Path() + "/broker";
    std::filesystem::create_directories(brokerFolder);
    qrvtest::TMosquittoBroker broker(brokerFolder, {{"qrv", "secret"}, {"observer", "watch"}}, nullptr,
                                     {"max_queued_messages 0", "max_inflight_messages 0", "max_queued_bytes 0"},
                                     false);
    if (!broker.Running()) {
        state.SkipWithError("no broker");
        return;
    }
    qrv::TScriptContext scripts(model.Core);
    qrv::serving::TMQTTClient client(model.Runtime, scripts);
    model.Serving.SetMQTTSide(&client);
    const bool built = model.Build(
        kTags, "double",
        {"MQTTEnable=true", "MQTT_PORT=" + std::to_string(broker.Port()), "MQTT_USERNAME=qrv", "MQTT_PASSWORD=secret",
         "MQTT_QOS=1"},
        [](int t) {
            return std::vector<std::string>{"MQTT_Publish=true", "MQTT_PublishTopic=bench/" + std::to_string(t),
                                            "MQTT_PublishOnChange=true"};
        });
    qrv::TDevice* device = built ? model.PluginDevice() : nullptr;
    if (!device) {
        state.SkipWithError("no model");
        return;
    }
    if (state.range(0) == 1) {
        const std::string script = ScriptWithoutMessage();
        if (script.empty()) {
            state.SkipWithError("the built-in publish script has no server.Message line");
            return;
        }
        model.Runtime.Services.MQTT.PublishScript = qrv::config::EncodeScriptText(script);
    }
    model.Runtime.Router.CreateMessageLists();
    model.Core.Shell.RunModeActive = true;
    TCountingSubscriber subscriber(broker.Port());
    client.StartMQTTClient();
    for (int i = 0; i < 500 && !client.Connected(); ++i) std::this_thread::sleep_for(10ms);
    if (!subscriber.Subscribed() || !client.Connected()) {
        state.SkipWithError("no connection");
        return;
    }
    qrv::TCommands thread(model.Core, 0, model.Runtime.Model->Nodes[0].get());
    device->SetThread(&thread);
    std::vector<OpcQX_tag_t*> records;
    for (const auto& tag : device->Tags) records.push_back(tag->PluginRecord);

    int pass = 0;
    double passSeconds = 0;
    for (auto _ : state) {
        ++pass;
        const auto stamp = win::GetSystemTimeAsFileTime();
        const OpcQX_FILETIME time{stamp.dwLowDateTime, stamp.dwHighDateTime};
        for (OpcQX_tag_t* record : records) qrv_setTagAsDouble(record, pass, 192, &time);
        const auto start = Clock::now();
        thread.HandleReadFromDevice(*device, records.data(), int(records.size()));
        passSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!subscriber.WaitFor(uint64_t(pass) * kTags, 10s)) state.SkipWithError("a pass did not arrive whole");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetItemsProcessed(int64_t(subscriber.Received()));
    state.counters["pass_ms"] = pass > 0 ? passSeconds * 1000 / pass : 0;
    state.counters["published"] = double(pass) * kTags;
    state.counters["received"] = double(subscriber.Received());
    state.counters["lost"] = double(subscriber.Lost());
    client.StopMQTTClient();
    model.Core.Shell.RunModeActive = false;
    model.Runtime.Router.FreeMessageLists();
}

BENCHMARK(BM_PublicationsFromTheReadPath)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qrvbench::Iterations(20));

}  // namespace
