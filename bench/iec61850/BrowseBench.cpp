// A whole browse of a large server over loopback: 20 logical devices of 50
// logical nodes of 20 attributes, with 100 data sets reported by as many
// blocks, served by the test MMS server. The browse (all three passes, the
// marking and the close) should take under 10 s; the matching of the
// marking alone is timed apart and should be under a tenth of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "IecBrowse.h"
#include "iec61850/client/MmsIedConnection.h"
#include "net/Socket.h"
#include "win/Process.h"

namespace {

using namespace qrv::iecimport;

constexpr int kDevices = 20;
constexpr int kNodes = 50;
constexpr int kObjects = 10;  // each with two attributes
constexpr int kSetsPerDevice = 5;
constexpr int kMembers = 20;

// Stands in for the import window: it hands out the server address and keeps the last status text.
// Wait and ProcessMessages return at once, so no pause of the user interface enters the measured
// time.
class QuietView : public qrv::util::ITagImportView {
public:
    void SetEnabled(qrv::util::TImportControl, bool) override {}
    std::string ServerText() const override { return server; }
    void SetStatusText(const std::string& text) override { status = text; }
    void ShowProgressText(const std::string&) override {}
    void HideProgress() override {}
    void ProcessMessages() override {}
    void Wait(int) override {}
    void SetBusyCursor(bool) override {}
    std::string server, status;
};

std::string NodeName(int n) { return n == 0 ? "LLN0" : "GGIO" + std::to_string(n); }

// Every node holds ST with Ind1..Ind10 {stVal, q}; LLN0 besides holds one
// report block per data set of its device.
std::string Model() {
    // Built as text, with a comma put before each element but the first. The counts multiply to 20
    // * 50 * 10 * 2 = 20,000 attributes.
    std::string json = "{";
    for (int d = 0; d < kDevices; ++d) {
        const std::string device = "LD" + std::to_string(d);
        json += (d ? "," : "") + std::string("\"") + device + "\":{\"nodes\":{";
        for (int n = 0; n < kNodes; ++n) {
            json += (n ? "," : "") + std::string("\"") + NodeName(n) + "\":{\"ST\":{";
            for (int o = 1; o <= kObjects; ++o)
                json += (o > 1 ? "," : "") + std::string("\"Ind") + std::to_string(o) +
                        "\":{\"stVal\":[\"boolean\",true],\"q\":[\"bit-string\",\"0000000000000\"]}";
            json += "}";
            // Only node 0, LLN0, gets report blocks. Block s names data set s of its own device,
            // for instance "LD0/LLN0$DS2", and has to agree with the names given under "dataSets"
            // below.
            if (n == 0) {
                json += ",\"RP\":{";
                for (int s = 0; s < kSetsPerDevice; ++s)
                    json += (s ? "," : "") + std::string("\"urcb") + std::to_string(s) +
                            "\":{\"DatSet\":[\"visible-string\",\"" + device + "/LLN0$DS" + std::to_string(s) + "\"]}";
                json += "}";
            }
            json += "}";
        }
        json += "},\"dataSets\":{";
        for (int s = 0; s < kSetsPerDevice; ++s) {
            json += (s ? "," : "") + std::string("\"LLN0$DS") + std::to_string(s) + "\":[";
            // The 20 members of a set cover the ten objects of two neighbouring nodes, and the
            // step of 5 keeps the sets apart. For s = 2 and m = 13 the node is 1 + 10 + 1 = 12 and
            // the object 1 + 3 = 4, which gives "GGIO12$ST$Ind4$stVal". The highest node used is
            // 22, well below kNodes.
            for (int m = 0; m < kMembers; ++m)
                json += (m ? "," : "") + std::string("\"") + device + "/" + NodeName(1 + s * 5 + m / kObjects) +
                        "$ST$Ind" + std::to_string(1 + m % kObjects) + "$stVal\"";
            json += "]";
        }
        json += "}}";
    }
    return json + "}";
}

class BenchPeer {
public:
    BenchPeer() {
        // The process id in the name keeps benchmarks that run at the same time out of each
        // other's folder.
        const auto dir = std::filesystem::temp_directory_path() / ("qrvbench61850." + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        model_ = (dir / "model.json").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the peer starts and reads it.
        std::ofstream(model_) << Model();
        // Listening on port 0 makes the system choose a free port, whose number is then passed to
        // the peer on its command line.
        port_ = opcua::net::LocalPort(opcua::net::Listen("127.0.0.1", 0));
        process_.Start({QRV_IEC61850_PEER_PATH,
                        {QRV_IEC61850_PEER_PATH, "--model", model_, "--port", std::to_string(port_), "--page", "2000"},
                        dir.string(),
                        {}});
        // The peer needs a moment to load the model. It is probed up to 100 times with 50 ms
        // between the tries, and the wait ends as soon as a connection succeeds.
        for (int i = 0; i < 100 && !Listening(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~BenchPeer() {
        // The process has to end before its folder and model are removed; the wait for that is
        // limited to five seconds.
        process_.Terminate();
        process_.Wait(5000);
        std::filesystem::remove_all(std::filesystem::path(model_).parent_path());
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    uint16_t Port() const { return port_; }

private:
    bool Listening() const {
        opcua::net::Socket s;
        return opcua::net::Connect("127.0.0.1", port_, 100, s) == opcua::net::IoResult::Ok;
    }
    std::string model_;
    uint16_t port_ = 0;
    win::TProcess process_;
};

void BM_BrowseLargeServer(benchmark::State& state) {
    // Declared first and so destroyed last, after the backend that talks to it.
    BenchPeer peer;
    iec61850::client::MmsIedBackend backend;
    qrv::util::TUtilityContext context;
    QuietView view;
    view.server = peer.Address();
    for (auto _ : state) {
        // A new browser for each iteration starts from an empty state; building and destroying it
        // are part of the time.
        TIecBrowse browse(backend, context, view);
        browse.btnConnectClick();
        state.counters["tags"] = browse.TagCount();
    }
    // The click gives no result here, so a failure is recognised by the last status text, in
    // English or in Russian.
    if (view.status.find("Logical devices not found") != std::string::npos || view.status.find("не найден") != std::string::npos)
        state.SkipWithError(view.status.c_str());
}
BENCHMARK(BM_BrowseLargeServer)->Iterations(1)->Unit(benchmark::kMillisecond);

// Takes the steps of a browse one by one, so that the tree and both tables are ready before timing
// starts. The connection is closed before the loop: the marking works only on what has already
// been read.
void BM_AnnotateDataSetMembership(benchmark::State& state) {
    BenchPeer peer;
    iec61850::client::MmsIedBackend backend;
    qrv::util::TUtilityContext context;
    QuietView view;
    TIecBrowse browse(backend, context, view);
    browse.ResetSourceTree();
    auto connection = backend.CreateConnection();
    if (connection->Connect("127.0.0.1", peer.Port()) != iec61850::IED_ERROR_OK) {
        state.SkipWithError("no connection");
        return;
    }
    browse.BuildIecTree(*connection);
    TIecDataSets sets;
    // Both tables get their device list through this function, which asks the server anew at each
    // call.
    const TDeviceLister devices = [](iec61850::IIedConnection& c) {
        iec61850::IedError error;
        return c.GetLogicalDeviceList(error);
    };
    sets.ReadDataSetTable(*connection, devices);
    sets.ReadReportBlockTable(*connection, devices);
    connection->Close();
    for (auto _ : state) sets.AnnotateDataSetMembership(browse.Tree(), browse.RootNode());
    // 20 devices with 5 sets of 20 members make 2,000 members to be matched against the tree.
    state.counters["members"] = double(kDevices * kSetsPerDevice * kMembers);
    state.counters["tags"] = browse.TagCount();
}
// A single iteration, because the marking works on the one tree built above, and a second pass
// would meet nodes that are already marked.
BENCHMARK(BM_AnnotateDataSetMembership)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
