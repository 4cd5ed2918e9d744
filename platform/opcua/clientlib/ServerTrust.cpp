/*
 * Decides whether a server's certificate is accepted and remembers it in a folder, one file for
 * each host and port. Check tests the certificate itself: issuer, signature, validity period and
 * application URI. Pin then compares it with the stored file, or stores it on first connection.
 * Trusted reads the same file back for callers that need the certificate before the server has
 * sent one, so all of them must name it through EntryPath.
 */
#include "clientlib/ServerTrust.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/UaClient.h"

namespace opcua {
namespace {

// False means the file could not be opened; an empty file gives true and no bytes.
bool ReadFile(const std::filesystem::path& path, ByteString& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Writes beside the target and renames, so a half-written certificate never stands under the final
// name. The inner scope closes the stream first, as Windows does not rename a file held open this
// way.
bool WriteFile(const std::string& path, const ByteString& der) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(der.data()), std::streamsize(der.size()));
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

std::string Refused(const std::string& url, const std::string& why) {
    return "Сертификат сервера " + url + " не принят: " + why;
}

}  // namespace

std::string ServerTrust::EntryPath(const std::string& url) const {
    EndpointAddress a;
    std::string name = ParseEndpointUrl(url, a) ? a.host + "_" + std::to_string(a.port) : url;
    // Replaces characters unfit for a file name, such as the colons of an IPv6 host. The cast
    // matters because isalnum is undefined for negative values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.' && ch != '-' && ch != '_') ch = '_';
    return folder_ + "/" + name + ".der";
}

// Empty both when there is no file and when its content does not decode.
std::optional<crypto::Certificate> ServerTrust::Trusted(const std::string& url) const {
    ByteString der;
    if (!ReadFile(EntryPath(url), der)) return std::nullopt;
    return crypto::Certificate::FromDer(der);
}

bool ServerTrust::FindIssuer(const crypto::Certificate& c, crypto::Certificate& issuer) const {
    // Its issuer is itself; whether the signature holds is left to Check.
    if (c.SelfIssued()) {
        issuer = c;
        return true;
    }
    for (const auto& sent : c.SentIssuers())
        if (c.IssuedBy(sent)) {
            issuer = sent;
            return true;
        }
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        ByteString der;
        if (!entry.is_regular_file() || !ReadFile(entry.path(), der)) continue;
        auto candidate = crypto::Certificate::FromDer(der);
        if (candidate && c.IssuedBy(*candidate)) {
            issuer = *candidate;
            return true;
        }
    }
    return false;
}

StatusCode ServerTrust::Check(const std::string& url, const EndpointDescription& e, crypto::Certificate& certificate,
                              std::string& message) const {
    auto c = crypto::Certificate::FromDer(e.serverCertificate);
    if (!c) {
        message = Refused(url, "сервер не прислал читаемого сертификата");
        return status::BadCertificateInvalid;
    }
    crypto::Certificate issuer = *c;
    if (!FindIssuer(*c, issuer)) {
        message = Refused(url, "нет сертификата его издателя " + c->Issuer() + " (его можно положить в " + folder_ + ")");
        return status::BadCertificateInvalid;
    }
    // For a self-issued certificate this is the first test of the signature, since FindIssuer
    // returned it untested.
    if (!c->IssuedBy(issuer)) {
        message = Refused(url, "подпись сертификата неверна");
        return status::BadCertificateInvalid;
    }
    if (!c->InValidity()) {
        message = Refused(url, "срок действия сертификата истёк или ещё не начался");
        return status::BadCertificateTimeInvalid;
    }
    const auto uris = c->Uris();
    // An empty URI from the server is refused outright.
    if (e.server.applicationUri.empty() ||
        std::find(uris.begin(), uris.end(), e.server.applicationUri) == uris.end()) {
        message = Refused(url, "в сертификате нет URI приложения сервера \"" + e.server.applicationUri + "\"");
        return status::BadCertificateUriInvalid;
    }
    // Filled before pinning, so the caller must go by the status and not by the certificate being
    // set.
    certificate = *c;
    return Pin(url, *c, message);
}

StatusCode ServerTrust::Pin(const std::string& url, const crypto::Certificate& c, std::string& message) const {
    const std::string path = EntryPath(url);
    ByteString trusted;
    if (ReadFile(path, trusted)) {
        // Compared byte for byte: a renewed certificate is refused too, even from the same issuer,
        // until the file is removed or replaced. An existing file is never overwritten here.
        if (trusted == c.Der()) return status::Good;
        message = "Сервер " + url + " не доверен: его сертификат не тот, что принят при первом подключении. " +
                  "Если сертификат сервера заменён законно, удалите файл " + path + " и подключитесь снова";
        return status::BadCertificateUntrusted;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // A certificate that cannot be stored is refused, because the next connection would have
    // nothing to compare with.
    if (ec || !WriteFile(path, c.Der())) {
        message = "Сервер " + url + " не доверен: его сертификат не сохраняется в " + path;
        return status::BadCertificateUntrusted;
    }
    message = "Сертификат сервера " + url + " принят при первом подключении и сохранён в " + path;
    return status::Good;
}

}  // namespace opcua
