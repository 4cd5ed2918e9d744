/*
 * Converts between wire bytes and sCS101_ASDU, handling the six header octets field by field and
 * carrying the information objects as one undivided payload. Decoding checks the header, fills the
 * result, compares the payload length with what type and count demand, and only then parses the
 * elements. A malformed input yields a fresh result with just an error text, while an unknown type
 * yields the filled ASDU.
 */
#include "iec104/AsduCodec.h"

#include <algorithm>

#include "iec104/InformationObjectCodec.h"

namespace iec104 {
namespace {

AsduDecodeResult malformed(std::string error) {
    AsduDecodeResult result;
    result.error = std::move(error);
    return result;
}

// A sequence stores one address for all its elements, otherwise each element brings its own. Four
// elements of 5 bytes take 3 + 4 * 5 = 23 bytes as a sequence and 4 * (3 + 5) = 32 bytes without.
size_t expectedPayload(const sCS101_ASDU& asdu, int size) {
    const size_t n = static_cast<size_t>(asdu.numberOfElements);
    return asdu.isSequence ? kIoaSize + n * size : n * (kIoaSize + size);
}

// Every element must decode: time tags in range.
bool elementsValid(sCS101_ASDU& asdu) {
    for (int i = 0; i < asdu.numberOfElements; ++i) {
        InformationObject io = CS101_ASDU_getElement(&asdu, i);
        if (io == nullptr) return false;
        InformationObject_destroy(io);
    }
    return true;
}

}  // namespace

AsduDecodeResult decodeAsdu(std::span<const uint8_t> bytes) {
    if (bytes.size() < static_cast<size_t>(kAsduHeaderSize))
        return malformed("ASDU header too short");
    // Caps the payload at 249 - 6 = 243 bytes before std::copy, which does no bounds check of its
    // own.
    if (bytes.size() > static_cast<size_t>(kMaxAsduSize)) return malformed("ASDU too long");
    // The upper two bits are the test and negative flags: 0x47 is cause 7 with the negative flag
    // set.
    const uint8_t cot = bytes[2] & 0x3f;
    if (bytes[0] == 0) return malformed("type identification 0");
    if (cot == 0) return malformed("cause of transmission 0");

    AsduDecodeResult result;
    sCS101_ASDU& asdu = result.asdu;
    asdu.typeId = bytes[0];
    asdu.isSequence = (bytes[1] & 0x80) != 0;
    asdu.numberOfElements = bytes[1] & 0x7f;
    asdu.cot = static_cast<CS101_CauseOfTransmission>(cot);
    asdu.isNegative = (bytes[2] & 0x40) != 0;
    asdu.isTest = (bytes[2] & 0x80) != 0;
    asdu.oa = bytes[3];
    asdu.ca = bytes[4] | (bytes[5] << 8);
    const auto payload = bytes.subspan(kAsduHeaderSize);
    std::copy(payload.begin(), payload.end(), asdu.payload.begin());
    asdu.payloadSize = static_cast<int>(payload.size());

    if (asdu.numberOfElements == 0) return malformed("ASDU without information objects");
    const auto size = elementSize(asdu.typeId);
    if (!size) {
        result.status = AsduDecodeStatus::UnknownType;
        return result;
    }
    // Has to pass before elementsValid, which walks numberOfElements entries of the payload.
    if (payload.size() != expectedPayload(asdu, *size))
        return malformed("ASDU length does not match its type and number of objects");
    if (!elementsValid(asdu)) return malformed("time tag out of range");
    result.status = AsduDecodeStatus::Ok;
    return result;
}

void encodeAsdu(const sCS101_ASDU& asdu, std::vector<uint8_t>& out) {
    out.push_back(asdu.typeId);
    out.push_back(
        static_cast<uint8_t>((asdu.isSequence ? 0x80 : 0) | (asdu.numberOfElements & 0x7f)));
    out.push_back(static_cast<uint8_t>((asdu.isTest ? 0x80 : 0) | (asdu.isNegative ? 0x40 : 0) |
                                       (asdu.cot & 0x3f)));
    out.push_back(static_cast<uint8_t>(asdu.oa & 0xff));
    out.push_back(static_cast<uint8_t>(asdu.ca & 0xff));
    out.push_back(static_cast<uint8_t>((asdu.ca >> 8) & 0xff));
    out.insert(out.end(), asdu.payload.begin(), asdu.payload.begin() + asdu.payloadSize);
}

}  // namespace iec104
