#pragma once
// The protocol's default connection settings that the server offers when a
// communication node of the protocol is made: one serial set and one network
// set (TCP/IP and UDP share it), with their ";"-separated text forms.
#include <cstdint>
#include <string>
#include <string_view>

namespace qrv::drivercraft {

struct ProtocolConnectionDefaults {
    int32_t ComPort = 1;
    int32_t ComSpeedIndex = 4;     // Speed9600
    int32_t ComDataBitsIndex = 3;  // Data8
    int32_t ComParityIndex = 0;    // None
    int32_t ComStopBitsIndex = 0;  // StopBit1
    int32_t ComCharTimeout = 100;  // ms
    int32_t ComEcho = 0;
    std::string NetAddress = "127.0.0.1";
    int32_t NetPort = 502;
    int32_t NetConnectTimeout = 10;  // s
    int32_t NetCharTimeout = 100;    // ms

    void ResetConnectionDefaults() { *this = ProtocolConnectionDefaults(); }

    // Port;speed;data bits;parity;stop bits;character time-out;echo: the
    // order in which the server's node adder reads the fields.
    std::string GetComDefaultsText() const;
    // Address;port;connection time-out;character time-out.
    std::string GetTcpDefaultsText() const;

    // The text is cut at ";" and line breaks (a final separator gives no
    // empty part). A text of another number of parts is ignored. False when
    // a number part is no 32-bit integer; nothing is stored then either.
    bool SetComDefaultsText(std::string_view text);
    bool SetTcpDefaultsText(std::string_view text);
};

}  // namespace qrv::drivercraft
