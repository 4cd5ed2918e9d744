/*
 * Checks how speed codes and mode words become termios settings and how a COM port number becomes
 * a device path. No device is opened: the settings live in a local termios, and the path depends
 * on an environment variable that the test sets and clears itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "pcomm/LineSettings.h"
#include "pcomm/PortPath.h"

namespace {

struct SpeedCase {
    int code;
    bool known;
    speed_t speed;
};

TEST(LineSettings, SpeedCodes) {
    // Code 11 is a gap inside the range, while 6 and 17 lie just outside it. The B0 in the refused
    // rows is never compared.
    const SpeedCase cases[] = {{7, true, B1200},    {8, true, B1800},    {9, true, B2400},
                               {10, true, B4800},   {11, false, B0},     {12, true, B9600},
                               {13, true, B19200},  {14, true, B38400},  {15, true, B57600},
                               {16, true, B115200}, {6, false, B0},      {17, false, B0}};
    for (const SpeedCase& c : cases) {
        speed_t speed = B0;
        EXPECT_EQ(pcomm::SpeedOfCode(c.code, speed), c.known) << c.code;
        if (c.known) {
            EXPECT_EQ(speed, c.speed) << c.code;
        }
    }
}

struct ModeCase {
    int mode;
    tcflag_t size;
    tcflag_t parity;  // PARENB | PARODD | CMSPAR part
    bool twoStops;
};

TEST(LineSettings, ModeWordFraming) {
    // The low two bits choose the data bits, from 0 for CS5 to 3 for CS8; parity and stop bits are
    // added on top.
    const ModeCase cases[] = {
        {0x03, CS8, 0, false},
        {0x00, CS5, 0, false},
        {0x01 | pcomm::ParityOdd, CS6, PARENB | PARODD, false},
        {0x02 | pcomm::ParityEven | pcomm::StopBits2, CS7, PARENB, true},
        {0x03 | pcomm::ParityMark, CS8, PARENB | PARODD | CMSPAR, false},
        {0x03 | pcomm::ParitySpace, CS8, PARENB | CMSPAR, false},
    };
    for (const ModeCase& c : cases) {
        termios settings{};
        // Starting with these flags set shows that old settings are cleared: mode 0x03 must end
        // with no parity, one stop bit and no CRTSCTS.
        settings.c_cflag = CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS;
        ASSERT_TRUE(pcomm::ApplyLineSettings(settings, 13, c.mode));
        EXPECT_EQ(settings.c_cflag & CSIZE, c.size) << c.mode;
        EXPECT_EQ(settings.c_cflag & (PARENB | PARODD | CMSPAR), c.parity) << c.mode;
        EXPECT_EQ((settings.c_cflag & CSTOPB) != 0, c.twoStops) << c.mode;
        EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
        EXPECT_NE(settings.c_cflag & CLOCAL, 0u);
        EXPECT_EQ(cfgetospeed(&settings), B19200);
    }
}

TEST(LineSettings, UnknownSpeedIsRefused) {
    termios settings{};
    EXPECT_FALSE(pcomm::ApplyLineSettings(settings, 11, 3));
}

TEST(PortPath, DefaultAndOverride) {
    // A value inherited from the caller's environment would hide the default. COM ports count from
    // 1 and ttyS devices from 0, so port 3 is ttyS2.
    unsetenv("QRV_COM3");
    EXPECT_EQ(pcomm::ComPortPath(3), "/dev/ttyS2");
    setenv("QRV_COM3", "/dev/pts/77", 1);
    EXPECT_EQ(pcomm::ComPortPath(3), "/dev/pts/77");
    unsetenv("QRV_COM3");
}

}  // namespace
