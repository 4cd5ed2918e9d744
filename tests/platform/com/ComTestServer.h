#pragma once
// Our DA server over a model of lines and the OPC HDA library serving
// items of the same lines, registered in the key store of PROGRAMDATA and
// served in this process (and, through their sockets, to others).
// Model lines: "da <name> <type> [comment]" (tags of device N.D),
// "dagrid <nodes> <devices> <tags>" (tags N<i>.D<j>.T<k>), "hda <item>",
// "hdadef <attribute> <vt> <name>", "hdaattr <item> <attribute> <vt> <value>",
// and the lines of the fake DA server (FakeDaServer.h).
#include <memory>
#include <string>
#include <vector>

class TComTestServer {
public:
    // Builds and starts both servers; false when the model does not build.
    TComTestServer();
    ~TComTestServer();
    bool Start(const std::string& dataFolder, const std::vector<std::string>& model);
    int DAClientCount() const;
    void Stop();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
