// A host process for tests of COM between processes: TComTestServer over
// a model read from a file. Writes "<folder>/ready" once serving and its DA
// client count to "<folder>/count" while it runs; SIGTERM ends it in order
// (class objects revoked, sockets gone).
//
// com_test_host <folder> <model> [--peer-uid N] [--group NAME:GID:MEMBER,...]
// (model lines: ComTestServer.h; "hdaid <CLSID>" names the HDA class).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ComTestServer.h"
#include "com/ClassObjects.h"
#include "com/Transport.h"

namespace {
std::atomic<bool> stopping{false};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string folder = argv[1];
    std::optional<uid_t> peerUid;
    std::optional<com::transport::TGroupEntry> group;
    std::string groupName;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--peer-uid") peerUid = uid_t(std::stoul(value));
        if (option == "--group") {
            std::istringstream in(value);
            std::string gid, members, member;
            std::getline(in, groupName, ':');
            std::getline(in, gid, ':');
            std::getline(in, members);
            group = com::transport::TGroupEntry{gid_t(std::stoul(gid)), {}};
            std::istringstream list(members);
            while (std::getline(list, member, ',')) group->Members.push_back(member);
        }
    }
    if (peerUid)
        com::transport::SetPeerCredentialsForTests([uid = *peerUid](const com::transport::TPeerCredentials& kernel) {
            return com::transport::TPeerCredentials{kernel.Pid, uid, gid_t(uid)};
        });
    if (group)
        com::transport::SetAccountDatabaseForTests(
            {[name = groupName, g = *group](const std::string& asked) -> std::optional<com::transport::TGroupEntry> {
                 if (asked == name) return g;
                 return std::nullopt;
             },
             [](uid_t uid) -> std::optional<std::pair<std::string, gid_t>> {
                 return std::make_pair("user" + std::to_string(uid), gid_t(uid));
             }});

    signal(SIGTERM, [](int) { stopping = true; });
    signal(SIGPIPE, SIG_IGN);
    com::CoInitializeEx(nullptr, com::COINIT_MULTITHREADED);
    std::vector<std::string> model;
    std::ifstream file(argv[2]);
    for (std::string line; std::getline(file, line);) model.push_back(line);
    TComTestServer server;
    if (!server.Start(folder, model)) return 3;
    std::ofstream(folder + "/ready") << getpid() << "\n";
    int lastCount = -1;
    while (!stopping) {
        const int count = server.DAClientCount();
        if (count != lastCount) {
            std::ofstream(folder + "/count.new") << count << "\n";
            std::rename((folder + "/count.new").c_str(), (folder + "/count").c_str());
            lastCount = count;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    server.Stop();
    return 0;
}
