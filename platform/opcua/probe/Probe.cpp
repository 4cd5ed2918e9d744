/*
 * Turns the command line into arguments, asks the server on the loopback address for its state and
 * leaves a verdict in a file. The parsed arguments feed the probe, which reads the credentials
 * itself when a file is named, and its boolean result is what gets written. Failures come back as
 * false, with a reason in the error string except when writing the answer.
 */
#include "probe/Probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>

#include "client/UaClient.h"
#include "services/AttributeServices.h"
#include "services/WellKnownIds.h"

namespace opcua {

bool ParseProbeArguments(int argc, char** argv, ProbeArguments& out, std::string& error) {
    if (argc < 4 || argc > 5) {
        error = "usage: uaprobe <program> <answer file> <port> [<credentials file>]";
        return false;
    }
    out.answerFile = argv[2];
    std::string p = argv[3];
    unsigned port = 0;
    // The parse must use up the whole argument: for "4840x" it stops at the x and the port is
    // refused. An unsigned holds 65536, so the range check sees it before the narrowing to 16
    // bits.
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
    if (ec != std::errc() || end != p.data() + p.size() || port == 0 || port > 65535) {
        error = "not a port number: " + p;
        return false;
    }
    out.port = uint16_t(port);
    if (argc == 5) out.credentialsFile = argv[4];
    return true;
}

bool ReadCredentials(const std::string& path, std::string& user, std::string& password, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = "cannot open the credentials file " + path;
        return false;
    }
    struct stat st{};
    // Checked on the open descriptor, not the path, so the file examined is the one read below.
    // Mode 0640 & 077 leaves 040 and is refused; 0600 leaves 0.
    bool safe = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
    if (!safe) {
        ::close(fd);
        error = "the credentials file " + path + " must be a file readable by its owner only";
        return false;
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < 65536) text.append(buf, size_t(n));
    ::close(fd);
    size_t nl = text.find('\n');
    user = text.substr(0, nl);
    // For "alice\nsecret\n" nl is 5 and the next newline 12, so 12 - 5 - 1 = 6 characters are
    // taken. Without a second newline the count is huge and substr stops at the end of the text.
    password = nl == std::string::npos ? std::string() : text.substr(nl + 1, text.find('\n', nl + 1) - nl - 1);
    for (std::string* s : {&user, &password})
        if (!s->empty() && s->back() == '\r') s->pop_back();
    return true;
}

bool ProbeServer(const ProbeArguments& args, std::string& error) {
    std::string user, password;
    if (!args.credentialsFile.empty() && !ReadCredentials(args.credentialsFile, user, password, error)) return false;
    UaClient client(args.timeoutMs);
    StatusCode sc = client.Connect("opc.tcp://127.0.0.1:" + std::to_string(args.port));
    // sc keeps the first bad status: each later step runs only while it is not bad, so the message
    // below reports the step that failed.
    if (!status::IsBad(sc))
        sc = client.OpenSession(args.credentialsFile.empty() ? nullptr : user.c_str(), password.c_str());
    ReadRequest read;
    read.nodesToRead = {{NodeId(0, ids::ServerStatusState), AttrValue, "", {}}};
    ReadResponse resp;
    if (!status::IsBad(sc)) sc = client.Call(read, resp);
    if (!status::IsBad(sc) && (resp.results.size() != 1 || status::IsBad(resp.results[0].status)))
        sc = resp.results.empty() ? status::BadUnknownResponse : resp.results[0].status;
    if (status::IsBad(sc)) {
        char text[64];
        std::snprintf(text, sizeof text, "server on port %u did not answer: 0x%08X", unsigned(args.port), sc);
        error = text;
    }
    client.Disconnect();
    return !status::IsBad(sc);
}

bool WriteAnswer(const std::string& path, bool ok) {
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so a reader of path finds the old
        // answer or the new one, not a half-written line.
        std::ofstream f(tmp, std::ios::trunc);
        f << (ok ? "OK" : "BAD") << '\n';
        if (!f) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace opcua
