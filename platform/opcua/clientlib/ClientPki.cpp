/*
 * Locates the client's certificate store below the common application data folder and gets its key
 * pair from there, either throwing on failure or turning the exception into an operator message.
 */
#include "clientlib/ClientPki.h"

#include <filesystem>
#include <stdexcept>

#include "client/UaClient.h"
#include "win/Folders.h"

namespace opcua {

ClientPki ClientPki::OfDataFolder() { return {win::CommonAppDataFolder() + "/Kavro/Plurex Tandil Server/PKI"}; }

std::shared_ptr<const crypto::ApplicationKeyPair> ClientPki::OwnKeyPair() const {
    std::error_code ec;
    std::filesystem::create_directories(root + "/own", ec);
    // An existing folder is no error; only a folder that cannot be made ends up here.
    if (ec) throw std::runtime_error("cannot make " + root + "/own: " + ec.message());
    return crypto::ApplicationKeyPair::LoadOrCreate(CertificatePath(), KeyPath(), kClientApplicationUri,
                                                    "qrvuaclient");
}

// Callers test for null; the message is written only in that case.
std::shared_ptr<const crypto::ApplicationKeyPair> ClientPki::OwnKeyPair(std::string& message) const {
    try {
        return OwnKeyPair();
    } catch (const std::exception& e) {
        message = std::string("Сертификат клиента не создан: ") + e.what();
        return nullptr;
    }
}

}  // namespace opcua
