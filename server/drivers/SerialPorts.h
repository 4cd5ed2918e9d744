#pragma once
// TSerialPorts: what the serial node threads of a run share per port number
// 1..255: the core's port table (the per-port lock and the open flag, shared
// with the scripts' port functions), the port operations, the node thread
// that opened each port, and the emulated carrier of modems on an "rs485"
// line. The owner and carrier entries are written by the port's owner under
// the port's lock and read by its own threads.
#include <array>
#include <atomic>

#include "core/ComPortTable.h"
#include "drivers/SerialPortOps.h"

namespace qrv::drivers {

class MBCOM;

struct TSerialPorts {
    TSerialPorts(TComPortTable& table, ISerialPortOps& ops) : Table(table), Ops(ops) {}

    TComPortTable& Table;
    ISerialPortOps& Ops;
    std::array<std::atomic<MBCOM*>, TComPortTable::MaxPort + 1> SerialPortOwner{};
    std::array<std::atomic<int>, TComPortTable::MaxPort + 1> EmulatedCarrier{};
};

}  // namespace qrv::drivers
