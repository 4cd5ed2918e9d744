#pragma once
// A run's serial ports with one COM port number mapped to a socat
// pseudo-terminal pair: the port table started for the run, the port
// library's operations, and the peer's end of the pair for the test.
#include <cstdlib>
#include <string>

#include "SocatPair.h"
#include "core/ComPortTable.h"
#include "drivers/SerialPortOps.h"
#include "drivers/SerialPorts.h"
#include "pcomm/PortLibrary.h"

namespace qrv::drivers::testing {

class TPtySerialPorts {
public:
    explicit TPtySerialPorts(int port) : port_(port) {
        if (!pair.Ready()) return;
        pair.MapPort(port);
        table.StartRun();
    }
    ~TPtySerialPorts() { StopRun(); }
    TPtySerialPorts(const TPtySerialPorts&) = delete;
    TPtySerialPorts& operator=(const TPtySerialPorts&) = delete;

    bool Ready() const { return pair.Ready(); }
    // Once the node threads using the ports have ended.
    void StopRun() {
        table.StopRun();
        unsetenv(("QRV_COM" + std::to_string(port_)).c_str());
    }

    SocatPair pair;
    TComPortTable table{pcomm::Library()};
    TLibraryPortOps ops{pcomm::Library()};
    TSerialPorts ports{table, ops};

private:
    const int port_;
};

}  // namespace qrv::drivers::testing
