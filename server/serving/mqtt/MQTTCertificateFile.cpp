/*
 * Reads the system's CA bundle and writes a certificate text as a file with uniform line ends. The
 * write goes through begin, write and commit in that order, and the first failure returns at once,
 * so Commit follows only a successful write.
 */
#include "serving/mqtt/MQTTCertificateFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "config/FileReplacement.h"

namespace qrv::serving {

namespace {

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        // Existing CRs are dropped and one is put before each LF, so CR LF input is not doubled:
        // "a\r\nb" becomes "a\r\nb\r\n". Empty text stays empty.
        if (text[i] == '\r') continue;
        if (text[i] == '\n') out += '\r';
        out += text[i];
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

std::string Failure(const std::string& path, int error) {
    return "Cannot write " + path + ": " + std::strerror(error);
}

}  // namespace

std::optional<std::string> ReadSystemTrustAnchors(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return std::nullopt;
    return text;
}

std::string WriteBuiltInCertificate(const std::string& path, const std::string& pem) {
    auto file = config::FileReplacement::Begin(path, ".My_Certificate.", 0644);
    // errno is passed by value, before building the message can change it.
    if (!file) return Failure(path, errno);
    if (!file->Write(WithCrLf(pem))) return Failure(path, errno);
    if (!file->Commit()) return Failure(path, errno);
    return {};
}

}  // namespace qrv::serving
