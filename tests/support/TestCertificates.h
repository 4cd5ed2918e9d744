#pragma once
// Certificates of the TLS tests, made with openssl in the given folder: a
// CA with a broker certificate for localhost and 127.0.0.1, one for another
// name and a client certificate; a second, unknown CA with a broker
// certificate for localhost. EC keys, valid for two days.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/MosquittoBroker.h"

namespace qrvtest {

class TTestCertificates {
public:
    explicit TTestCertificates(const std::string& folder) : folder_(folder) {
        MakeCa("ca");
        MakeCa("unknown-ca");
        Issue("ca", "localhost", "subjectAltName=DNS:localhost,IP:127.0.0.1");
        Issue("ca", "other", "subjectAltName=DNS:other.example");
        Issue("unknown-ca", "stranger", "subjectAltName=DNS:localhost,IP:127.0.0.1");
        Issue("ca", "client", "extendedKeyUsage=clientAuth");
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    std::string Ca() const { return Path("ca.crt"); }
    // A broker's certificate and key: "localhost", "other", "stranger".
    TBrokerTls Broker(const std::string& name, bool requireCertificate = false) const {
        return {Ca(), Path(name + ".crt"), Path(name + ".key"), requireCertificate};
    }

private:
    void Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "/usr/bin/openssl");
        EXPECT_EQ(RunTool(arguments, folder_), 0) << arguments[1] << " " << arguments.back();
    }
    void MakeCa(const std::string& name) {
        Run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-noenc", "-keyout",
             Path(name + ".key"), "-out", Path(name + ".crt"), "-days", "2", "-subj", "/CN=qrv test " + name});
    }
    void Issue(const std::string& ca, const std::string& name, const std::string& extension) {
        Run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-noenc", "-keyout",
             Path(name + ".key"), "-out", Path(name + ".csr"), "-subj", "/CN=" + name});
        std::ofstream(Path(name + ".ext")) << extension << "\n";
        Run({"x509", "-req", "-in", Path(name + ".csr"), "-CA", Path(ca + ".crt"), "-CAkey", Path(ca + ".key"),
             "-set_serial", std::to_string(++serial_), "-days", "2", "-extfile", Path(name + ".ext"), "-out",
             Path(name + ".crt")});
    }

    std::string folder_;
    int serial_ = 0;
};

}  // namespace qrvtest
