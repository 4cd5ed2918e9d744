#include "drivers/ModbusCrc.h"

#include <array>

namespace qrv {

namespace {

struct TCrcTables {
    std::array<uint8_t, 256> low{};   // combined into the new low byte
    std::array<uint8_t, 256> high{};  // the new high byte
};

constexpr TCrcTables MakeTables() {
    TCrcTables tables;
    for (unsigned index = 0; index < 256; ++index) {
        unsigned crc = index;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        tables.low[index] = uint8_t(crc & 0xFF);
        tables.high[index] = uint8_t(crc >> 8);
    }
    return tables;
}

constexpr TCrcTables kTables = MakeTables();

}  // namespace

uint16_t CalcModbusCRC(const uint8_t* data, uint16_t count) {
    uint8_t hi = 0xFF;
    uint8_t lo = 0xFF;
    for (uint16_t i = 0; data && i < count; ++i) {
        const uint8_t index = data[i] ^ lo;
        lo = hi ^ kTables.low[index];
        hi = kTables.high[index];
    }
    return uint16_t(hi * 256 + lo);
}

}  // namespace qrv
