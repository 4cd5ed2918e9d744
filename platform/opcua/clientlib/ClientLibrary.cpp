/*
 * Serves the library's callers through one shared instance that turns connection and browse
 * results into numeric codes and string lists. Discovery calls open a short-lived client, read
 * endpoints on it and fill one shared list. Open puts a connected session into a map under a
 * handle; Browse and Close find it there by that handle. The mutex covers the map and the handle
 * counter, not the network calls. Messages about a connection attempt go into per-thread storage,
 * which Messages copies out afterwards.
 */
#include "clientlib/ClientLibrary.h"

#include <openssl/crypto.h>

#include "clientlib/BrowseTexts.h"
#include "clientlib/ChildBrowser.h"
#include "clientlib/DiscoveryChannel.h"
#include "clientlib/EndpointSession.h"

namespace opcua {
namespace {

constexpr int kDefaultTimeoutMs = 10000;
// Returned by TestConnection in place of the status, so that a server not reached has one code of
// its own.
constexpr int kServerNotFound = -1;

}  // namespace

ClientLibrary& ClientLibrary::Instance() {
    // OpenSSL cleans up at exit. Started before the instance, it does so
    // after the instance has closed the secured channels left open.
    [[maybe_unused]] static const bool crypto =
        OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr) == 1;
    static ClientLibrary instance;
    return instance;
}

// Leaves the message as the list's only row, so rows gathered before the failure are gone. The -1
// keeps a failure apart from a count of 0, which means that no endpoint was found.
int ClientLibrary::Fail(TPStringList& list, const std::string& message) {
    list.Clear();
    list.Add(message.c_str(), 0);
    return -1;
}

// Appends three rows for each endpoint: the URL with the token mask as its number, the policy name
// and the mode name. Callers divide the row count by 3, so a row added here changes that divisor
// too. On a bad status the list stays as it was.
bool ClientLibrary::AddEndpoints(UaClient& client, TPStringList& list, StatusCode& sc) {
    std::vector<EndpointDescription> endpoints;
    sc = client.GetEndpoints(endpoints);
    if (status::IsBad(sc)) return false;
    for (const auto& e : endpoints) {
        list.Add(e.endpointUrl.c_str(), TokenMask(e.userIdentityTokens));
        list.Add(PolicyName(e.securityPolicyUri).c_str(), 0);
        list.Add(ModeName(e.securityMode).c_str(), 0);
    }
    return true;
}

// The discovery channel to url on any security spoken; the operator's
// message, or empty.
StatusCode ClientLibrary::Discover(UaClient& client, const std::string& url, std::string& message) {
    ChannelChoice opened;
    return OpenDiscoveryChannel(client, url, SpokenSecurities(), ClientPki::OfDataFolder(), opened, message);
}

int ClientLibrary::FindServerEndpoints(const std::string& host, TPStringList** list) {
    // The caller gets a pointer to the library's own list, not a copy. The next discovery call
    // clears and refills it. It is set before any network work, so the caller can also read the
    // message of a failure.
    if (list) *list = &endpoints_;
    endpoints_.Clear();
    UaClient discovery(kDefaultTimeoutMs);
    std::string why;
    StatusCode sc = Discover(discovery, host, why);
    if (status::IsBad(sc))
        return Fail(endpoints_, why.empty() ? "Сервер обнаружения " + host + " недоступен (" + StatusWithReason(discovery, sc) + ")" : why);
    std::vector<ApplicationDescription> servers;
    sc = discovery.FindServers(servers);
    if (status::IsBad(sc)) return Fail(endpoints_, "Ошибка поиска серверов (" + StatusWithReason(discovery, sc) + ")");
    for (const auto& server : servers) {
        // The discovery server lists itself among the servers it knows; its own endpoints are not
        // wanted here.
        if (server.applicationType == ApplicationType::DiscoveryServer) continue;
        for (const auto& url : server.discoveryUrls) {
            UaClient c(kDefaultTimeoutMs);
            // One unreachable server must not spoil the search: its URL adds no rows and the loop
            // goes on. Only a failure of the discovery server itself gives -1.
            if (status::IsBad(Discover(c, url, why))) continue;
            AddEndpoints(c, endpoints_, sc);
        }
    }
    // Two servers with three endpoints each give 18 rows and so return 6.
    return endpoints_.count / 3;
}

int ClientLibrary::ListEndpoints(const std::string& url, TPStringList** list) {
    if (list) *list = &endpoints_;
    endpoints_.Clear();
    UaClient c(kDefaultTimeoutMs);
    std::string why;
    StatusCode sc = Discover(c, url, why);
    if (status::IsBad(sc))
        return Fail(endpoints_, why.empty() ? "Сервер " + url + " недоступен (" + StatusWithReason(c, sc) + ")" : why);
    // With just one server asked, an unreadable endpoint list is an error here, while the search
    // over several servers passes over it.
    if (!AddEndpoints(c, endpoints_, sc)) return Fail(endpoints_, "Ошибка чтения точек подключения (" + StatusWithReason(c, sc) + ")");
    return endpoints_.count / 3;
}

