#pragma once
// A server on 127.0.0.1 with a free port and a small tag tree:
// Objects/Data/Node1/Dev1 with T1 (Double, read-write, handle 1),
// RO (Int32, read-only, handle 2) and S (String, read-write, handle 3).
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Namespace0.h"
#include "server/UaServer.h"

struct RecordedWrite {
    std::string name;
    std::string value;
};

class TestServer {
public:
    explicit TestServer(bool authentication = false, std::string user = "", std::string password = "");
    ~TestServer();

    opcua::UaServer& Server() { return *server_; }
    opcua::ServerCore& Core() { return server_->Core(); }
    std::string Url() const { return "opc.tcp://127.0.0.1:" + std::to_string(server_->Port()); }
    void SetValue(const std::string& tag, opcua::Variant v, opcua::StatusCode status = 0, opcua::DateTime source = 0);
    std::vector<RecordedWrite> Writes();
    void SetWriteResult(int result) { writeResult_ = result; }
    std::vector<std::string> LogLines();

private:
    std::filesystem::path folder_;
    std::unique_ptr<opcua::UaServer> server_;
    std::mutex mutex_;  // guards writes_ and log_
    std::vector<RecordedWrite> writes_;
    std::vector<std::string> log_;
    int writeResult_ = 1;
};
