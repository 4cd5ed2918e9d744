/*
 * Translates speed codes and mode words into termios flags. ApplyLineSettings only edits the
 * struct it is given; the caller reads it from the device before and writes it back after.
 */
#include "pcomm/LineSettings.h"

namespace pcomm {

namespace {

tcflag_t DataBits(int mode) {
    switch (mode & 0x03) {
        case 0: return CS5;
        case 1: return CS6;
        case 2: return CS7;
        default: return CS8;
    }
}

// Bit 0x08 turns parity on and the two bits above it pick the kind, so 0x10 without 0x08 gives no
// parity. With CMSPAR the parity bit is constant: 1 with PARODD, 0 without.
tcflag_t Parity(int mode) {
    switch (mode & 0x38) {
        case ParityOdd: return PARENB | PARODD;
        case ParityEven: return PARENB;
        case ParityMark: return PARENB | CMSPAR | PARODD;
        case ParitySpace: return PARENB | CMSPAR;
        default: return 0;
    }
}

}  // namespace

bool SpeedOfCode(int speedCode, speed_t& speed) {
    // 7200 bit/s (code 11) has no termios speed.
    switch (speedCode) {
        case 7: speed = B1200; return true;
        case 8: speed = B1800; return true;
        case 9: speed = B2400; return true;
        case 10: speed = B4800; return true;
        case 12: speed = B9600; return true;
        case 13: speed = B19200; return true;
        case 14: speed = B38400; return true;
        case 15: speed = B57600; return true;
        case 16: speed = B115200; return true;
        default: return false;
    }
}

bool ApplyLineSettings(termios& settings, int speedCode, int mode) {
    speed_t speed = B9600;
    // Checked before the struct is touched, so a refused code leaves it unchanged.
    if (!SpeedOfCode(speedCode, speed)) return false;
    cfmakeraw(&settings);
    // Old framing bits must go first, since the next line only adds bits. Mode 0x1F then gives
    // eight data bits, even parity and two stop bits.
    settings.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    settings.c_cflag |= CLOCAL | CREAD | DataBits(mode) | Parity(mode);
    if (mode & StopBits2) settings.c_cflag |= CSTOPB;
    // With both at zero a read returns at once, even with nothing waiting.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    return true;
}

}  // namespace pcomm
