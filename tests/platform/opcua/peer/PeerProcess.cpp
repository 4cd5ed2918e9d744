#include "PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace {

std::string FindNode() {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/node";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// Variables through which a peer finds a place for its state.
constexpr const char* kStateVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                           "XDG_CACHE_HOME", "XDG_STATE_HOME",  "TMPDIR"};

bool IsStateVariable(const char* entry) {
    for (const char* name : kStateVariables) {
        const size_t length = std::strlen(name);
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') return true;
    }
    return false;
}

}  // namespace

PeerProcess::PeerProcess(const std::string& parent) {
    const std::filesystem::path base =
        parent.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(parent);
    std::string pattern = (base / "qrvpeer.XXXXXX").string();
    if (::mkdtemp(pattern.data())) state_ = pattern;
}

std::vector<std::string> PeerProcess::PeerEnvironment() const {
    std::vector<std::string> all;
    for (char** entry = environ; *entry; ++entry)
        if (!IsStateVariable(*entry)) all.emplace_back(*entry);
    for (const char* name : kStateVariables) all.push_back(std::string(name) + "=" + state_);
    return all;
}

std::string PeerProcess::MissingNode() {
    if (FindNode().empty()) return "node is not installed: run scripts/setup.sh";
    if (!std::filesystem::exists(std::string(QRV_PEERS_DIR) + "/node_modules/node-opcua"))
        return "node-opcua is not installed in " QRV_PEERS_DIR ": run scripts/setup.sh";
    return {};
}

PeerProcess::~PeerProcess() {
    Kill();
    std::error_code ignored;
    if (!state_.empty()) std::filesystem::remove_all(state_, ignored);
}

std::string PeerProcess::NodePath() { return FindNode(); }

bool PeerProcess::Start(const std::string& script, const std::vector<std::string>& args,
                        const std::vector<std::string>& nodeFlags) {
    std::string node = FindNode();
    if (node.empty()) return false;
    std::vector<std::string> all = nodeFlags;
    all.push_back(std::string(QRV_PEERS_DIR) + "/" + script);
    all.insert(all.end(), args.begin(), args.end());
    return StartProgram(node, all);
}

bool PeerProcess::StartProgram(const std::string& path, const std::vector<std::string>& args) {
    if (state_.empty()) return false;
    int outPipe[2], inPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return false;
    if (::pipe2(inPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = PeerEnvironment();
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    int rc = posix_spawn(&pid_, path.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(outPipe[1]);
    ::close(inPipe[0]);
    if (rc != 0) {
        ::close(outPipe[0]);
        ::close(inPipe[1]);
        pid_ = -1;
        return false;
    }
    out_ = outPipe[0];
    in_ = inPipe[1];
    return true;
}

bool PeerProcess::WriteLine(const std::string& line) {
    if (in_ < 0) return false;
    std::string text = line + "\n";
    return ::write(in_, text.data(), text.size()) == ssize_t(text.size());
}

bool PeerProcess::ReadLine(std::string& line, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t nl = pending_.find('\n');
        if (nl != std::string::npos) {
            line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            lines_.push_back(line);
            return true;
        }
        if (out_ < 0) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0) continue;
        char buf[4096];
        ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) {
            ::close(out_);
            out_ = -1;
            continue;
        }
        pending_.append(buf, size_t(n));
    }
}

int PeerProcess::Finish(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (out_ >= 0 && std::chrono::steady_clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        ReadLine(line, int(std::max<long>(1, left.count())));
    }
    if (out_ >= 0 || pid_ < 0) {
        Kill();
        return -1;
    }
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10000);
    }
    Kill();
    return -1;
}

std::string PeerProcess::LineWith(std::initializer_list<const char*> fragments) const {
    for (const auto& l : lines_) {
        bool all = true;
        for (const char* f : fragments) all = all && l.find(f) != std::string::npos;
        if (all) return l;
    }
    return {};
}

void PeerProcess::Kill() {
    // Pipes stay open while the process ends, so its last output has a reader.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        bool ended = false;
        for (int i = 0; i < 200 && !ended; ++i) {
            std::string line;
            if (!ReadLine(line, 10) && out_ < 0) ::usleep(10000);
            ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
        }
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    if (out_ >= 0) ::close(out_);
    out_ = -1;
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}
