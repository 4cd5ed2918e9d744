#pragma once
// The command lines that send one short message through a GSM modem in PDU
// mode: "AT+CMGF=0\r", "AT+CSMS=0\r", "AT+CMGS=<octets>\r" and the message
// unit in hexadecimal followed by Ctrl-Z. The text goes in 7-bit units,
// characters by their codes; a character outside ASCII is sent as "?", and
// at most 160 characters are sent.
#include <string>
#include <vector>

namespace qrv {

constexpr size_t MaxSmsCharacters = 160;

// The phone number is its digits only (an international number without
// its "+"). The port name is not used.
std::vector<std::string> GetStringsForSMS(const std::string& portName, const std::string& text,
                                          const std::string& phone);

// The UTF-8 text as the codes sent: ASCII as it is, any other character
// as "?", cut to 160 characters.
std::string SmsCharacters(const std::string& text);
// The characters packed in 7-bit units, as upper-case hex pairs.
std::string PackSevenBit(const std::string& characters);

}  // namespace qrv