namespace {

// Per thread: a session opened on a worker thread and a connection test on
// the user-interface thread never read each other's.
thread_local std::vector<std::string> lastMessages;
// Holds the rows behind the pointer Messages hands out, which stays good until the same thread
// calls Messages again or ends.
thread_local TPStringList shownMessages;

}  // namespace

// Replaces the whole list, also with an empty one, so a success without messages clears those of
// an earlier failure.
void ClientLibrary::KeepMessages(std::vector<std::string> messages) { lastMessages = std::move(messages); }

int ClientLibrary::Messages(TPStringList** list) {
    shownMessages.Clear();
    for (const auto& m : lastMessages) shownMessages.Add(m.c_str(), 0);
    if (list) *list = &shownMessages;
    return shownMessages.count;
}

// Returns 0 for any status that is not bad, -1 when the server was not reached or its URL is
// malformed, and otherwise the bad status as an int, which is negative because its top bit is set.
int ClientLibrary::TestConnection(const std::string& endpoint, int identity, const char* user, const char* password) {
    if (identity != 0 && identity != 1) return int(status::BadIdentityTokenInvalid);
    std::vector<std::string> messages;
    UaClient c(kDefaultTimeoutMs);
    // Identity 0 passes a null user. Identity 1 never does: a missing name becomes an empty one,
    // so the two cases stay distinct.
    StatusCode sc = OpenEndpointSession(c, endpoint, identity == 1 ? (user ? user : "") : nullptr, password,
                                        ClientPki::OfDataFolder(), messages);
    KeepMessages(std::move(messages));
    if (sc == kNotReached || sc == status::BadTcpEndpointUrlInvalid) return kServerNotFound;
    return status::IsBad(sc) ? int(sc) : 0;
}

uint32_t ClientLibrary::Open(const std::string& server, int32_t* status, int readGroup, int identity,
                             const char* user, const char* password, int timeoutMs, int referencesPerBrowse) {
    auto set = [status](int32_t v) {
        if (status) *status = v;
    };
    // Refused before any connection is tried; the caller sees status -1 and handle 0.
    if (identity != 0 && identity != 1) {
        set(-1);
        return 0;
    }
    auto s = std::make_unique<ClientSession>(timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs);
    s->readGroup = readGroup > 0 ? uint32_t(readGroup) : 100;
    // The sign is tested before the cast, since -1 cast to uint32_t would ask for 4294967295
    // references.
    s->referencesPerBrowse = referencesPerBrowse > 0 ? uint32_t(referencesPerBrowse) : 0;
    std::vector<std::string> messages;
    StatusCode sc = OpenEndpointSession(s->client, server, identity == 1 ? (user ? user : "") : nullptr, password,
                                        ClientPki::OfDataFolder(), messages);
    KeepMessages(std::move(messages));
    set(int32_t(sc));
    if (status::IsBad(sc)) return 0;
    // The lock is taken only once the session is open, so a slow server does not hold up callers
    // working with other handles.
    std::lock_guard lock(mutex_);
    // Counting up before use makes the first handle 1 and leaves 0 to mean failure.
    uint32_t handle = ++lastHandle_;
    sessions_.emplace(handle, std::move(s));
    return handle;
}

int ClientLibrary::Browse(uint32_t handle, int32_t* status, const std::string& nodeId, TPStringList** references,
                          TPStringList** attributes, TPStringList** descriptions) {
    ClientSession* s = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(handle);
        if (it != sessions_.end()) s = it->second.get();
    }
    // An unknown handle leaves the three list pointers of the caller untouched.
    if (!s) {
        if (status) *status = int32_t(status::BadSessionIdInvalid);
        return kOtherFailure;
    }
    StatusCode sc = status::Good;
    int result = BrowseChildren(*s, nodeId, sc);
    if (status) *status = int32_t(sc);
    // The lists belong to the session and are handed out whatever the result. They go when the
    // session is closed, so callers must copy what they want to keep.
    if (references) *references = &s->references;
    if (attributes) *attributes = &s->attributes;
    if (descriptions) *descriptions = &s->descriptions;
    return result;
}

// Takes the session out of the map under the lock, then disconnects without it, so the network
// call blocks no one. An unknown or already closed handle does nothing. The session and its lists
// are destroyed on return.
void ClientLibrary::Close(uint32_t handle) {
    std::unique_ptr<ClientSession> s;
    {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(handle);
        if (it == sessions_.end()) return;
        s = std::move(it->second);
        sessions_.erase(it);
    }
    s->client.Disconnect();
}

}  // namespace opcua
