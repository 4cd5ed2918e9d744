#pragma once
// The IEC 61850 client interface on an MMS association, with the mapping
// of IEC 61850-8-1: logical devices are domains, a logical node's
// variables and report control blocks are the domain's named variables
// under "LN$", its data sets the domain's named variable lists "LN$DS".
#include <memory>

#include "MmsAssociation.h"
#include "iec61850/IedConnection.h"

namespace iec61850::client {

// The time-out of each answer, also of the connect.
constexpr int kDefaultTimeoutMs = 5000;

class MmsIedConnection : public IIedConnection {
public:
    explicit MmsIedConnection(int timeoutMs) : association_(timeoutMs) {}

    IedError Connect(const std::string& host, int port) override;
    int State() const override { return association_.Connected() ? kIedStateConnected : 0; }
    void Close() override { association_.Release(); }

    std::vector<std::string> GetLogicalDeviceList(IedError& error) override;
    std::vector<std::string> GetLogicalDeviceDirectory(IedError& error, const std::string& device) override;
    std::vector<std::string> GetLogicalNodeVariables(IedError& error, const std::string& node) override;
    std::vector<std::string> GetLogicalNodeDirectory(IedError& error, const std::string& node,
                                                     AcsiClass acsiClass) override;
    std::vector<std::string> GetDataSetDirectory(IedError& error, const std::string& dataSet,
                                                 bool* deletable) override;
    std::unique_ptr<MmsValue> ReadObject(IedError& error, const std::string& reference, int fc) override;
    std::unique_ptr<MmsVariableDescription> GetVariableDescription(IedError& error, const std::string& reference,
                                                                       int fc) override;
    std::unique_ptr<ReportControlBlockValues> GetRcbValues(IedError& error, const std::string& block) override;

private:
    // Every name of the class in the scope, continued while more follow.
    std::vector<std::string> NameList(IedError& error, int64_t objectClass, const std::string& domain);
    // The names of the node's variables ("LN$..." with "LN$" cut off).
    std::vector<std::string> NodeNames(IedError& error, const std::string& node, int64_t objectClass);
    std::optional<mms::Data> ReadItem(IedError& error, const mms::ObjectName& name);

    MmsAssociation association_;
};

class MmsIedBackend : public IIedBackend {
public:
    explicit MmsIedBackend(int timeoutMs = kDefaultTimeoutMs) : timeoutMs_(timeoutMs) {}
    std::unique_ptr<IIedConnection> CreateConnection() override {
        return std::make_unique<MmsIedConnection>(timeoutMs_);
    }

private:
    int timeoutMs_;
};

}  // namespace iec61850::client
