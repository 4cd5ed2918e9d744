#pragma once
// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF, no final xor),
// byte-wise over the two 256-entry tables of the table-driven form. A
// Modbus RTU frame carries the value low byte first.
#include <cstdint>

namespace qrv {

// At most 65535 bytes are covered; a count of 0 gives 0xFFFF.
uint16_t CalcModbusCRC(const uint8_t* data, uint16_t count);

}  // namespace qrv
