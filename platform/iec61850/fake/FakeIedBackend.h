#pragma once
// An in-process stand-in for an IEC 61850 server, for tests of what runs
// over the client interface. Its model is a JSON fixture in the format the
// test MMS server reads (logical devices with "nodes" and "dataSets"; see
// tests/platform/iec61850/peer/PeerModel.h). Faults can be injected: refused
// connects, time-outs of reads of one object, and a connection lost after
// a number of calls. Every call of a connection is counted by its name.
#include <map>
#include <memory>
#include <string>

#include "iec61850/IedConnection.h"

namespace iec61850::fake {

struct FakeModel;

// What the backend and its connections share.
struct FakeState {
    std::shared_ptr<const FakeModel> model;
    bool refuseConnects = false;
    // Reads of "LD/LN.a.b[FC]" still to time out.
    std::map<std::string, int> timeouts;
    // Calls still answered before the connection is lost; -1 never.
    int callsBeforeLoss = -1;
    std::map<std::string, int> calls;
};

class FakeIedBackend : public IIedBackend {
public:
    // Throws std::runtime_error for a text that is no model.
    explicit FakeIedBackend(const std::string& modelJson);
    static FakeIedBackend FromFile(const std::string& path);

    std::unique_ptr<IIedConnection> CreateConnection() override;

    void RefuseConnects(bool refuse) { state_->refuseConnects = refuse; }
    void InjectTimeouts(const std::string& reference, const std::string& fc, int count);
    void LoseConnectionAfter(int calls) { state_->callsBeforeLoss = calls; }
    // How often a call was made ("ReadObject", "GetLogicalDeviceList", ...).
    int Calls(const std::string& name) const;

private:
    std::shared_ptr<FakeState> state_;
};

}  // namespace iec61850::fake
