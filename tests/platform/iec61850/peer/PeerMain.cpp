// The MMS test server: serves a model from a JSON file on 127.0.0.1, one
// client connection at a time, prints "ready <port>" once it listens and
// "accepted" for every connection.
//
//   iec61850_test_peer --model FILE [--port N] [--delay LD/item:COUNT:MS]...
//                      [--refuse] [--drop-after N] [--garbage-after N]
//                      [--page N] [--repeat-page] [--trace FILE]
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "PeerConnection.h"

namespace {

using namespace iec61850::peer;

PeerOptions ParseOptions(int argc, char** argv) {
    PeerOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference and advances it, so the loop goes on after the value and does
        // not take it for an option.
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error("missing value after " + a);
            return argv[++i];
        };
        if (a == "--model") o.modelPath = next();
        else if (a == "--port") o.port = uint16_t(std::stoi(next()));
        else if (a == "--refuse") o.refuse = true;
        else if (a == "--drop-after") o.dropAfter = std::stoi(next());
        else if (a == "--garbage-after") o.garbageAfter = std::stoi(next());
        else if (a == "--page") o.pageSize = size_t(std::stoul(next()));
        else if (a == "--repeat-page") o.repeatPage = true;
        else if (a == "--trace") o.tracePath = next();
        else if (a == "--delay") {
            const std::string d = next();
            // Split from the right, so the item itself may contain colons. "LD0/A$B:2:500" delays
            // the first two reads of LD0/A$B by 500 ms.
            const size_t second = d.rfind(':');
            const size_t first = d.rfind(':', second - 1);
            if (first == std::string::npos || second == std::string::npos) throw std::runtime_error("bad delay " + d);
            o.delays[d.substr(0, first)] = {std::stoi(d.substr(first + 1, second - first - 1)),
                                            std::stoi(d.substr(second + 1))};
        } else {
            throw std::runtime_error("unknown argument " + a);
        }
    }
    if (o.modelPath.empty()) throw std::runtime_error("no --model");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Not const, because connections count down the delays in it.
        PeerOptions options = ParseOptions(argc, argv);
        const PeerModel model = PeerModel::Load(options.modelPath);
        // Opened once, so the frames of all connections land in the same file, and a file from an
        // earlier run is overwritten.
        std::FILE* trace = options.tracePath.empty() ? nullptr : std::fopen(options.tracePath.c_str(), "w");
        opcua::net::Socket listener = opcua::net::Listen("127.0.0.1", options.port);
        // Prints the port really bound, since with 0 the system picks one. The flush matters
        // because stdout into a pipe is buffered, and the parent waits for this line.
        std::printf("ready %u\n", unsigned(opcua::net::LocalPort(listener)));
        std::fflush(stdout);
        for (;;) {
            opcua::net::Socket client;
            // A second without a client is no error; the loop simply waits again and has no exit
            // of its own.
            if (opcua::net::Accept(listener, 1000, client) != opcua::net::IoResult::Ok) continue;
            std::printf("accepted\n");
            std::fflush(stdout);
            // Runs to the end of the connection before the next accept, so a second client waits
            // until the first is done.
            PeerConnection(std::move(client), model, options, trace).Serve();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "iec61850_test_peer: %s\n", e.what());
        return 2;
    }
}
