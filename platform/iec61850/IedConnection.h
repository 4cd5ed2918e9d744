#pragma once
// The IEC 61850 client interface the import utility browses through: one
// connection object per browse, created by a backend (the MMS client or
// the in-process fake). Every call of a connected object reports its
// result in `error` (IED_ERROR_OK on success); a call that fails gives an
// empty list or no object. Objects returned belong to the caller.
//
// References: a logical node is "LD/LN", a data set "LD/LN.DS", an object
// "LD/LN.a.b" with its functional constraint given apart, a report control
// block "LD/LN.RP.name" or "LD/LN.BR.name".
#include <memory>
#include <string>
#include <vector>

#include "IedTypes.h"

namespace iec61850 {

class IIedConnection {
public:
    virtual ~IIedConnection() = default;

    // Opens the transport and the association; IED_ERROR_OK when it is up.
    virtual IedError Connect(const std::string& host, int port) = 0;
    // kIedStateConnected while the association is up.
    virtual int State() const = 0;
    // Releases the association and closes the transport.
    virtual void Close() = 0;

    virtual std::vector<std::string> GetLogicalDeviceList(IedError& error) = 0;
    // The names of the device's logical nodes.
    virtual std::vector<std::string> GetLogicalDeviceDirectory(IedError& error, const std::string& device) = 0;
    // The node's variables as "FC$DO$DA" names, every level of each.
    virtual std::vector<std::string> GetLogicalNodeVariables(IedError& error, const std::string& node) = 0;
    // The names of the node's data sets or report control blocks.
    virtual std::vector<std::string> GetLogicalNodeDirectory(IedError& error, const std::string& node,
                                                             AcsiClass acsiClass) = 0;
    // The members of a data set as "LD/LN.a.b[FC]"; `deletable` (may be
    // null) tells whether a client may delete it.
    virtual std::vector<std::string> GetDataSetDirectory(IedError& error, const std::string& dataSet,
                                                         bool* deletable) = 0;
    virtual std::unique_ptr<MmsValue> ReadObject(IedError& error, const std::string& reference, int fc) = 0;
    virtual std::unique_ptr<MmsVariableDescription> GetVariableDescription(IedError& error,
                                                                               const std::string& reference,
                                                                               int fc) = 0;
    virtual std::unique_ptr<ReportControlBlockValues> GetRcbValues(IedError& error, const std::string& block) = 0;
};

class IIedBackend {
public:
    virtual ~IIedBackend() = default;
    virtual std::unique_ptr<IIedConnection> CreateConnection() = 0;
};

}  // namespace iec61850
