/*
 * Opens the channel for reading a server's endpoints and words the reasons when that fails. A
 * plain connection is tried first; only when the server itself rejects its security are the given
 * secured choices tried in order, with the server certificate from the trusted folder. The texts
 * are built from the client's last failure, so they must be made before the client is used again.
 */
#include "clientlib/DiscoveryChannel.h"

#include <filesystem>

#include "clientlib/BrowseTexts.h"
#include "clientlib/ServerTrust.h"

namespace opcua {
namespace {

// What a server answers to a channel of a security it does not offer.
bool RefusedSecurity(const UaClient& client, StatusCode sc) {
    // The last failure counts only if it carries this very status and came from the server; a
    // local check failing with the same code must not start the secured attempts.
    const ClientFailure& f = client.LastFailure();
    return f.code == sc && f.byServer &&
           (sc == status::BadSecurityPolicyRejected || sc == status::BadSecurityModeRejected);
}

std::string Reason(const ClientFailure& f) {
    return StatusText(f.code) + (f.detail.empty() ? "" : ": " + f.detail);
}

std::string UnknownServer(const std::string& url, const ClientFailure& refusal, const std::string& entry) {
    // Tells a file that exists but does not decode from one that is not there, as the operator has
    // to act differently.
    const bool present = std::filesystem::exists(entry);
    return "Сервер " + url + " не открывает канал без защиты для чтения точек подключения (" + Reason(refusal) +
           "); для защищённого канала нужен его сертификат: " +
           (present ? "файл " + entry + " не содержит сертификата в DER"
                    : "положите сертификат сервера (DER) в файл " + entry);
}

}  // namespace

std::string StatusWithReason(const UaClient& client, StatusCode sc) {
    const ClientFailure& f = client.LastFailure();
    return f.code == sc ? Reason(f) : StatusText(sc);
}

// The order decides which channel is tried first: for policies A and B it gives A encrypted, A
// signed, B encrypted, B signed.
std::vector<ChannelChoice> SpokenSecurities() {
    std::vector<ChannelChoice> choices;
    for (const SecurityPolicy* policy : PoliciesByStrength())
        for (MessageSecurityMode mode : {MessageSecurityMode::SignAndEncrypt, MessageSecurityMode::Sign})
            choices.push_back({policy, mode});
    return choices;
}

std::string ChannelRefusal(const UaClient& client, const std::string& url, StatusCode sc, const ClientPki& pki) {
    const ClientFailure& f = client.LastFailure();
    // The stored failure belongs to another status, so its words would mislead.
    if (f.code != sc) return {};
    if (!f.byServer)
        return f.detail.empty() ? std::string()
                                : "Ответ сервера " + url + " отклонён (" + StatusText(f.code) + "): " + f.detail;
    return "Сервер " + url + " отказал в защищённом канале (" + Reason(f) +
           "); если сервер не доверяет клиенту, сделайте на сервере доверенным сертификат " + pki.CertificatePath();
}

StatusCode OpenDiscoveryChannel(UaClient& client, const std::string& url, const std::vector<ChannelChoice>& secured,
                                const ClientPki& pki, ChannelChoice& opened, std::string& message) {
    // A null policy on return tells the caller that the plain channel was the one opened.
    opened = {};
    StatusCode sc = client.Connect(url);
    // Leaves on success as well as on failures that a secured channel would not cure, such as a
    // server not reached.
    if (!status::IsBad(sc) || !RefusedSecurity(client, sc) || secured.empty()) return sc;
    const ClientFailure refusal = client.LastFailure();
    const ServerTrust trust(pki.TrustedFolder());
    const auto server = trust.Trusted(url);
    if (!server) {
        message = UnknownServer(url, refusal, trust.EntryPath(url));
        return sc;
    }
    // On failure OwnKeyPair has already filled the message.
    const auto own = pki.OwnKeyPair(message);
    if (!own) return status::BadConfigurationError;
    for (const ChannelChoice& choice : secured) {
        sc = client.Connect(url, ChannelSecurity(*choice.policy, choice.mode, own, *server));
        if (!status::IsBad(sc)) {
            opened = choice;
            return sc;
        }
        // Another security may be offered; any other refusal holds for all.
        if (!RefusedSecurity(client, sc)) break;
    }
    message = ChannelRefusal(client, url, sc, pki);
    // ChannelRefusal may have nothing to say, but the file hint added next needs a sentence to
    // follow.
    if (message.empty()) message = "Сервер " + url + " не открыл защищённый канал (" + StatusText(sc) + ")";
    message += "; сертификат сервера для этого канала взят из файла " + trust.EntryPath(url) +
               ": если сервер сменил сертификат, положите туда новый";
    return sc;
}

}  // namespace opcua
