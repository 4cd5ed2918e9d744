/*
 * Builds the modem command lines for one short message. The text is first reduced to ASCII codes,
 * then packed and joined with the swapped phone digits into one hexadecimal unit, whose length
 * goes into the command before it.
 */
#include "scripting/SmsCommands.h"

#include <cstdint>
#include <cstdio>

namespace qrv {

namespace {

std::string Hex2(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The digits in semi-octet order: "F" appended to an odd count, then each
// pair swapped.
std::string SemiOctets(std::string digits) {
    // "12345" becomes "12345F" and then "2143F5".
    if (digits.size() % 2) digits += 'F';
    for (size_t i = 0; i + 1 < digits.size(); i += 2) std::swap(digits[i], digits[i + 1]);
    return digits;
}

}  // namespace

std::string SmsCharacters(const std::string& text) {
    std::string characters;
    for (size_t i = 0; i < text.size() && characters.size() < MaxSmsCharacters; ++i) {
        const auto byte = uint8_t(text[i]);
        if (byte < 0x80) {
            characters += char(byte);
            continue;
        }
        // One "?" per character: skip its continuation bytes.
        characters += '?';
        while (i + 1 < text.size() && (uint8_t(text[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return characters;
}

std::string PackSevenBit(const std::string& characters) {
    std::string packed;
    const size_t n = characters.size();
    for (size_t i = 1; i <= n; ++i) {
        // An eighth character adds no octet: its seven bits already fill the top of the one
        // before.
        if (i % 8 == 0) continue;
        const unsigned r = unsigned(i % 8);
        const unsigned current = uint8_t(characters[i - 1]);
        const unsigned next = i < n ? uint8_t(characters[i]) : 0;
        // Each octet takes what is left of the current character and fills its upper bits from the
        // next. "AC" (41, 43 hex) gives C1, with the low bit of C on top, then 21.
        packed += Hex2(((current >> (r - 1)) | (next << (8 - r))) & 0xFF);
    }
    return packed;
}

std::vector<std::string> GetStringsForSMS(const std::string&, const std::string& text, const std::string& phone) {
    const std::string characters = SmsCharacters(text);
    // Both counts are taken before encoding: phone digits without the added F, and characters
    // rather than packed octets.
    const std::string unit = "00" "11" "00" + Hex2(unsigned(phone.size())) + "91" + SemiOctets(phone) +
                             "00" "00" "AA" + Hex2(unsigned(characters.size())) + PackSevenBit(characters);
    // Two hex digits make an octet, and the leading 00 is not counted: phone "12345" with text
    // "AC" gives 14 octets, so 13 is announced.
    return {"AT+CMGF=0\r", "AT+CSMS=0\r", "AT+CMGS=" + std::to_string(unit.size() / 2 - 1) + "\r",
            unit + char(26)};
}

}  // namespace qrv
