/*
 * Turns a numeric OPC quality into its display word. The number is compared whole, with no bits
 * masked off, so a quality that matches none of the cases comes back as its decimal digits.
 */
#include "serving/QualityWords.h"

#include "core/ZaprosFT.h"

namespace qrv::serving {

std::string QualityWord(int32_t quality) {
    switch (quality) {
        case 192: return "GOOD";
        case 64: return "UNCERTAIN";
        case 12: return "DEVICE_FAILURE";
        case 16: return "SENSOR_FAILURE";
        case 20: return "LAST_KNOWN";
        case 216: return "LOCAL_OVERRIDE";
        case 28: return "OUT_OF_SERVICE";
        case 24: return "COMM_FAILURE";
        case 0: return "BAD";
        case 8: return "NOT_CONNECTED";
        case 80: return "SENSOR_CAL";
        case 88: return "SUB_NORMAL";
        // Shares its word with 28, so the number cannot be recovered from the text.
        case 0xFFFE: return "OUT_OF_SERVICE";
        case kQualityConfigError: return kQualityConfigErrorName;
        default: return std::to_string(quality);
    }
}

}  // namespace qrv::serving
