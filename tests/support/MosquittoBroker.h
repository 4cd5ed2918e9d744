#pragma once
// A mosquitto broker of a test's or benchmark's own: its configuration,
// password file, log and (for TLS) certificates in the given folder,
// persistence off, one plain listener and optionally one TLS listener on
// free ports of 127.0.0.1. Stopped with the object; Stop and Start again
// keep the ports. Needs no test framework.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/FreeLoopbackPort.h"
#include "win/Process.h"

namespace qrvtest {

inline bool PortAccepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

// Runs a program to its end; its exit code, -1 when it cannot start.
inline int RunTool(const std::vector<std::string>& arguments, const std::string& folder) {
    win::TProcess process;
    if (process.Start({arguments[0], arguments, folder, {}}) != 0) return -1;
    const auto exit = process.Wait(30000);
    return exit ? exit->code : -1;
}

struct TBrokerTls {
    std::string CaFile;
    std::string CertFile;
    std::string KeyFile;
    bool RequireCertificate = false;
};

class TMosquittoBroker {
public:
    // Users as name and password; `extra` are further configuration lines.
    // Without `everyPacket` the log leaves out the lines of each packet.
    TMosquittoBroker(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& users,
                     const TBrokerTls* tls = nullptr, const std::vector<std::string>& extra = {},
                     bool everyPacket = true)
        : folder_(folder), port_(FreeLoopbackPort()), tlsPort_(tls ? FreeLoopbackPort() : 0) {
        for (size_t i = 0; i < users.size(); ++i) {
            std::vector<std::string> passwd{"/usr/bin/mosquitto_passwd", "-b"};
            if (i == 0) passwd.push_back("-c");
            passwd.insert(passwd.end(), {folder_ + "/passwd", users[i].first, users[i].second});
            if (RunTool(passwd, folder_) != 0) return;
        }
        // A port found free can be taken before the broker listens on it:
        // then other ports.
        for (int attempt = 0; attempt < 3; ++attempt) {
            WriteConfig(tls, extra, everyPacket);
            if (Start()) return;
            port_ = FreeLoopbackPort();
            if (tls) tlsPort_ = FreeLoopbackPort();
        }
    }
    ~TMosquittoBroker() { Stop(); }
    TMosquittoBroker(const TMosquittoBroker&) = delete;
    TMosquittoBroker& operator=(const TMosquittoBroker&) = delete;

    int Port() const { return port_; }
    int TlsPort() const { return tlsPort_; }
    std::string Log() const {
        std::ifstream in(folder_ + "/mosquitto.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The broker accepts connections.
    bool Running() const { return running_; }
    // Waits until the log holds the text `count` times.
    bool WaitForLog(const std::string& text, size_t count = 1,
                    std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Occurrences(Log(), text) < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    static size_t Occurrences(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }

    // True once the broker accepts connections; false at once when it ended
    // (its port was taken: what accepts there then is not this broker).
    bool Start() {
        if (process_.Start({"/usr/sbin/mosquitto", {"mosquitto", "-c", folder_ + "/mosquitto.conf"}, folder_, {}}) != 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!process_.Wait(0) && !(running_ = PortAccepts(port_)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return running_ = running_ && !process_.Wait(0);
    }
    void Stop() {
        running_ = false;
        if (!process_.Signal(SIGTERM)) return;
        process_.Wait(10000);
        process_ = win::TProcess();
    }

private:
    void WriteConfig(const TBrokerTls* tls, const std::vector<std::string>& extra, bool everyPacket) {
        std::ofstream conf(folder_ + "/mosquitto.conf");
        const passwd* user = getpwuid(getuid());
        conf << "user " << (user ? user->pw_name : "root") << "\n"
             << "per_listener_settings false\nallow_anonymous false\n"
             << "password_file " << folder_ << "/passwd\n"
             << "persistence false\n"
             << "log_dest file " << folder_ << "/mosquitto.log\n"
             << (everyPacket ? "log_type all\n" : "log_type error\nlog_type warning\nlog_type notice\n");
        for (const auto& line : extra) conf << line << "\n";
        conf << "listener " << port_ << " 127.0.0.1\n";
        if (!tls) return;
        conf << "listener " << tlsPort_ << " 127.0.0.1\n"
             << "cafile " << tls->CaFile << "\ncertfile " << tls->CertFile << "\nkeyfile " << tls->KeyFile << "\n"
             << "require_certificate " << (tls->RequireCertificate ? "true" : "false") << "\n";
    }

    std::string folder_;
    int port_;
    int tlsPort_;
    bool running_ = false;
    win::TProcess process_;
};

}  // namespace qrvtest
