#pragma once
// The calls of the OPC UA client library, behind an interface so a test can
// put a refusal in front of the real library. Lists belong to the library.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "UtilityLog.h"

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
    // Why the last connection test or session failed, or that it trusted a
    // server certificate for the first time; empty when there is nothing
    // to say.
    virtual std::vector<std::string> Messages() const = 0;
};

// libqrvuaclient.so. Every connection test and session that fails, or that
// the library has a message about, is logged with them.
class TUaClientLibrary : public IUaClient {
public:
    // The log's path; by default UaUtilityLogPath() as it is at the first line.
    explicit TUaClientLibrary(std::string logPath = {});
    int GlobalInit() override;
    int FindServers(const std::string& url, const std::string& host, TPStringList** list) override;
    int GetEndpoints(const std::string& url, const std::string& trimmedUrl, TPStringList** list) override;
    int TestConnection(const std::string& endpoint, int identity, const char* user, const char* password) override;
    uint32_t CreateSession(const std::string& server, int32_t& status, int groupSize, int identity, const char* user,
                           const char* password, int timeoutMs, int references) override;
    int Browse(uint32_t session, int32_t& status, const std::string& nodeId, TUaBrowseLists& lists) override;
    void CloseSession(uint32_t session) override;
    std::vector<std::string> Messages() const override;

private:
    // Takes the library's messages on the thread of the call and logs them,
    // with the reason of a failure.
    void Keep(const std::string& what, const std::string& failure);

    std::string logPath_;
    mutable std::mutex mutex_;  // guards messages_ and log_
    std::vector<std::string> messages_;
    std::unique_ptr<opcclient::TLog> log_;  // opened at its first line
};

// "<data folder>/Kavro/Plurex Tandil Server/SERVERLOGS/qrvopcuaservice.log".
std::string UaUtilityLogPath();

}  // namespace qrv::opcuaimport
