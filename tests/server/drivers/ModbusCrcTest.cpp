/*
 * Checks CalcModbusCRC against known values, at the largest count its 16-bit length can hold, and
 * on a frame followed by its own CRC.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ModbusCrc.h"

namespace {

struct CrcCase {
    std::vector<uint8_t> bytes;
    uint16_t crc;
};

TEST(ModbusCrc, KnownValues) {
    const std::string digits = "123456789";
    // With no bytes the start value 0xFFFF comes back unchanged.
    const CrcCase cases[] = {
        {{}, 0xFFFF},
        {std::vector<uint8_t>(digits.begin(), digits.end()), 0x4B37},
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}, 0xCDC5},
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x0A84},
    };
    for (const CrcCase& c : cases) EXPECT_EQ(qrv::CalcModbusCRC(c.bytes.data(), uint16_t(c.bytes.size())), c.crc);
}

TEST(ModbusCrc, CountIsSixteenBits) {
    std::vector<uint8_t> block(65536 + 10, 0x5A);
    block[65535] = 0x01;  // beyond the largest count
    const uint16_t all = qrv::CalcModbusCRC(block.data(), 65535);
    block[65535] = 0x02;
    EXPECT_EQ(qrv::CalcModbusCRC(block.data(), 65535), all);
}

TEST(ModbusCrc, AFrameWithItsCrcChecksToZero) {
    std::vector<uint8_t> frame{0x11, 0x06, 0x00, 0x01, 0x00, 0x03};
    const uint16_t crc = qrv::CalcModbusCRC(frame.data(), uint16_t(frame.size()));
    // The low byte goes first, as in a Modbus RTU frame; the remainder becomes zero only in this
    // order.
    frame.push_back(uint8_t(crc & 0xFF));
    frame.push_back(uint8_t(crc >> 8));
    EXPECT_EQ(qrv::CalcModbusCRC(frame.data(), uint16_t(frame.size())), 0);
}

}  // namespace
