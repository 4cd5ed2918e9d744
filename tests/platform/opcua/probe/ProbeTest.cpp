// The uaprobe program against a running, a stopped, a silent and a
// password-protected server.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "../server/TestServer.h"
#include "net/Socket.h"
#include "probe/Probe.h"

extern char** environ;

namespace {

class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("qrv-uaprobe-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        answer_ = (folder_ / "checkopcuaserver.cua").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Runs uaprobe and returns its exit status.
    int Probe(int port, const std::string& credentials = "", int timeoutSeconds = 10) {
        std::vector<std::string> args = {QRV_UAPROBE_PATH, "qrv", answer_, std::to_string(port)};
        if (!credentials.empty()) args.push_back(credentials);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"UAPROBE_TIMEOUT=" + std::to_string(timeoutSeconds)};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("UAPROBE_TIMEOUT=", 0) != 0) env.push_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, QRV_UAPROBE_PATH, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string FirstLine() {
        std::ifstream f(answer_);
        std::string line;
        std::getline(f, line);
        return line;
    }
    std::string Credentials(const std::string& text, mode_t mode) {
        std::string path = (folder_ / "probe.cred").string();
        std::ofstream(path, std::ios::trunc) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }

    std::filesystem::path folder_;
    std::string answer_;
};

TEST_F(ProbeTest, RunningServerIsOk) {
    TestServer server;
    EXPECT_EQ(Probe(server.Server().Port()), 0);
    EXPECT_EQ(FirstLine(), "OK");
}

TEST_F(ProbeTest, StoppedServerIsBad) {
    int port = 0;
    {
        TestServer server;
        port = server.Server().Port();
    }
    EXPECT_EQ(Probe(port), 1);
    EXPECT_EQ(FirstLine(), "BAD");
}

TEST_F(ProbeTest, SilentServerIsBadAfterTheTimeOut) {
    opcua::net::Socket listener = opcua::net::Listen("127.0.0.1", 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Probe(opcua::net::LocalPort(listener), "", 1), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(FirstLine(), "BAD");
}

TEST_F(ProbeTest, CredentialsFromAPrivateFile) {
    TestServer server(true, "op", "pw");
    int port = server.Server().Port();
    EXPECT_EQ(Probe(port, Credentials("op\npw\n", 0600)), 0);
    EXPECT_EQ(FirstLine(), "OK");
    EXPECT_EQ(Probe(port, Credentials("op\nwrong\n", 0600)), 1);
    EXPECT_EQ(FirstLine(), "BAD");
    EXPECT_EQ(Probe(port), 1) << "anonymous is refused";
    EXPECT_EQ(FirstLine(), "BAD");
}

TEST_F(ProbeTest, CredentialsFileReadableByOthersIsRefused) {
    std::string user, password, error;
    EXPECT_FALSE(opcua::ReadCredentials(Credentials("op\npw\n", 0644), user, password, error));
    EXPECT_NE(error.find("owner only"), std::string::npos);
    EXPECT_TRUE(opcua::ReadCredentials(Credentials("op\r\npw\r\n", 0600), user, password, error));
    EXPECT_EQ(user, "op");
    EXPECT_EQ(password, "pw");
}

TEST_F(ProbeTest, BadArgumentsStillLeaveAVerdict) {
    std::vector<std::string> args = {"qrv", answer_, "notaport"};
    std::vector<char*> argv = {const_cast<char*>("uaprobe")};
    for (auto& a : args) argv.push_back(a.data());
    opcua::ProbeArguments parsed;
    std::string error;
    EXPECT_FALSE(opcua::ParseProbeArguments(int(argv.size()), argv.data(), parsed, error));
    EXPECT_EQ(Probe(0), 2);
    EXPECT_EQ(FirstLine(), "BAD");
}

}  // namespace
