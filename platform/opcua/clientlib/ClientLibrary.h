#pragma once
// State behind the client library's entry points: the sessions by handle
// and the result lists the library keeps for its callers.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TPStringList.h"
#include "client/UaClient.h"
#include "services/ViewServices.h"

namespace opcua {

struct ClientSession {
    UaClient client;
    uint32_t readGroup = 100;
    uint32_t referencesPerBrowse = 0;
    std::map<NodeId, std::string> typeNames;  // resolved data types
    TPStringList references, attributes, descriptions;
    explicit ClientSession(int timeoutMs) : client(timeoutMs) {}
};

class ClientLibrary {
public:
    static ClientLibrary& Instance();

    int FindServerEndpoints(const std::string& host, TPStringList** list);
    int ListEndpoints(const std::string& url, TPStringList** list);
    int TestConnection(const std::string& endpoint, int identity, const char* user, const char* password);
    uint32_t Open(const std::string& server, int32_t* status, int readGroup, int identity, const char* user,
                  const char* password, int timeoutMs, int referencesPerBrowse);
    int Browse(uint32_t handle, int32_t* status, const std::string& nodeId, TPStringList** references,
               TPStringList** attributes, TPStringList** descriptions);
    void Close(uint32_t handle);
    // The messages of the calling thread's last connection test or session:
    // why it failed, or a server certificate trusted on first use.
    int Messages(TPStringList** list);

private:
    ClientLibrary() = default;
    int Fail(TPStringList& list, const std::string& message);
    bool AddEndpoints(UaClient& client, TPStringList& list, StatusCode& sc);
    static StatusCode Discover(UaClient& client, const std::string& url, std::string& message);
    static void KeepMessages(std::vector<std::string> messages);

    std::mutex mutex_;  // guards sessions_ and lastHandle_
    std::map<uint32_t, std::unique_ptr<ClientSession>> sessions_;
    uint32_t lastHandle_ = 0;
    TPStringList endpoints_;
};

}  // namespace opcua
