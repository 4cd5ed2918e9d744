#pragma once
// A pair of linked pseudo-terminals made by socat for the tests of the serial
// port code: one end for the code under test (through QRV_COM<N>), the other
// for the test's peer. socat ends with the object. The pair is ready once
// socat has entered its transfer loop: a peer that writes while socat still
// sets up its terminals can leave socat spinning in the kernel for good.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

class SocatPair {
public:
    SocatPair() {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 2);
            close(out[0]);
            close(out[1]);
            execlp("socat", "socat", "-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0", nullptr);
            _exit(127);
        }
        close(out[1]);
        ReadPaths(out[0]);
        close(out[0]);
    }
    ~SocatPair() {
        if (peer_ >= 0) close(peer_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    SocatPair(const SocatPair&) = delete;
    SocatPair& operator=(const SocatPair&) = delete;

    bool Ready() const { return paths_.size() == 2 && transferring_; }
    const std::string& PortPath() const { return paths_[0]; }
    const std::string& PeerPath() const { return paths_[1]; }

    // Points COM port `port` at the first end.
    void MapPort(int port) const { setenv(("QRV_COM" + std::to_string(port)).c_str(), PortPath().c_str(), 1); }

    // The peer's end, opened once.
    int Peer() {
        if (peer_ < 0) peer_ = open(PeerPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        return peer_;
    }
    void PeerWrite(const std::vector<uint8_t>& bytes) { (void)!write(Peer(), bytes.data(), bytes.size()); }
    // Reads until `count` bytes came or `timeoutMs` passed without a byte.
    std::vector<uint8_t> PeerRead(size_t count, int timeoutMs = 2000) {
        std::vector<uint8_t> bytes;
        while (bytes.size() < count) {
            pollfd entry{Peer(), POLLIN, 0};
            if (poll(&entry, 1, timeoutMs) <= 0) break;
            uint8_t chunk[256];
            const ssize_t n = read(Peer(), chunk, std::min(sizeof chunk, count - bytes.size()));
            if (n <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

private:
    void ReadPaths(int fd) {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Ready() && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{fd, POLLIN, 0};
            if (poll(&entry, 1, 200) <= 0) continue;
            char chunk[512];
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) break;
            text.append(chunk, size_t(n));
            ParseLines(text);
        }
    }
    void ParseLines(std::string& text) {
        for (size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
            const std::string line = text.substr(0, end);
            const std::string mark = "PTY is ";
            if (const size_t at = line.find(mark); at != std::string::npos) paths_.push_back(line.substr(at + mark.size()));
            if (line.find("starting data transfer loop") != std::string::npos) transferring_ = true;
        }
    }

    pid_t pid_ = -1;
    int peer_ = -1;
    std::vector<std::string> paths_;
    bool transferring_ = false;
};
