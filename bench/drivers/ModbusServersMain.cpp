// Benchmark peer: <count> libmodbus Modbus TCP servers on free ports of
// 127.0.0.1, each with 100 holding registers and a thread of its own. Prints
// the ports on one line, then answers each "count" line on its standard
// input with the number of requests served so far; ends when the input
// closes. A process of its own, so that the benchmark's process CPU is the
// clients' alone.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ModbusTcpServer.h"

using qrv::drivers::testing::TModbusTcpServer;

int main(int argc, char** argv) {
    const int count = argc == 2 ? std::atoi(argv[1]) : 0;
    if (count < 1) {
        std::cerr << "usage: modbus_bench_servers <count>\n";
        return 2;
    }
    std::vector<std::unique_ptr<TModbusTcpServer>> servers;
    for (int i = 0; i < count; ++i) servers.push_back(std::make_unique<TModbusTcpServer>(100));
    for (const auto& server : servers) std::printf("%u ", unsigned(server->Port()));
    std::printf("\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        long requests = 0;
        for (const auto& server : servers) requests += server->Requests();
        std::printf("%ld\n", requests);
        std::fflush(stdout);
    }
    return 0;
}
