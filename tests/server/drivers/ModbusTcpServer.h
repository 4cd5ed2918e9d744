#pragma once
// A Modbus TCP server made with libmodbus on a free loopback port, serving
// one connection at a time on its own thread, with holding registers the
// test sets and reads, and a count of the requests that write them. It can
// stop and start again on the same port.
#include <modbus.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "LoopbackPeers.h"

namespace qrv::drivers::testing {

class TModbusTcpServer {
public:
    explicit TModbusTcpServer(int registers = 100)
        : mapping_(modbus_mapping_new(0, 0, registers, 0)) {
        TLoopbackSocket probe(SOCK_STREAM, false);
        port_ = probe.Port();
        probe.Close();
        Start();
    }
    ~TModbusTcpServer() {
        Stop();
        modbus_mapping_free(mapping_);
    }
    TModbusTcpServer(const TModbusTcpServer&) = delete;
    TModbusTcpServer& operator=(const TModbusTcpServer&) = delete;

    uint16_t Port() const { return port_; }
    long Requests() const { return requests_; }
    // Requests with function 6 or 16, which write holding registers.
    long Writes() const { return writes_; }
    void SetRegister(int index, uint16_t value) {
        std::lock_guard<std::mutex> hold(mutex_);
        mapping_->tab_registers[index] = value;
    }
    uint16_t Register(int index) {
        std::lock_guard<std::mutex> hold(mutex_);
        return mapping_->tab_registers[index];
    }

    void Start() {
        context_ = modbus_new_tcp("127.0.0.1", port_);
        listener_ = modbus_tcp_listen(context_, 4);
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        if (context_) modbus_free(context_);
        context_ = nullptr;
    }

private:
    static bool Readable(int fd) {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 20) > 0;
    }
    void Run() {
        while (!stop_) {
            if (!Readable(listener_)) continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            modbus_set_socket(context_, connection);
            Serve(connection);
            ::close(connection);
        }
    }
    void Serve(int connection) {
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        while (!stop_) {
            if (!Readable(connection)) continue;
            const int length = modbus_receive(context_, query);
            if (length < 0) return;
            if (length == 0) continue;
            std::lock_guard<std::mutex> hold(mutex_);
            modbus_reply(context_, query, length, mapping_);
            const int function = query[modbus_get_header_length(context_)];
            if (function == MODBUS_FC_WRITE_SINGLE_REGISTER || function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS)
                ++writes_;
            ++requests_;
        }
    }

    modbus_mapping_t* mapping_;
    modbus_t* context_ = nullptr;
    uint16_t port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<long> requests_{0};
    std::atomic<long> writes_{0};
    std::mutex mutex_;
    std::thread thread_;
};

}  // namespace qrv::drivers::testing
