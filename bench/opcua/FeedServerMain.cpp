// Benchmark host of our server: <items> Double variables ns=1;s=B.<i> below
// Objects/B, fed after a "go" line on stdin with <rate> changes per second
// for <seconds> seconds, each variable counting 1, 2, 3, ...
// Prints {"ready":true} when listening and {"fed":N,"ms":T} when done.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "server/Namespace0.h"
#include "server/UaServer.h"

using namespace opcua;

// Fills the address space first, then starts an OPC UA server on loopback and feeds it from the
// main thread. The node pointers gathered while filling are the feed's targets, and each pass
// writes as many changes as the clock says are due. Two reads of stdin hold the program: one
// before the feed, one before the stop.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: opcua_bench_server <port> <items> <rate> <seconds>\n";
        return 2;
    }
    const int port = std::atoi(argv[1]), items = std::atoi(argv[2]);
    const double rate = std::atof(argv[3]), seconds = std::atof(argv[4]);
    ServerConfig cfg;
    cfg.listenHost = "127.0.0.1";
    cfg.port = uint16_t(port);
    cfg.endpointHost = "127.0.0.1";
    cfg.log = [](const std::string&) {};
    UaServer server(cfg);
    AddressSpace& space = server.Core().Space();
    BuildNamespace0(space, ServerIdentity{});
    AddObject(space, NodeId(1, std::string("B")), "B", NodeId(0, ids::ObjectsFolder), ids::Organizes, ids::FolderType);
    std::vector<UaNode*> nodes;
    for (int i = 0; i < items; ++i)
        nodes.push_back(&AddVariable(space, NodeId(1, "B." + std::to_string(i)), "B" + std::to_string(i),
                                     NodeId(1, std::string("B")), ids::Organizes, 11,
                                     Variant::Scalar(VariantType::Double, 0.0)));
    server.Start();
    std::printf("{\"ready\":true}\n");
    // A piped stdout is block-buffered, so without the flush the driver would wait for a line
    // still held here.
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);

    std::vector<double> counters(size_t(items), 0.0);
    const auto start = std::chrono::steady_clock::now();
    const long total = long(rate * seconds);
    long fed = 0;
    while (fed < total) {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Taken from the total elapsed time, so an overlong sleep is made up in the next pass: at
        // rate 10000, 2.5 ms gives 25.
        long due = std::min(total, long(elapsed * rate));
        for (; fed < due; ++fed) {
            // Round robin: with 1000 items, fed = 2001 picks variable 1 and writes its third
            // value, 3.
            size_t k = size_t(fed % items);
            counters[k] += 1;
            server.Core().UpdateValue(*nodes[k], DataValue::Of(Variant::Scalar(VariantType::Double, counters[k])));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("{\"fed\":%ld,\"ms\":%lld}\n", fed, (long long)ms);
    std::fflush(stdout);
    // Keeps the server up after the report, while clients may still be collecting notifications.
    std::getline(std::cin, line);  // until the driver closes stdin
    server.Stop();
    return 0;
}
