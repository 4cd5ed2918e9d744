/*
 * Turns an endpoint text into an open session. With policy None it connects and opens the session
 * directly. With any other policy it reads the server's endpoints over a discovery channel, finds
 * the one matching policy and mode, checks its certificate and only then opens the session on a
 * channel of that security. Messages for the operator gather in the caller's vector along the way,
 * also on success.
 */
#include "clientlib/EndpointSession.h"

#include <algorithm>

#include "clientlib/BrowseTexts.h"
#include "clientlib/DiscoveryChannel.h"
#include "clientlib/ServerTrust.h"

namespace opcua {
namespace {

// The names must match exactly; any other text gives Invalid, which the caller refuses for a
// secured policy.
MessageSecurityMode ModeOfName(const std::string& name) {
    if (name == "Sign") return MessageSecurityMode::Sign;
    if (name == "Sign & Encrypt") return MessageSecurityMode::SignAndEncrypt;
    return MessageSecurityMode::Invalid;
}

// A failure with words, ours or the server's reason, names them beside the
// status; one without speaks through its status.
void NoteFailure(const UaClient& client, const std::string& url, StatusCode sc, std::vector<std::string>& messages) {
    const ClientFailure& f = client.LastFailure();
    // Without words of its own for this status, the failure adds no message and the caller has
    // just the code.
    if (f.code != sc || f.detail.empty()) return;
    messages.push_back(f.byServer ? "Сервер " + url + " отказал в сессии (" + StatusWithReason(client, sc) + ")"
                                  : "Сессия с сервером " + url + " не открыта (" + StatusText(f.code) + "): " + f.detail);
}

// Pairs the message with the status, so that a refusal is a single return statement.
StatusCode Refuse(StatusCode sc, std::string message, std::vector<std::string>& messages) {
    messages.push_back(std::move(message));
    return sc;
}

// Both policy and mode must match: an endpoint with the same policy but Sign does not satisfy a
// request for SignAndEncrypt. The pointer goes into the given vector and is null when nothing
// matches.
const EndpointDescription* Offered(const std::vector<EndpointDescription>& endpoints, const SecurityPolicy& policy,
                                   MessageSecurityMode mode) {
    auto e = std::find_if(endpoints.begin(), endpoints.end(), [&](const EndpointDescription& d) {
        return d.securityPolicyUri == policy.uri && d.securityMode == mode;
    });
    return e == endpoints.end() ? nullptr : &*e;
}

// The endpoint of the policy and mode, its server's certificate passed, on
// a channel of its own; on the discovery channel when that is already of
// this security.
StatusCode OpenSecured(UaClient& client, const EndpointText& text, const ChannelChoice& picked, bool onPicked,
                       const char* user, const char* password, const ClientPki& pki,
                       std::vector<std::string>& messages) {
    std::vector<EndpointDescription> endpoints;
    StatusCode sc = client.GetEndpoints(endpoints);
    if (status::IsBad(sc)) return sc;
    const EndpointDescription* offered = Offered(endpoints, *picked.policy, picked.mode);
    // No fallback to a weaker or stronger endpoint: the operator's choice is either offered or
    // refused.
    if (!offered)
        return Refuse(status::BadSecurityPolicyRejected,
                      "Сервер " + text.url + " не предлагает точку подключения [" + text.policy + "," + text.mode + "]",
                      messages);
    const EndpointDescription endpoint = *offered;
    crypto::Certificate server;
    std::string trust;
    // The check comes before the secured connection because that connection needs the certificate
    // it yields.
    sc = ServerTrust(pki.TrustedFolder()).Check(text.url, endpoint, server, trust);
    // Kept on success too, since a certificate accepted for the first time is reported this way.
    if (!trust.empty()) messages.push_back(trust);
    if (status::IsBad(sc)) return sc;
    // When the discovery channel already has the picked security, it is used again and no second
    // connection is made. Otherwise the client connects anew with its own key pair and the
    // certificate just checked.
    if (!onPicked) {
        std::string why;
        const auto own = pki.OwnKeyPair(why);
        if (!own) return Refuse(status::BadConfigurationError, why, messages);
        sc = client.Connect(text.url, ChannelSecurity(*picked.policy, picked.mode, own, server));
        if (status::IsBad(sc)) {
            // Only the secured connection gets this wording; a failed session is described by
            // NoteFailure instead.
            why = ChannelRefusal(client, text.url, sc, pki);
            if (!why.empty()) messages.push_back(why);
            return sc;
        }
    }
    sc = client.OpenSession(endpoint, user, password);
    if (status::IsBad(sc)) NoteFailure(client, text.url, sc, messages);
    return sc;
}

}  // namespace

StatusCode OpenEndpointSession(UaClient& client, const std::string& endpointText, const char* user,
                               const char* password, const ClientPki& pki, std::vector<std::string>& messages) {
    const EndpointText text = ParseEndpointText(endpointText);
    const SecurityPolicy* policy = text.policy == "None" ? nullptr : PolicyByName(text.policy);
    // A null policy stands for None from here on, so an unknown name, which also gives null, has
    // to be refused first.
    if (text.policy != "None" && !policy)
        return Refuse(status::BadSecurityPolicyRejected, "Политика безопасности " + text.policy + " не поддерживается",
                      messages);
    const MessageSecurityMode mode = ModeOfName(text.mode);
    // The mode is judged only with a policy; for None its text is ignored.
    if (policy && mode == MessageSecurityMode::Invalid)
        return Refuse(status::BadSecurityModeRejected, "Режим безопасности " + text.mode + " не поддерживается",
                      messages);
    if (policy) {
        // The server's endpoints come over a channel without security, or
        // on the picked one when the server offers no discovery without.
        const ChannelChoice picked{policy, mode};
        ChannelChoice opened;
        std::string why;
        // Only the picked choice is passed, so the fallback cannot end on another policy. For
        // policy P with mode Sign, the plain channel is tried first, then P with Sign and nothing
        // else.
        StatusCode sc = OpenDiscoveryChannel(client, text.url, {picked}, pki, opened, why);
        if (!why.empty()) messages.push_back(why);
        if (status::IsBad(sc)) return sc;
        // The policy in opened is set only if the secured attempt succeeded, which tells
        // OpenSecured whether it may stay on this channel.
        return OpenSecured(client, text, picked, opened.policy != nullptr, user, password, pki, messages);
    }
    StatusCode sc = client.Connect(text.url);
    if (status::IsBad(sc)) return sc;
    sc = client.OpenSession(user, password);
    if (status::IsBad(sc)) NoteFailure(client, text.url, sc, messages);
    return sc;
}

}  // namespace opcua
