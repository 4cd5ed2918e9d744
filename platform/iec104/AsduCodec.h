#pragma once
// Bytes <-> ASDUs. Pure functions; decoding checks every byte, so an ASDU
// it accepts has elements getElement can read.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "iec104/Asdu.h"

namespace iec104 {

enum class AsduDecodeStatus {
    Ok,
    // Header well formed, type unknown to the layer: the payload is kept
    // as it came, so the ASDU can be mirrored with a negative confirmation.
    UnknownType,
    Malformed,
};

struct AsduDecodeResult {
    AsduDecodeStatus status = AsduDecodeStatus::Malformed;
    sCS101_ASDU asdu;
    std::string error;
};

AsduDecodeResult decodeAsdu(std::span<const uint8_t> bytes);

// Appends the ASDU's bytes to out.
void encodeAsdu(const sCS101_ASDU& asdu, std::vector<uint8_t>& out);

}  // namespace iec104
