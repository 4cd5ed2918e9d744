// The C entry points; no exception crosses them.
#include "clientlib/qrvuaclient.h"

#include "clientlib/ClientLibrary.h"

using opcua::ClientLibrary;

namespace {

// Runs the call and turns any exception into the given failure value. The type of that value comes
// from what the call returns, so each entry point must pass a value its callers read as failure.
template <typename F>
auto Guarded(decltype(std::declval<F>()()) failure, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (...) {
        return failure;
    }
}

// Building a std::string from a null pointer is undefined, so null becomes empty text.
std::string Text(const char* s) { return s ? s : ""; }

}  // namespace

extern "C" {

// Nothing to prepare: the library instance is made on first use.
int OPCUA_GLOBAL_INIT(void) { return 0; }

int InitUAClient2(const char*, const char* host, TPStringList** list) {
    return Guarded(-1, [&] { return ClientLibrary::Instance().FindServerEndpoints(Text(host), list); });
}

int GetEndpoints(const char* url, const char* trimmedUrl, TPStringList** list) {
    return Guarded(-1, [&] {
        // A trimmed URL wins whenever it is not null, even if it is empty.
        return ClientLibrary::Instance().ListEndpoints(trimmedUrl ? Text(trimmedUrl) : Text(url), list);
    });
}

int InitUAClient3(const char* endpoint, int identity, const char* user, const char* password) {
    return Guarded(-1, [&] { return ClientLibrary::Instance().TestConnection(Text(endpoint), identity, user, password); });
}

// The unnamed fourth parameter is ignored but keeps the later arguments in place. Handle 0 means
// failure.
uint32_t CreateClientSession(const char* server, int32_t* status, int readGroup, int, int identity, const char* user,
                             const char* password, int timeoutMs, int referencesPerBrowse) {
    return Guarded(0u, [&] {
        return ClientLibrary::Instance().Open(Text(server), status, readGroup, identity, user, password, timeoutMs,
                                              referencesPerBrowse);
    });
}

int BrowseServerNode(uint32_t session, int32_t* status, const char* nodeId, TPStringList** references,
                     TPStringList** attributes, TPStringList** descriptions) {
    // The 1 equals kOtherFailure, so an exception reads like an unknown handle.
    return Guarded(1, [&] {
        return ClientLibrary::Instance().Browse(session, status, Text(nodeId), references, attributes, descriptions);
    });
}

int GetClientMessages(TPStringList** list) {
    // A failure here looks the same as having no messages.
    return Guarded(0, [&] { return ClientLibrary::Instance().Messages(list); });
}

int CloseClientSession(uint32_t session) {
    // Returns 0 in every case, also for a handle that is not open.
    return Guarded(0, [&] {
        ClientLibrary::Instance().Close(session);
        return 0;
    });
}
}
