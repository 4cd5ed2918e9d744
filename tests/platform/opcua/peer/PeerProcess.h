#pragma once
// Starts a test peer (node with a script from tests/peers) and collects its
// output lines. The process is ended when the object goes.
//
// Every peer runs with a state folder of its own as its home, configuration,
// data, cache and temporary folder, so peers never share certificates or
// settings and nothing of a test run lands below the user's home. The folder
// is made under the system's temporary folder (or below a given one) and
// removed with the object.
#include <sys/types.h>

#include <string>
#include <vector>

class PeerProcess {
public:
    // The state folder is made below `parent` (the system's temporary folder
    // when empty).
    explicit PeerProcess(const std::string& parent = {});
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Empty when node or the installed peers are missing, else the reason.
    static std::string MissingNode();
    // Runs "node [nodeFlags...] <peers>/<script> args..."; false when it
    // cannot start.
    bool Start(const std::string& script, const std::vector<std::string>& args,
               const std::vector<std::string>& nodeFlags = {});
    // The node program found on PATH; empty when there is none.
    static std::string NodePath();
    // Runs any program with its standard input and output on pipes.
    bool StartProgram(const std::string& path, const std::vector<std::string>& args);
    // Sends one line to the process's standard input.
    bool WriteLine(const std::string& line);
    pid_t Pid() const { return pid_; }
    // Empty when it could not be made; Start then refuses.
    const std::string& StateFolder() const { return state_; }
    // Next output line, or false when none arrives within timeoutMs or the
    // process closed its output.
    bool ReadLine(std::string& line, int timeoutMs);
    // Reads lines until the process ends or timeoutMs passes; returns the
    // exit status (-1 when it had to be stopped).
    int Finish(int timeoutMs);
    const std::vector<std::string>& Lines() const { return lines_; }
    // The first collected line that contains every fragment.
    std::string LineWith(std::initializer_list<const char*> fragments) const;

private:
    void Kill();
    std::vector<std::string> PeerEnvironment() const;
    std::string state_;
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
};
