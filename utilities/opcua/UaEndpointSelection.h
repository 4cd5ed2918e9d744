#pragma once
// What the endpoint selection dialog decides: URL checks, endpoint and
// server searches, the policy text of a chosen endpoint, the identity kinds
// it allows, and the connection test with its question.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "UaClient.h"

class TPStringList;

namespace qrv::opcuaimport {

using TTranslate = std::function<std::string(const char* literal)>;

constexpr const char* kNoPolicy = "[None,None,Binary]";
constexpr const char* kEmptyUrl = "opc.tcp://";

// Contains "opc.tcp://", is longer than 12 characters, and after those 10
// characters has a ":" (not first) followed by a digit.
bool IsValidUaUrl(const std::string& text);
// The URL without everything up to "://" and from the next ":" on.
std::string HostOfUrl(const std::string& url);
// "opc.tcp://" + host + ":" + what followed the URL's host and ":".
std::string ReplaceHostInUrl(const std::string& host, const std::string& url);
// "[None,None,Binary]" for policy None; else "[policy,mode,Binary]" with a
// mode None shown as Sign.
std::string EndpointPolicyText(const std::string& policy, const std::string& mode);

struct TEndpointRow {
    std::string url, policy, mode;
    int32_t tokenMask = 0;  // bit 0 anonymous, 1 user name, 2 certificate
};

struct TSearchOutcome {
    std::vector<TEndpointRow> rows;
    std::string message;  // shown in the message panel when not empty
    bool listFilled = false;
    bool hostMismatch = false;
};

TSearchOutcome EvaluateServerSearch(int result, const TPStringList* list, const TTranslate& t);
TSearchOutcome EvaluateEndpointSearch(int result, const TPStringList* list, const std::string& searchHost,
                                      const TTranslate& t);

// The identity kinds an endpoint allows; the first allowed one is chosen.
struct TIdentityChoice {
    bool anonymous = false, userName = false, certificate = false;
    std::string chosen;  // "Anonymous", "Password", "Certificate" or empty
};
TIdentityChoice IdentityChoiceOf(int32_t tokenMask);

// The server text of the dialog's start: endpoint and policy parts.
struct TEndpointText {
    std::string url;
    std::string policy;
};
TEndpointText SplitServerText(const std::string& serverText);

// The test of 17.107 by kind: 0 works, -1 not found or unknown kind, -2
// certificate (not tried), else the status code.
int TestUaConnection(IUaClient& client, const std::string& endpoint, const std::string& typeConnection,
                     const std::string& login, const std::string& password);

struct TTestMessage {
    std::string text;
    bool question = true;  // Да/Нет, Да accepts the endpoint; else one Ok
};
TTestMessage TestConnectionMessage(int result, const TTranslate& t);

}  // namespace qrv::opcuaimport
