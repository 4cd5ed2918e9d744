#include "UaClient.h"

#include "clientlib/qrvuaclient.h"

namespace qrv::opcuaimport {

int TUaClientLibrary::GlobalInit() { return OPCUA_GLOBAL_INIT(); }

int TUaClientLibrary::FindServers(const std::string& url, const std::string& host, TPStringList** list) {
    return InitUAClient2(url.c_str(), host.c_str(), list);
}

int TUaClientLibrary::GetEndpoints(const std::string& url, const std::string& trimmedUrl, TPStringList** list) {
    return ::GetEndpoints(url.c_str(), trimmedUrl.c_str(), list);
}

int TUaClientLibrary::TestConnection(const std::string& endpoint, int identity, const char* user,
                                     const char* password) {
    return InitUAClient3(endpoint.c_str(), identity, user, password);
}

uint32_t TUaClientLibrary::CreateSession(const std::string& server, int32_t& status, int groupSize, int identity,
                                         const char* user, const char* password, int timeoutMs, int references) {
    return CreateClientSession(server.c_str(), &status, groupSize, groupSize, identity, user, password, timeoutMs,
                               references);
}

int TUaClientLibrary::Browse(uint32_t session, int32_t& status, const std::string& nodeId, TUaBrowseLists& lists) {
    return BrowseServerNode(session, &status, nodeId.c_str(), &lists.references, &lists.attributes,
                            &lists.descriptions);
}

void TUaClientLibrary::CloseSession(uint32_t session) { CloseClientSession(session); }

}  // namespace qrv::opcuaimport
