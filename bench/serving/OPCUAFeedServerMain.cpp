// Benchmark host of the server's OPC UA side: <items> double tags N.D.T<i>
// of a built run-time model, served through the distribution and the OPC UA
// binding by libQXOPCUA.so on <port>. After a "go" line on stdin the tags
// are changed at <rate> changes per second for <seconds> seconds, each
// counting 1, 2, 3, ..., by the read path's copy pass from their plug-in
// tag records, as a device read leaves them.
// Prints {"ready":true} when listening and {"fed":N,"ms":T} when done.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "ServedModel.h"
#include "core/CommNode.h"
#include "core/Commands.h"
#include "core/Device.h"
#include "core/Teg.h"
#include "qrvPlugin.h"
#include "serving/ua/OPCUABinding.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: bench_serving_opcua_server <port> <items> <rate> <seconds>\n";
        return 2;
    }
    const int items = std::atoi(argv[2]);
    const double rate = std::atof(argv[3]), seconds = std::atof(argv[4]);
    qrv::bench::TServedModel model;
    model.Core.Shell.ProgramFolder = QRV_QXOPCUA_DIR;
    qrv::serving::TOPCUABinding binding(model.Serving);
    model.Core.Shell.StartActionDisabled = true;
    const bool built = model.Build(items, "double", {"OPCUAEnable=true", std::string("OPCUAPort=") + argv[1]});
    model.Core.Shell.StartActionDisabled = false;
    qrv::TDevice* device = built ? model.PluginDevice() : nullptr;
    if (!device || !model.Runtime.OPCUAConfigured) {
        std::cerr << "the model was not built\n";
        return 1;
    }
    model.Core.Shell.RunModeActive = true;
    binding.StartOpcUaServer();
    if (!binding.Started()) {
        std::cerr << "the OPC UA server did not start\n";
        return 1;
    }
    qrv::TCommands thread(model.Core, 0, model.Runtime.Model->Nodes[0].get());
    device->SetThread(&thread);
    std::vector<OpcQX_tag_t*> records;
    for (const auto& tag : device->Tags) records.push_back(tag->PluginRecord);
    std::printf("{\"ready\":true}\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);

    std::vector<double> counters(size_t(items), 0.0);
    std::vector<OpcQX_tag_t*> changed;
    const auto start = std::chrono::steady_clock::now();
    const long total = long(rate * seconds);
    long fed = 0;
    while (fed < total) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long due = std::min(total, long(elapsed * rate));
        const auto stamp = win::GetSystemTimeAsFileTime();
        const OpcQX_FILETIME time{stamp.dwLowDateTime, stamp.dwHighDateTime};
        changed.clear();
        // A tag changes at most once per pass, so no change is copied over.
        for (; fed < due && changed.size() < size_t(items); ++fed) {
            const size_t k = size_t(fed % items);
            counters[k] += 1;
            qrv_setTagAsDouble(records[k], counters[k], 192, &time);
            changed.push_back(records[k]);
        }
        if (!changed.empty()) thread.HandleReadFromDevice(*device, changed.data(), int(changed.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("{\"fed\":%ld,\"ms\":%lld}\n", fed, (long long)ms.count());
    std::fflush(stdout);
    std::getline(std::cin, line);  // until the driver closes stdin
    binding.StopOpcUaServer();
    return 0;
}
