#pragma once
// The probe the watchdog starts: connects to the local server, opens a
// session and reads the server state; the verdict goes to the answer file.
#include <string>

namespace opcua {

struct ProbeArguments {
    std::string answerFile;
    uint16_t port = 0;
    std::string credentialsFile;  // empty: anonymous
    int timeoutMs = 10000;
};

// Reads the command line: program name, answer file, port, and with
// authentication the credentials file. False with the reason on misuse.
bool ParseProbeArguments(int argc, char** argv, ProbeArguments& out, std::string& error);
// The first line user name, the second the password, from a file that only
// its owner (this process's user) can read. False with the reason.
bool ReadCredentials(const std::string& path, std::string& user, std::string& password, std::string& error);
// True when the server answered: a session opened and ServerStatus.State read.
bool ProbeServer(const ProbeArguments& args, std::string& error);
// Writes "OK" or "BAD" as the first line, through a temporary file.
bool WriteAnswer(const std::string& path, bool ok);

}  // namespace opcua
