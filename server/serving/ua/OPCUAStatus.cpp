/*
 * Translates quality words and node texts into the forms the OPC UA server uses.
 */
#include "serving/ua/OPCUAStatus.h"

#include "core/ZaprosFT.h"

namespace qrv::serving {

uint32_t QualityToUAStatus(int32_t quality) {
    // Must come before the mask: 0xFFFE & 0xFC is 0xFC, which has no case and would come out as
    // Good.
    if (quality == kQualityNeverRead) quality = kQualityOutOfService;
    // Drops the two lowest bits and everything above the low byte, so 219 is treated as 216 and
    // 195 as 192, which falls to Good.
    switch (quality & 0xFC) {
        case 0: return 0x80000000;   // Bad
        case 4: return 0x80890000;   // BadConfigurationError
        case 8: return 0x808A0000;   // BadNotConnected
        case 12: return 0x808B0000;  // BadDeviceFailure
        case 16: return 0x808C0000;  // BadSensorFailure
        case 20: return 0x808D0000;  // BadOutOfService
        case 24: return 0x80310000;  // BadNoCommunication
        case 28: return 0x808D0000;  // BadOutOfService
        case 32: return 0x80320000;  // BadWaitingForInitialData
        case 64: return 0x40000000;  // Uncertain
        case 68: return 0x40900000;  // UncertainLastUsableValue
        case 80: return 0x40930000;  // UncertainSensorNotAccurate
        case 84: return 0x40940000;  // UncertainEngineeringUnitsExceeded
        case 88: return 0x40950000;  // UncertainSubNormal
        case 216: return 0x00960000;  // GoodLocalOverride
        default: return 0;  // Good
    }
}

std::string UANodeIdentifier(const std::string& nodeText) {
    // The size check comes first, so an empty or one-character text gets the prefix.
    if (nodeText.size() >= 2 && nodeText[1] == '=') return nodeText;
    return "ns=1;s=" + nodeText;
}

}  // namespace qrv::serving
