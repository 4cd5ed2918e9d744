#pragma once
// The calls of the OPC UA client library, behind an interface so a test can
// put a refusal in front of the real library. Lists belong to the library.
#include <cstdint>
#include <string>

class TPStringList;

namespace qrv::opcuaimport {

struct TUaBrowseLists {
    TPStringList* references = nullptr;
    TPStringList* attributes = nullptr;
    TPStringList* descriptions = nullptr;
};

// Identity kinds of the library: 0 anonymous, 1 user name.
constexpr int kAnonymousIdentity = 0;
constexpr int kUserNameIdentity = 1;

class IUaClient {
public:
    virtual ~IUaClient() = default;
    virtual int GlobalInit() = 0;
    virtual int FindServers(const std::string& url, const std::string& host, TPStringList** list) = 0;
    virtual int GetEndpoints(const std::string& url, const std::string& trimmedUrl, TPStringList** list) = 0;
    // user and password null: none given.
    virtual int TestConnection(const std::string& endpoint, int identity, const char* user, const char* password) = 0;
    // May run on a worker thread.
    virtual uint32_t CreateSession(const std::string& server, int32_t& status, int groupSize, int identity,
                                   const char* user, const char* password, int timeoutMs, int references) = 0;
    virtual int Browse(uint32_t session, int32_t& status, const std::string& nodeId, TUaBrowseLists& lists) = 0;
    virtual void CloseSession(uint32_t session) = 0;
};

// libqrvuaclient.so.
class TUaClientLibrary : public IUaClient {
public:
    int GlobalInit() override;
    int FindServers(const std::string& url, const std::string& host, TPStringList** list) override;
    int GetEndpoints(const std::string& url, const std::string& trimmedUrl, TPStringList** list) override;
    int TestConnection(const std::string& endpoint, int identity, const char* user, const char* password) override;
    uint32_t CreateSession(const std::string& server, int32_t& status, int groupSize, int identity, const char* user,
                           const char* password, int timeoutMs, int references) override;
    int Browse(uint32_t session, int32_t& status, const std::string& nodeId, TUaBrowseLists& lists) override;
    void CloseSession(uint32_t session) override;
};

}  // namespace qrv::opcuaimport
