#pragma once
// Entry points of libqrvuaclient.so, the OPC UA client library of the
// OPC UA tag-import utility. C calling convention, 8-bit texts (UTF-8).
//
// Result lists are TPStringList objects that the library owns and keeps
// until the next call of the same kind (per session for browsing); callers
// read them and never free them. CreateClientSession may run on a worker
// thread; the other calls come from one thread. The security policies
// None, Basic128Rsa15, Basic256, Basic256Sha256 and Aes128_Sha256_RsaOaep
// are spoken, the secured ones in Sign and Sign & Encrypt: the library keeps
// its own certificate and trusts a server's certificate on first use (both
// under PKI in the utilities' data folder). User-name passwords are
// encrypted as the server's token policy says. Endpoints are read on a
// channel without security; from a server that refuses one (it offers no
// discovery without security) they are read on a secured channel with the
// server's certificate from PKI/trusted: on the endpoint's own policy and
// mode for a test or session, on the strongest the server takes for a
// search.
#include <cstdint>

class TPStringList;

extern "C" {

// Kept for the caller's start-up; returns 0.
__attribute__((visibility("default"))) int OPCUA_GLOBAL_INIT(void);

// Servers known to the discovery server at host ("host" or "host:port",
// port 4840 by default); url is "opc.tcp://". *list receives three items per
// endpoint: URL (value: token mask, bit 0 anonymous, 1 user name, 2
// certificate), security policy name, security mode ("None", "Sign",
// "Sign & Encrypt"). Returns the number of endpoints, or -1 with a message
// for the operator as item 0.
__attribute__((visibility("default"))) int InitUAClient2(const char* url, const char* host, TPStringList** list);

// The endpoints of one server, listed as by InitUAClient2. url is the text
// as typed, trimmedUrl the same without surrounding blanks.
__attribute__((visibility("default"))) int GetEndpoints(const char* url, const char* trimmedUrl, TPStringList** list);

// Tests a connection to "URL - [policy,mode,Binary]" with identity 0
// (anonymous) or 1 (user name and password), on exactly that policy and
// mode. 0 when a session could be activated, -1 when the server cannot be
// reached, else the status code.
__attribute__((visibility("default"))) int InitUAClient3(const char* endpoint, int identity, const char* user,
                                                         const char* password);

// Opens a session as InitUAClient3 does and keeps it. readGroup: attributes
// per Read request; referencesPerBrowse: references per Browse request (0:
// the server's choice). Returns the session handle, or 0 with the reason in
// *status (-1: identity kind not supported).
__attribute__((visibility("default"))) uint32_t CreateClientSession(const char* server, int32_t* status,
                                                                   int readGroup, int writeGroup, int identity,
                                                                   const char* user, const char* password,
                                                                   int timeoutMs, int referencesPerBrowse);

// The children of a node (hierarchical references, forward), continued with
// BrowseNext until complete. Three lists of equal length, one entry per child:
// references "class&###&node id&###&browse name&###&display name",
// attributes "data type&###&access&###&historizing" (data type "none" for
// nodes without one), descriptions. 0 on success, 800 when Browse failed,
// 900 when reading the attributes failed, else 1; *status holds the status.
__attribute__((visibility("default"))) int BrowseServerNode(uint32_t session, int32_t* status, const char* nodeId,
                                                            TPStringList** references, TPStringList** attributes,
                                                            TPStringList** descriptions);

// The messages of the calling thread's last InitUAClient3 or
// CreateClientSession, for the operator: why it failed (a certificate
// refused, a policy not offered, a server not trusted, a signature wrong),
// or that a server certificate was trusted on first use. Returns their
// count; *list keeps them until the thread's next call.
__attribute__((visibility("default"))) int GetClientMessages(TPStringList** list);

// Closes the session and its connection; returns 0.
__attribute__((visibility("default"))) int CloseClientSession(uint32_t session);
}
