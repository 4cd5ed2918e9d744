/*
 * Drives the port library on one end of a socat pseudo-terminal pair while the test plays the peer
 * on the other. Each fixture test gets its own pair and library, and SetUp maps the port number to
 * the pair before the test opens it. The last test needs no pair, as it covers calls that must
 * fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "SocatPair.h"
#include "pcomm/LineSettings.h"
#include "pcomm/PortLibrary.h"

namespace {

constexpr int kPort = 41;

class PortLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here leaves SetUp before MapPort, which needs the first path to exist, and the
        // test body is then skipped.
        ASSERT_TRUE(pair_.Ready()) << "socat made no pseudo-terminal pair";
        pair_.MapPort(kPort);
    }
    void TearDown() override { unsetenv("QRV_COM41"); }

    // Reads what is waiting, trying for up to a second.
    std::vector<uint8_t> ReadWaiting(size_t count) {
        std::vector<uint8_t> bytes;
        // 100 tries with 10 ms pauses make up the second. A received byte uses a try but no pause,
        // so at most 100 bytes can be collected; too few bytes give a short result instead of a
        // hang.
        for (int tries = 0; tries < 100 && bytes.size() < count; ++tries) {
            const int byte = library_.ReadByte(kPort);
            if (byte >= 0) {
                bytes.push_back(uint8_t(byte));
                continue;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return bytes;
    }

    // Declared before the library, so the library is destroyed first, while socat still holds the
    // pair open.
    SocatPair pair_;
    pcomm::TPortLibrary library_;
};

TEST_F(PortLibraryTest, BytesTravelBothWays) {
    ASSERT_EQ(library_.Open(kPort), 0);
    EXPECT_TRUE(library_.IsOpen(kPort));
    EXPECT_EQ(library_.SetLine(kPort, 13, 0x03 | pcomm::ParityEven), 0);
    const uint8_t block[] = {0x01, 0x03, 0x00, 0xFF};
    EXPECT_EQ(library_.Write(kPort, block, 4), 4);
    EXPECT_EQ(library_.WriteByte(kPort, 0x7E), 0);
    EXPECT_EQ(pair_.PeerRead(5), (std::vector<uint8_t>{0x01, 0x03, 0x00, 0xFF, 0x7E}));
    // Nothing has come from the peer yet, and the bytes just written must not be echoed back.
    EXPECT_EQ(library_.ReadByte(kPort), pcomm::NoByte);
    // The zero byte must arrive as data: ReadWaiting takes a result of 0 as a byte and only
    // negative ones as none.
    pair_.PeerWrite({0x00, 0xA5});
    EXPECT_EQ(ReadWaiting(2), (std::vector<uint8_t>{0x00, 0xA5}));
    EXPECT_EQ(library_.Close(kPort), 0);
    EXPECT_FALSE(library_.IsOpen(kPort));
}

TEST_F(PortLibraryTest, ModemLinesAreRefusedOnAPseudoTerminal) {
    // With the port open, the refusals below come from the terminal and not from a closed port.
    ASSERT_EQ(library_.Open(kPort), 0);
    EXPECT_EQ(library_.SetDtr(kPort, 1), pcomm::NoModemLines);
    EXPECT_EQ(library_.SetRts(kPort, 0), pcomm::NoModemLines);
    EXPECT_EQ(library_.LineStatus(kPort), pcomm::NoModemLines);
}

TEST_F(PortLibraryTest, OpenTwiceKeepsThePort) {
    ASSERT_EQ(library_.Open(kPort), 0);
    EXPECT_EQ(library_.Open(kPort), 0);
    // A write that reaches the peer shows that the second Open left the port usable.
    EXPECT_EQ(library_.Write(kPort, reinterpret_cast<const uint8_t*>("A"), 1), 1);
    EXPECT_EQ(pair_.PeerRead(1), std::vector<uint8_t>{'A'});
}

TEST_F(PortLibraryTest, UnknownSpeedCodeIsRefused) {
    ASSERT_EQ(library_.Open(kPort), 0);
    EXPECT_EQ(library_.SetLine(kPort, 11, 3), pcomm::BadSpeed);
    EXPECT_EQ(library_.SetLine(kPort, 99, 3), pcomm::BadSpeed);
}

TEST(PortLibraryErrors, RefusedPortsAndPaths) {
    pcomm::TPortLibrary library;
    // These numbers are refused before the open state matters: they give BadPort, while the
    // unopened port 42 gives NotOpen.
    for (const int port : {0, 256, -1}) {
        EXPECT_EQ(library.Open(port), pcomm::BadPort) << port;
        EXPECT_EQ(library.ReadByte(port), pcomm::BadPort) << port;
        EXPECT_EQ(library.SetDtr(port, 1), pcomm::BadPort) << port;
    }
    EXPECT_EQ(library.ReadByte(42), pcomm::NotOpen);
    EXPECT_EQ(library.Write(42, reinterpret_cast<const uint8_t*>("x"), 1), pcomm::NotOpen);
    EXPECT_EQ(library.Close(42), pcomm::NotOpen);
    // The variable is looked up at each Open, so the same library object follows the changed path.
    setenv("QRV_COM42", "/nonexistent/tty", 1);
    EXPECT_EQ(library.Open(42), pcomm::OpenFailed);
    // A regular file is no serial device.
    setenv("QRV_COM42", "/etc/hostname", 1);
    EXPECT_EQ(library.Open(42), pcomm::NotDevice);
    EXPECT_FALSE(library.IsOpen(42));
    unsetenv("QRV_COM42");
}

}  // namespace
