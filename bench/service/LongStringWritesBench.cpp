// qrvsvc /RUN from a program folder of its own, serving a string tag over
// OPC UA (node-opcua as the client) and MQTT (a mosquitto broker of its
// own): resident memory before and after ten writes of 1 MB over OPC UA and
// ten over MQTT, and the main thread's share of one core in the two seconds
// after them (goals: a few MB more, the main thread idle).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/opcua/peer/PeerProcess.h"
#include "support/MosquittoBroker.h"
#include "support/MqttObserver.h"
#include "support/ProcessStats.h"
#include "support/ServiceRun.h"

namespace {

using namespace std::chrono_literals;
using qrv::config::TPropertyList;
using qrv::config::TreeNode;

constexpr size_t kValueBytes = 1000000;
constexpr int kWrites = 10;

struct TPorts {
    int Ua = qrvtest::FreeLoopbackPort();
    int Broker = 0;
};

// One SCRIPT device with the string tag P.S.Text, written over OPC UA and
// over its MQTT topic "bench/text".
auto TextProject(const TPorts& ports) {
    return [ports](qrv::config::ObjectTree& tree) {
        TreeNode* main = tree.AddChild(nullptr);
        main->Properties() = TPropertyList(
            {"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=true", "LogInfo=true", "LogError=true",
             "LogWrite=true", "OPCUAEnable=true", "OPCUAPort=" + std::to_string(ports.Ua), "MQTTEnable=true",
             "MQTT_HOST=127.0.0.1", "MQTT_PORT=" + std::to_string(ports.Broker), "MQTT_USERNAME=qrv",
             "MQTT_PASSWORD=secret"});
        TreeNode* node = tree.AddChild(main);
        node->Properties() = TPropertyList({"Category=Bus", "NameInTree=P", "Level=1", "TypeNode=PROGRAM", "Enabled=true"});
        TreeNode* device = tree.AddChild(node);
        device->Properties() = TPropertyList({"Category=Device", "NameInTree=S", "Level=2", "Enabled=true",
                                              "TypeDevice=PLUGIN", "SubTypeDevice=SCRIPT", "ReadingInterval=100",
                                              "TReadingInterval=ms"});
        tree.AddChild(device)->Properties() =
            TPropertyList({"Category=Teg", "NameInTree=Text", "Level=3", "Enabled=true", "Type=string",
                           "Access=ReadWrite", "MQTT_Subscribe=true", "MQTT_SubscribeTopic=bench/text"});
    };
}

// One client run of the OPC UA writes of `letters`, a megabyte each; the
// number of writes answered Good.
int WriteOverOPCUA(int port, const std::string& letters) {
    std::string writes;
    for (char letter : letters)
        writes += std::string(writes.empty() ? "" : ",") +
                  R"({"nodeId":"ns=1;s=P.S.Text","dataType":"String","value":{"repeat":")" + letter +
                  R"(","times":)" + std::to_string(kValueBytes) + "}}";
    PeerProcess client;
    if (!client.Start("ua-client.js", {"opc.tcp://127.0.0.1:" + std::to_string(port), R"({"writes":[)" + writes + "]}"}))
        return 0;
    client.Finish(120000);
    int good = 0;
    for (const std::string& line : client.Lines()) good += line.find("\"status\":0}") != std::string::npos;
    return good;
}

void MegabyteStringWrites(benchmark::State& state) {
    if (!PeerProcess::MissingNode().empty()) {
        state.SkipWithError("node or the test peers are missing");
        return;
    }
    TBenchFolder brokerFolder;
    qrvtest::TMosquittoBroker broker(brokerFolder.path, {{"qrv", "secret"}, {"bench", "bench"}});
    if (!broker.Running()) {
        state.SkipWithError("no mosquitto broker");
        return;
    }
    TPorts ports;
    ports.Broker = broker.Port();
    qrvbench::TServiceRun run(TextProject(ports));
    qrvtest::TMqttObserver publisher(broker.Port(), "bench", "bench", "none/#");
    if (!run.Start(30s) || !broker.WaitForLog("bench/text (QoS 0)")) {
        state.SkipWithError("qrvsvc did not start or did not subscribe");
        return;
    }
    const pid_t pid = run.process.Pid();
    for (auto _ : state) {
        // The first megabyte sets the value; what is measured is the rest.
        if (WriteOverOPCUA(ports.Ua, "a") != 1) {
            state.SkipWithError("the first OPC UA write was not taken");
            break;
        }
        std::this_thread::sleep_for(2s);
        const long before = qrvtest::ResidentKB(pid);
        const auto begun = std::chrono::steady_clock::now();
        const int taken = WriteOverOPCUA(ports.Ua, "bcdefghijk");
        for (int i = 0; i < kWrites; ++i) {
            publisher.Publish("bench/text", std::string(kValueBytes, char('m' + i)));
            std::this_thread::sleep_for(200ms);
        }
        const double writing = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        std::this_thread::sleep_for(3s);
        const long after = qrvtest::ResidentKB(pid);
        const long ticks = qrvtest::MainThreadTicks(pid);
        std::this_thread::sleep_for(2s);
        const long idle = qrvtest::MainThreadTicks(pid) - ticks;
        state.counters["ua_writes_taken"] = taken;
        state.counters["writes_s"] = writing;
        state.counters["rss_before_MB"] = double(before) / 1024;
        state.counters["rss_after_MB"] = double(after) / 1024;
        state.counters["rss_growth_MB"] = double(after - before) / 1024;
        state.counters["main_thread_core_pct"] = 100.0 * double(idle) / double(2 * sysconf(_SC_CLK_TCK));
    }
    run.Stop();
}
BENCHMARK(MegabyteStringWrites)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

